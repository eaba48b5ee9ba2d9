#pragma once
// The screen the headless player pretends to have: size in pixels, safe area and the sleep time-out.
// A static facade over one process-wide state set up from the settings (tests set it directly). Main thread.

#include "engine/base/Rect.h"

namespace engine {

class Settings;

// Sleep time-out values with a special meaning; any other value is seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    // Size, safe area ("screen.safeArea"; full screen when not given) from the settings.
    static void Configure(const Settings& settings);

    static int Width();
    static int Height();
    // Throws std::invalid_argument for a size below 1. A safe area that was never set follows the new size.
    static void SetResolution(int width, int height);

    // In pixels, origin bottom-left.
    static Rect SafeArea();
    // Throws std::invalid_argument for a negative width or height. Clear with ResetSafeArea.
    static void SetSafeArea(const Rect& area);
    static void ResetSafeArea();

    static int GetSleepTimeout();
    static void SetSleepTimeout(int value);
};

}  // namespace engine
