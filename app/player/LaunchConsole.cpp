/*
 * Turns the state of the launch UI into terminal lines by reading the scene once per Poll. Poll
 * builds four strings, for the progress bar, the loading panel's own dialog, the separate notice
 * dialog and the boot stop, and passes each to Report with the member that holds its last value.
 * The helpers accept null transforms, so a screen that does not exist ends up as an empty string
 * just like a hidden one.
 */
#include "app/player/LaunchConsole.h"

#include <cmath>
#include <string_view>

#include "client/launch/GameLaunch.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace playerapp {

namespace {

constexpr const char* kPanel = "UIRoot/LuanchLayer/UILoading";
constexpr int kBarWidth = 20;

// A null root gives null, so lookups can be chained without a check at each step.
engine::Transform* Child(engine::Transform* root, std::string_view path) { return root ? root->Find(path) : nullptr; }

bool Shown(engine::Transform* t) { return t && t->GetSceneObject()->IsActiveInHierarchy(); }

// Empty when the object is missing, has no Text or is hidden, so text left in an inactive label is
// not printed.
std::string TextAt(engine::Transform* root, std::string_view path) {
    engine::Transform* t = Child(root, path);
    const engine::Text* text = t ? t->GetSceneObject()->GetComponent<engine::Text>() : nullptr;
    return text && Shown(t) ? text->GetText() : std::string();
}

// The leading space lets several buttons be joined as they are. A visible button without readable
// text still shows, as " []".
std::string Button(engine::Transform* root, std::string_view button, std::string_view label) {
    return Shown(Child(root, button)) ? " [" + TextAt(root, label) + "]" : std::string();
}

// A dialog's line, "" while it is hidden.
std::string DialogLine(engine::Transform* dialog, std::string_view title, std::string_view message,
                       std::string_view buttons) {
    if (!Shown(dialog)) return {};
    const std::string head = TextAt(dialog, title) + TextAt(dialog, message);
    if (head.empty()) return {};  // an empty frame, not a dialog yet
    // Title "Update", message "Download?" and one button "OK" give "[dialog] Update | Download? |
    // [OK]".
    return "[dialog] " + TextAt(dialog, title) + " | " + TextAt(dialog, message) + " |" + std::string(buttons);
}

// An empty string prints nothing but is still remembered, so a dialog that closes and opens again
// with the same text is printed again. The endl flushes, which makes the line appear while the run
// goes on.
void Report(std::ostream& out, std::string& last, const std::string& now) {
    if (now == last) return;
    last = now;
    if (!now.empty()) out << now << std::endl;
}

}  // namespace

void LaunchConsole::Poll() {
    engine::SceneObject* panel = engine::SceneObject::Find(kPanel);
    engine::Transform* root = panel ? panel->GetTransform() : nullptr;

    std::string progress;
    if (engine::Transform* bar = Child(root, "ContentRoot/SliderBar"); Shown(bar)) {
        if (const auto* slider = bar->GetSceneObject()->GetComponent<engine::Slider>()) {
            const float v = slider->GetNormalizedValue();
            const int filled = static_cast<int>(std::lround(v * kBarWidth));
            // At v = 0.33 the bar gets lround(6.6) = 7 '#' and 13 '.', followed by "33%".
            progress = "[loading] [" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
                       std::to_string(std::lround(v * 100.0f)) + "% " + TextAt(root, "ContentRoot/LoadingDesc");
        }
    }
    Report(m_out, m_progress, progress);

    engine::Transform* own = Child(root, "NoticeTipRoot");
    Report(m_out, m_loadingDialog,
           DialogLine(own, "BgRoot/titleText", "BgRoot/msgText",
                      Button(own, "BgRoot/confirmBtn", "BgRoot/confirmBtn/confirmBtnText")));

    // This dialog sits beside the loading panel, not under it, so it is looked up from the scene
    // and can be reported while the panel is gone.
    engine::SceneObject* tip = engine::SceneObject::Find("UIRoot/LuanchLayer/UINoticeTip(Clone)");
    engine::Transform* t = tip ? tip->GetTransform() : nullptr;
    const std::string buttons =
        Button(t, "BgRoot/ContentRoot/btnGrid/One_BTN", "BgRoot/ContentRoot/btnGrid/One_BTN/ButtonOneText") +
        Button(t, "BgRoot/ContentRoot/btnGrid/Two_BTN", "BgRoot/ContentRoot/btnGrid/Two_BTN/ButtonTwoText");
    Report(m_out, m_noticeDialog, DialogLine(t, "BgRoot/titleText", "BgRoot/ContentRoot/msgText", buttons));

    const auto* launch = engine::SceneObject::FindObjectOfType<qirn::GameLaunch>();
    const qirn::BootStop stop = launch ? launch->Stopped() : qirn::BootStop{};
    Report(m_out, m_bootStop, stop.IsSet() ? "[boot] " + stop.Line() : std::string());
}

}  // namespace playerapp
