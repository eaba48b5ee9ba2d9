#pragma once
// Keeps the object's world rotation at identity whatever its parents do.

#include "engine/base/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class FixRotateX : public engine::Behaviour {
public:
    void Update() override { GetTransform()->SetRotation(engine::Quaternion::identity); }
};
