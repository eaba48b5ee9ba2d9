#include "engine/runtime/Screen.h"

#include <optional>
#include <stdexcept>

#include "engine/runtime/Settings.h"

namespace engine {

namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    std::optional<Rect> safeArea;  // none: the full screen
    int sleepTimeout = SleepTimeout::SystemSetting;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

void Screen::Configure(const Settings& settings) {
    SetResolution(static_cast<int>(settings.GetInt("screen.width")), static_cast<int>(settings.GetInt("screen.height")));
    const auto area = settings.GetNumberList("screen.safeArea");
    if (area.size() == 4) {
        SetSafeArea(Rect(static_cast<float>(area[0]), static_cast<float>(area[1]), static_cast<float>(area[2]),
                         static_cast<float>(area[3])));
    } else {
        ResetSafeArea();
    }
}

int Screen::Width() { return State().width; }

int Screen::Height() { return State().height; }

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) throw std::invalid_argument("Screen: a resolution must be at least 1 x 1");
    State().width = width;
    State().height = height;
}

Rect Screen::SafeArea() {
    const ScreenState& s = State();
    if (s.safeArea) return *s.safeArea;
    return Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(const Rect& area) {
    if (!(area.width >= 0.0f) || !(area.height >= 0.0f)) {
        throw std::invalid_argument("Screen: a safe area needs a width and height of at least 0");
    }
    State().safeArea = area;
}

void Screen::ResetSafeArea() { State().safeArea.reset(); }

int Screen::GetSleepTimeout() { return State().sleepTimeout; }

void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

}  // namespace engine
