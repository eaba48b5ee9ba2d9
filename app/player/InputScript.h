#pragma once
// The player's --input file: pointer actions fed to the engine's input at given frames, so a headless run can
// press buttons and drive a UI. One action per line, fields separated by blanks:
//
//   # frame  kind    pointer  x     y        (frames count from 1, the first frame the player runs)
//   30       down    0        640   360      finger 0 presses at (640, 360), screen pixels, origin bottom-left
//   31       up      0        640   360
//   40       move    -1       100   100      the mouse hovers; -1, -2, -3 are its left, right, middle buttons
//
// kind is down, move, up or cancel; pointer is 0 and up for a finger, -1 to -3 for the mouse; x and y are finite
// numbers. Frames never go down from one line to the next; actions of one frame keep their order. Blank lines and
// lines starting with '#' are skipped.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace playerapp {

// "FILE:LINE: what is wrong" (or "FILE: ..." when the file cannot be read).
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    struct Entry {
        long long frame = 1;
        engine::PointerAction action;
    };

    // Throws InputScriptError.
    static InputScript Load(const std::filesystem::path& file);
    // `name` is what errors call the text.
    static InputScript Parse(const std::string& text, const std::string& name);

    // Injects the actions of this frame (the n-th the player runs, from 1), in file order.
    void InjectFrame(long long frame);
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
};

}  // namespace playerapp
