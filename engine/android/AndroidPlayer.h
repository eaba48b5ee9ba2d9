#pragma once
// The engine's Android player class as the client reaches it: the running activity and its call handler.
//
//   std::shared_ptr<engine::AndroidActivity> activity = engine::AndroidPlayer::CurrentActivity();   // may be null
//   if (activity) activity->Call("HandleEngineCall", {json});
//
// Messages go one way: the activity answers later, if at all, with engine messages posted to a scene object by
// name. Off Android (the platform setting says otherwise) the class cannot be reached and CurrentActivity throws
// AndroidException, as the platform's Java bridge does. Tests swap the activity for a fake. Main thread only.

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// The Java side could not be reached, or a call into it failed.
class AndroidException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The running activity's call handlers.
class AndroidActivity {
public:
    virtual ~AndroidActivity() = default;
    // Calls the activity's method with the arguments; nothing comes back. Failures throw AndroidException.
    virtual void Call(std::string_view method, std::span<const std::string> args) = 0;
};

class AndroidPlayer {
public:
    AndroidPlayer() = delete;

    // The running activity, null when there is none. Without an installed activity: on the Android platform a
    // DesktopActivity answering from the current settings (made on first use), elsewhere AndroidException.
    static std::shared_ptr<AndroidActivity> CurrentActivity();
    // Installs the activity that CurrentActivity answers (null: no running activity).
    static void SetCurrentActivity(std::shared_ptr<AndroidActivity> activity);
    // Back to the platform default.
    static void Reset();
};

}  // namespace engine
