#pragma once
// The receiver that animation events named OnSkillKeyFrame and OnPrepareDone find on an actor; both do nothing.

#include "engine/scene/Component.h"

class KeyFrameReceiver : public engine::Behaviour {
public:
    void OnSkillKeyFrame(int animID) { (void)animID; }
    void OnPrepareDone() {}
};
