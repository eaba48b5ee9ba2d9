#pragma once
// A player with a 64x36 screen, the render types, a "Main Camera" (tagged, solid background) and flat scene
// objects: quads with an unlit colour whose mesh is found through a small holder component.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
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

namespace effectstest {

class HeldMesh : public engine::Component {
public:
    engine::Ref<engine::Mesh> mesh;
};

inline ::testing::AssertionResult Near(engine::Color got, engine::Color want, float tolerance = 3.0f / 255.0f) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// Engine-console lines of one level for the test's life.
struct ConsoleLines {
    explicit ConsoleLines(engine::LogType level) {
        id = engine::Debug::Subscribe([this, level](engine::LogType type, const std::string& text, const std::string&) {
            if (type == level) lines.push_back(text);
        });
    }
    ~ConsoleLines() { engine::Debug::Unsubscribe(id); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
    int id = 0;
};

class CameraEffectsTest : public ::testing::Test {
protected:
    static constexpr double kDelta = 0.125;

    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::Screen::SetResolution(64, 36);
        engine::RenderPipeline::SetMeshLookup([](const engine::Renderer& r) -> const engine::Mesh* {
            auto* h = r.GetSceneObject()->GetComponent<HeldMesh>();
            return h ? h->mesh.Get() : nullptr;
        });
        engine::RenderPipeline::GetScreen().Clear(true, true, {0, 0, 0, 0});
        engine::SceneObject* o = engine::SceneObject::Create("Main Camera");
        o->SetTag(engine::Camera::MainCameraTag);
        m_main = o->AddComponent<engine::Camera>();
        m_main->clearFlags = engine::CameraClearFlags::SolidColor;
        m_main->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
        m_main->cullingMask = ~(1 << 30);
    }
    void TearDown() override {
        engine::RenderPipeline::SetMeshLookup({});
        engine::RenderPipeline::SetSupportsImageEffects(true);
        engine::RenderPipeline::SetSupportsHalfFloatTargets(true);
        engine::RenderTexture::SetActive(nullptr);
    }

    engine::Color Screen(int x, int y) { return engine::RenderPipeline::GetScreen().GetPixel(x, y); }
    void Frame() { m_player.Step(kDelta); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    engine::Material* NewMaterial(const char* shader) {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
        m_materials.push_back(m);
        return m.get();
    }
    // A square of side `size` facing -z (the camera), on a layer, at a world position.
    engine::MeshRenderer* Square(const char* name, float size, engine::Color color, engine::Vector3 at, int layer = 0) {
        auto mesh = std::make_shared<engine::Mesh>();
        const float h = size * 0.5f;
        mesh->SetVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
        mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        m_meshes.push_back(mesh);
        engine::Material* m = NewMaterial("Unlit/Color");
        m->SetColor("_Color", color);
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->SetLayer(layer);
        o->AddComponent<HeldMesh>()->mesh = engine::Ref<engine::Mesh>(mesh.get());
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(m);
        o->GetTransform()->SetPosition(at);
        return r;
    }

    engine::Player m_player;
    engine::Camera* m_main = nullptr;
    std::vector<std::shared_ptr<engine::Mesh>> m_meshes;
    std::vector<std::shared_ptr<engine::Material>> m_materials;
};

}  // namespace effectstest
