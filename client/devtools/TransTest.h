#pragma once
// Compares the transform's own results with the local-to-world matrix arithmetic, every frame, in its public
// fields (what a developer reads in the inspector).

#include "engine/base/Matrix4x4.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/scene/Component.h"

namespace velko {

class TransTest : public engine::Behaviour {
public:
    static void RegisterType();
    void Update() override;

    engine::Vector3 localpos;
    engine::Vector3 worldpos, worldpos2, calcWorldpos;
    engine::Vector3 localDir{1.0f, 0.0f, 0.0f};
    engine::Vector3 worldDir, worldDir2, calcWorldDir;
    engine::Matrix4x4 l2wM44 = engine::Matrix4x4::zero;
    engine::Vector4 row0, row1, row2, row3;
    engine::Vector3 localRotate, worldRotate;
};

}  // namespace velko
