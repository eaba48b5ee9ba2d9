/*
 * Counts updates until the interval has passed, divides by the real time elapsed and starts a new
 * window; the drawer shows the latest result, which is 0 until the first window closes.
 */
#include "client/devtools/FPS.h"

#include "engine/base/Format.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/DebugGui.h"

namespace qirn {

void FPS::RegisterType() {
    engine::ComponentRegistry::Register<FPS>("qirn.FPS").TemplateOnly().Field("f_UpdateInterval", &FPS::f_UpdateInterval);
}

void FPS::OnCreate() {
    engine::DebugGui::AddDrawer(*this, [this] { OnGUI(); });
}

void FPS::OnStart() {
    f_LastInterval = engine::Time::GetRealtimeSinceStartup();
    i_Frames = 0;
}

void FPS::Update() {
    if (!m_counting) {
        m_counting = true;  // the start frame
        return;
    }
    ++i_Frames;
    const float now = engine::Time::GetRealtimeSinceStartup();
    // Dividing by the measured time, not the nominal interval, keeps the overshoot out of the
    // result: 31 frames in 0.5167 s give 60.
    if (now > f_LastInterval + f_UpdateInterval) {
        f_Fps = static_cast<float>(i_Frames) / (now - f_LastInterval);
        i_Frames = 0;
        f_LastInterval = now;
    }
}

void FPS::OnGUI() {
    engine::GuiStyle style;
    style.fontSize = 26;
    style.textColor = {1.0f, 0.0f, 0.0f, 1.0f};
    engine::DebugGui::Label({100, 5, 125, 40}, "FPS:" + engine::Format("{0:f0}", f_Fps), style);
}

}  // namespace qirn
