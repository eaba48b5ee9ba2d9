#pragma once
// The renderer's pixel-test fixture (64x36 screen, meshes found through a holder component) with a "Main Camera"
// (tagged, solid background, layer 30 left out) and flat coloured squares on chosen layers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/gl/GlFixture.h"

namespace effectstest {

// Colour channels only: blended overlays leave the targets' alpha below 1.
inline ::testing::AssertionResult Near(engine::Color got, engine::Color want, float tolerance = 3.0f / 255.0f) {
    return gltest::Near({got.r, got.g, got.b, 1.0f}, {want.r, want.g, want.b, 1.0f}, tolerance);
}

inline engine::Color Times(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1.0f}; }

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

class CameraEffectsTest : public gltest::GlTest {
protected:
    static constexpr double kDelta = 0.125;

    void SetUp() override {
        gltest::GlTest::SetUp();
        // Squares hold their meshes; what the effects make has mesh filters.
        engine::RenderPipeline::SetMeshLookup([](const engine::Renderer& r) -> const engine::Mesh* {
            if (auto* h = r.GetSceneObject()->GetComponent<gltest::HeldMesh>()) return h->mesh.Get();
            auto* filter = r.GetSceneObject()->GetComponent<engine::MeshFilter>();
            return filter ? filter->GetSharedMesh() : nullptr;
        });
        engine::SceneObject* o = engine::SceneObject::Create("Main Camera");
        o->SetTag(engine::Camera::MainCameraTag);
        m_main = o->AddComponent<engine::Camera>();
        m_main->clearFlags = engine::CameraClearFlags::SolidColor;
        m_main->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
        m_main->cullingMask = ~(1 << 30);
    }
    void TearDown() override {
        engine::RenderPipeline::SetSupportsHalfFloatTargets(true);
        gltest::GlTest::TearDown();
    }

    engine::Color Screen(int x, int y) { return engine::RenderPipeline::GetScreen().GetPixel(x, y); }
    // The screen pixel under a renderer's position as the main camera sees it.
    engine::Color At(const engine::Renderer* r) {
        const engine::Vector3 p = m_main->WorldToScreenPoint(r->GetTransform()->GetPosition());
        return Screen(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    void Frame() { m_player.Step(kDelta); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    engine::Material* NewMaterial(const char* shader) { return ColorMaterial({1, 1, 1, 1}, shader); }
    // A square of side `size` facing the camera (-z), on a layer, at a world position.
    engine::MeshRenderer* Square(const char* name, float size, engine::Color color, engine::Vector3 at, int layer = 0) {
        engine::MeshRenderer* r = Draw(name, Quad(size), ColorMaterial(color), at);
        r->GetSceneObject()->SetLayer(layer);
        return r;
    }

    engine::Camera* m_main = nullptr;
};

// The close-up scenes: a square on each close-up layer and one on layer 22, which stays background.
class CloseUpSceneTest : public CameraEffectsTest {
protected:
    static constexpr int kLowLayer = 20;
    static constexpr int kHighLayer = 21;
    static inline const engine::Color kBackground{0.2f, 0.4f, 0.6f, 1.0f};
    static inline const engine::Color kLow{1.0f, 0.8f, 0.4f, 1.0f};
    static inline const engine::Color kHigh{0.4f, 1.0f, 0.8f, 1.0f};

    void SetUp() override {
        CameraEffectsTest::SetUp();
        m_low = Square("Low", 1.0f, kLow, {-1.5f, 0.0f, 5.0f}, kLowLayer);
        m_high = Square("High", 1.0f, kHigh, {1.5f, 0.0f, 5.0f}, kHighLayer);
        m_other = Square("Other", 1.0f, kLow, {0.0f, 1.2f, 5.0f}, 22);
    }

    engine::MeshRenderer* m_low = nullptr;
    engine::MeshRenderer* m_high = nullptr;
    engine::MeshRenderer* m_other = nullptr;
};

}  // namespace effectstest
