#include "engine/android/AndroidPlayer.h"

#include <optional>
#include <utility>

#include "engine/android/DesktopActivity.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Settings.h"

namespace engine {

namespace {

// The platform's static "current activity" field. nullopt: nothing installed, the platform default applies.
std::optional<std::shared_ptr<AndroidActivity>>& Installed() {
    // The two empty states differ: an unset optional selects the platform default, a set optional
    // holding null means no activity is running.
    static std::optional<std::shared_ptr<AndroidActivity>> activity;
    return activity;
}

}  // namespace

std::shared_ptr<AndroidActivity> AndroidPlayer::CurrentActivity() {
    auto& installed = Installed();
    if (installed) return *installed;
    if (Application::Platform() != RuntimePlatform::Android) {
        throw AndroidException("the Android player class is only available on Android, not on " +
                               std::string(Application::PlatformName()));
    }
    // Stored, so later calls share this object and its recorded texts until Reset or
    // SetCurrentActivity replaces it.
    installed = std::make_shared<DesktopActivity>(Settings::Current());
    return *installed;
}

void AndroidPlayer::SetCurrentActivity(std::shared_ptr<AndroidActivity> activity) {
    Installed() = std::move(activity);
}

void AndroidPlayer::Reset() { Installed().reset(); }

}  // namespace engine
