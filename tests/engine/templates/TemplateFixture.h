/*
 * SetUp registers the scene, render and probe types, so a JSON template read through Parse can
 * name the probe. It then empties the shared call log and the static asset resolver. Probes append
 * to that log from OnCreate and OnEnable, and OnCreate also snapshots two fields, which shows
 * whether they were written before the callback ran.
 */
#pragma once
// A player with the engine's types and a probe component whose fields cover every kind a template can write.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace templatetests {

// Lifecycle calls of every probe, as "<callback> <object>/<label>".
std::vector<std::string>& Calls();

class Probe : public engine::Behaviour {
public:
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label;
    engine::Vector3 offset;
    engine::Color tint;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Probe> peer;
    std::vector<engine::Ref<engine::SceneObject>> group;
    engine::Ref<engine::Material> material;

    // What the references read when OnCreate ran.
    engine::SceneObject* targetAtCreate = nullptr;
    // Starts at -1 so that an OnCreate that never ran differs from one that saw count still at 0.
    int countAtCreate = -1;

    void OnCreate() override {
        targetAtCreate = target.Get();
        countAtCreate = count;
        Calls().push_back("create " + GetSceneObject()->GetName() + "/" + label);
    }
    void OnEnable() override { Calls().push_back("enable " + GetSceneObject()->GetName() + "/" + label); }
};

void RegisterProbe();

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::RegisterSceneTypes();
        engine::RegisterRenderTypes();
        RegisterProbe();
        Calls().clear();
        engine::ObjectTemplate::SetAssetResolver({});
    }
    // The resolver is static and outlives the fixture, so one set by a test would otherwise stay
    // in place after it.
    void TearDown() override { engine::ObjectTemplate::SetAssetResolver({}); }

    static std::shared_ptr<engine::ObjectTemplate> Parse(const std::string& json, const std::string& name = "t") {
        return engine::ObjectTemplate::Parse(json, name);
    }

    engine::Player m_player;
};

}  // namespace templatetests
