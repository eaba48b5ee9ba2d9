#pragma once
// Where the launcher gave up, for the host's console: the step, the file or address, and the reason. The launcher
// also logs its own error line (a report line that the console shows on white-list runs only) and shows its
// dialog; this is the one line a person running the player reads.
#include <string>

namespace qirn {

struct BootStop {
    std::string step;
    std::string subject;  // the file or address
    std::string reason;

    bool IsSet() const { return !step.empty(); }
    // "the boot stopped at <step>: <subject>: <reason>"
    std::string Line() const { return "the boot stopped at " + step + ": " + subject + ": " + reason; }
};

}  // namespace qirn
