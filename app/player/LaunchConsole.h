#pragma once
// Shows the launcher's screens on the terminal: a progress line (the loading bar's value and its tip text) each
// time either changes, and every dialog that opens (title, message, buttons). Reads the scene only.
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
};

}  // namespace playerapp
