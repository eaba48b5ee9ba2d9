#pragma once
// A 64x36 screen with the fixtures' two cameras: "Main Camera" (depth 0, clears to blue, every layer but the UI
// layer 5) and "UIRoot/UICamera" (depth 1, orthographic, clears depth only, layer 5 only); frames of 0.125 s.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "client/effects/CameraPostRender.h"
#include "client/effects/EffectShaders.h"
#include "client/effects/RenderTextureMgr.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Shader.h"
#include "tests/engine/gl/GlFixture.h"

namespace effectstest {

using engine::Color;

inline const Color kBlue{0, 0, 1, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};
constexpr int kUILayer = 5;

// Colour channels only (blending leaves the target's alpha aside); 8-bit targets: a few steps of 1/255.
inline ::testing::AssertionResult NearRgb(Color got, Color want, float tolerance = 3.0f / 255.0f) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

inline Color Mix(Color under, Color over, float a) {
    return {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a, under.b + (over.b - under.b) * a, 1};
}

class EffectsTest : public gltest::GlTest {
protected:
    static constexpr double kDt = 0.125;

    void SetUp() override {
        GlTest::SetUp();
        velko::RegisterEffectShaders();
        engine::SceneObject* main = engine::SceneObject::Create("Main Camera");
        main->SetTag(engine::Camera::MainCameraTag);
        m_main = main->AddComponent<engine::Camera>();
        m_main->clearFlags = engine::CameraClearFlags::SolidColor;
        m_main->backgroundColor = kBlue;
        m_main->cullingMask = ~(1 << kUILayer);
        engine::SceneObject* root = engine::SceneObject::Create("UIRoot");
        engine::SceneObject* ui = engine::SceneObject::Create("UICamera");
        ui->GetTransform()->SetParent(root->GetTransform(), false);
        m_ui = ui->AddComponent<engine::Camera>();
        m_ui->depth = 1;
        m_ui->clearFlags = engine::CameraClearFlags::Depth;
        m_ui->cullingMask = 1 << kUILayer;
        m_ui->orthographic = true;
        m_ui->orthographicSize = 1;
    }
    void TearDown() override {
        velko::RenderTextureMgr::GetInstance().Clear();
        engine::Screen::SetResolution(64, 36);
        GlTest::TearDown();
    }

    engine::Material* Mat(const char* shader) {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find(shader));
        m_materials.push_back(m);
        return m.get();
    }
    // A quad the UI camera alone draws over the left half of the screen.
    void UiPanel(Color c) {
        engine::MeshRenderer* r = Draw("Panel", Quad(2.0f), ColorMaterial(c), {-1.0f, 0.0f, 1.0f});
        r->GetSceneObject()->SetLayer(kUILayer);
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) m_player.Step(kDt);
    }
    static Color Px(int x, int y) { return engine::RenderPipeline::GetScreen().GetPixel(x, y); }

    engine::Camera* m_main = nullptr;
    engine::Camera* m_ui = nullptr;
};

}  // namespace effectstest
