#pragma once
// A frame-rate label: the frames counted over each half second of real time, shown as "FPS:<n>" in red at the
// top-left of the screen. The frame in which it starts opens the first window and is not one of its frames, so a
// steady rate reads true from the first refresh on.

#include "engine/scene/Component.h"

namespace qirn {

class FPS : public engine::Behaviour {
public:
    static void RegisterType();

    void OnCreate() override;
    void OnStart() override;
    void Update() override;

    float f_UpdateInterval = 0.5f;
    float f_LastInterval = 0.0f;
    int i_Frames = 0;
    float f_Fps = 0.0f;

private:
    void OnGUI();
    bool m_counting = false;
};

}  // namespace qirn
