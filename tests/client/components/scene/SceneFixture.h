/*
 * Gives the scene script tests common ground: a player stepped by hand, a captured log and
 * comparisons that explain their failures. The component types are registered before each test;
 * the test then builds its objects, sets their fields, calls Frames and reads the result from
 * transforms, materials or m_log. The time scale is global to the engine, so it is set back to 1
 * after each test.
 */
#pragma once
// A player with every component type the shipped player registers, frames of 0.125 s (exact in binary), and
// the material checks the texture scripts need.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/launch/ClientSetup.h"
#include "engine/base/Debug.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace scenetest {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

inline ::testing::AssertionResult NearV(Vector3 got, Vector3 want, float tolerance = 1e-4f) {
    // Written as <= on each axis, so a NaN coordinate fails the check.
    if (std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance &&
        std::abs(got.z - want.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.ToString() << " want " << want.ToString();
}
inline ::testing::AssertionResult NearV(Vector2 got, Vector2 want, float tolerance = 1e-5f) {
    if (std::abs(got.x - want.x) <= tolerance && std::abs(got.y - want.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ") want (" << want.x << ", "
                                         << want.y << ")";
}
inline ::testing::AssertionResult SameRotation(Quaternion got, Quaternion want, float degrees = 0.05f) {
    const float angle = Quaternion::Angle(got, want);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

class SceneTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    void SetUp() override { qirn::RegisterPlayerTypes(); }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) m_player.Step(dt);
    }
    // A renderer on the object whose material holds a main texture at offset (0.77, 0.77).
    engine::Material* Textured(SceneObject* o) {
        auto m = std::make_shared<engine::Material>(std::string("Custom/Scene"));
        // Tests take this odd value, found unchanged, as the sign that no script wrote to the
        // texture.
        m->SetMainTextureOffset({0.77f, 0.77f});
        // The renderer is handed a raw pointer; this list keeps the material alive while the test
        // runs.
        m_materials.push_back(m);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m.get());
        return o->GetComponent<engine::MeshRenderer>()->GetMaterial();
    }

    // Declared before the player, hence built first and destroyed last, so it is in place while
    // the player starts and ends.
    engine::LogCapture m_log;
    engine::Player m_player;
    std::vector<std::shared_ptr<engine::Material>> m_materials;
};

}  // namespace scenetest
