#pragma once
// Shows the launcher's screens on the terminal: a progress line (the loading bar's value and its tip text) each
// time either changes, every dialog that opens (title, message, buttons), and where the boot gave up (the step,
// the file or address, the reason), which its dialog does not say. Reads the scene only.
#include <ostream>
#include <string>

namespace playerapp {

class LaunchConsole {
public:
    explicit LaunchConsole(std::ostream& out) : m_out(out) {}
    // Once per frame, after the frame ran.
    void Poll();

private:
    std::ostream& m_out;
    std::string m_progress;
    std::string m_loadingDialog;
    std::string m_noticeDialog;
    std::string m_bootStop;
};

}  // namespace playerapp
