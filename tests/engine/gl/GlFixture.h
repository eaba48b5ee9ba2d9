/*
 * Sets up and tears down the state shared by the tests that draw and read pixels back. SetUp
 * registers the render types, fixes the screen size, installs a mesh lookup and clears the screen;
 * a derived fixture calls it first and then changes what it needs. Quad and ColorMaterial return
 * raw pointers to objects the fixture owns, Draw places them in the scene, and NewCamera supplies
 * the view that renders them.
 */
#pragma once
// A player with the render types, a 64x36 screen and a mesh lookup through a small mesh-holder component.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace gltest {

// Carries the mesh for a renderer on the same object; the lookup installed in SetUp finds it
// there.
class HeldMesh : public engine::Component {
public:
    engine::Ref<engine::Mesh> mesh;
};

// Compares all four channels, alpha included. The default tolerance is three steps of an 8-bit
// channel, which absorbs rounding; a failure prints both colours.
inline ::testing::AssertionResult Near(engine::Color got, engine::Color want, float tolerance = 3.0f / 255.0f) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                         << ") want (" << want.r << ", " << want.g << ", " << want.b << ", " << want.a
                                         << ")";
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::Screen::SetResolution(64, 36);
        // A renderer whose object has no HeldMesh gets null, meaning no mesh.
        engine::RenderPipeline::SetMeshLookup([](const engine::Renderer& r) -> const engine::Mesh* {
            auto* h = r.GetSceneObject()->GetComponent<HeldMesh>();
            return h ? h->mesh.Get() : nullptr;
        });
        // The screen outlives a single test, so it starts from transparent zeros, which tests also
        // use to show that nothing was drawn there.
        engine::RenderPipeline::GetScreen().Clear(true, true, {0, 0, 0, 0});
    }
    void TearDown() override {
        // These settings are static and would carry over into the next test. The half-float switch
        // is not among them; a test that changes it puts it back itself.
        engine::RenderPipeline::SetMeshLookup({});
        engine::RenderPipeline::SetSupportsImageEffects(true);
        engine::RenderTexture::SetActive(nullptr);
    }

    // A square of side `size` in the x-y plane at depth z, clockwise as seen from -z (the front).
    engine::Mesh* Quad(float size, bool reversed = false) {
        auto mesh = std::make_shared<engine::Mesh>();
        const float h = size * 0.5f;
        mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
        mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        if (reversed) {
            // Swapping the last two indices of each triangle reverses its winding, so the quad
            // shows its back to a camera looking along +z.
            mesh->SetTriangles({0, 2, 1, 0, 3, 2});
        } else {
            mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        }
        // Keeps the mesh alive for the rest of the test, as the returned pointer does not own it.
        m_meshes.push_back(mesh);
        return mesh.get();
    }
    engine::Material* ColorMaterial(engine::Color c, const char* shader = "Unlit/Color") {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
        m->SetColor("_Color", c);
        m_materials.push_back(m);
        return m.get();
    }
    engine::MeshRenderer* Draw(const char* name, engine::Mesh* mesh, engine::Material* material, engine::Vector3 at) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->AddComponent<HeldMesh>()->mesh = engine::Ref<engine::Mesh>(mesh);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(material);
        o->GetTransform()->SetPosition(at);
        return r;
    }
    // The target is not owned and must live as long as the camera renders; null means no texture
    // of its own.
    engine::Camera* NewCamera(const char* name, engine::RenderTexture* target, engine::Color background) {
        auto* cam = engine::SceneObject::Create(name)->AddComponent<engine::Camera>();
        cam->SetTargetTexture(target);
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }

    // Members are destroyed in reverse order, so the player goes after the materials and meshes
    // below.
    engine::Player m_player;
    std::vector<std::shared_ptr<engine::Mesh>> m_meshes;
    std::vector<std::shared_ptr<engine::Material>> m_materials;
};

}  // namespace gltest
