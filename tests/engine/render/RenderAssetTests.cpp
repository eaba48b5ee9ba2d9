/*
 * Checks how materials, shaders, textures and render targets store, copy, share and release their
 * data. Materials find their shader by name in a global registry and fall back to its declared
 * values. Globals and the list of runtime copies are shared state too, so the fixture clears all
 * three after each test. Textures are passed as raw pointers, so the test's shared pointer has to
 * keep them alive. The pixel tests write values and read them back, covering clamping, lazy
 * creation and refused input.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Shader;
using engine::Vector4;

class RenderAssetTest : public ::testing::Test {
protected:
    // The registry keeps shaders alive by itself, even one registered from a temporary. Without
    // this a later test would find a shader left over under the same name.
    void TearDown() override {
        Shader::UnregisterAll();
        Shader::ClearGlobals();
        engine::RuntimeAssets::Clear();
    }
};

TEST_F(RenderAssetTest, MaterialCopyIsIndependent) {
    auto tex = std::make_shared<engine::Texture2D>(2, 2);
    Material a(std::string("Custom/Overlay"));
    a.SetName("overlay");
    a.SetFloat("_Alpha", 0.5f);
    a.SetColor("_Color", Color(1, 0, 0, 1));
    a.SetMatrix("_M", engine::Matrix4x4::Scale({2, 2, 2}));
    a.SetTexture("_MainTex", tex.get());
    a.SetTextureOffset("_MainTex", {0.25f, 0});
    a.EnableKeyword("FOG_ON");
    a.SetOverrideTag("RenderType", "Transparent");
    a.SetRenderQueue(3001);

    // The copy takes over every kind of value set above but gets its own instance ID.
    Material b(a);
    EXPECT_NE(b.GetInstanceID(), a.GetInstanceID());
    EXPECT_EQ(b.GetName(), "overlay");
    EXPECT_EQ(b.GetShaderName(), "Custom/Overlay");
    EXPECT_EQ(b.GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(b.GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(b.GetMatrix("_M"), engine::Matrix4x4::Scale({2, 2, 2}));
    EXPECT_EQ(b.GetTexture("_MainTex"), tex.get());
    EXPECT_EQ(b.GetTextureOffset("_MainTex"), engine::Vector2(0.25f, 0));
    EXPECT_TRUE(b.IsKeywordEnabled("FOG_ON"));
    EXPECT_EQ(b.GetTag("RenderType", false), "Transparent");
    EXPECT_EQ(b.GetRenderQueue(), 3001);

    // Changes a number, a keyword and a texture on the copy, then reads the original to show that
    // none of these stores is shared.
    b.SetFloat("_Alpha", 1.0f);
    b.DisableKeyword("FOG_ON");
    b.SetTexture("_MainTex", nullptr);
    EXPECT_EQ(a.GetFloat("_Alpha"), 0.5f);
    EXPECT_TRUE(a.IsKeywordEnabled("FOG_ON"));
    EXPECT_EQ(a.GetTexture("_MainTex"), tex.get());
    EXPECT_TRUE(b.HasProperty("_MainTex"));  // cleared, not removed
}

TEST_F(RenderAssetTest, MaterialPropertiesFallBackToTheShader) {
    auto shader = std::make_shared<Shader>("Custom/GenerateDepthTex", engine::RenderQueue::Transparent, 2);
    // The default of a float property travels in the x component of the vector, so 0.75 is what
    // GetFloat returns when the material has no value of its own.
    shader->DeclareProperty({"_ShadowHeight", engine::ShaderPropertyType::Float, Vector4(0.75f, 0, 0, 0)});
    shader->DeclareProperty({"_Tint", engine::ShaderPropertyType::Color, Vector4(1, 1, 1, 1)});
    shader->SetTag("RenderType", "Opaque");
    // Must come before the material is constructed, because the constructor takes only a name and
    // the test expects the shader to be linked straight away.
    Shader::Register(shader);

    Material m(std::string("Custom/GenerateDepthTex"));
    ASSERT_EQ(m.GetShader(), shader.get());
    EXPECT_EQ(m.GetPassCount(), 2);
    EXPECT_EQ(m.GetRenderQueue(), engine::RenderQueue::Transparent);
    EXPECT_TRUE(m.HasProperty("_ShadowHeight"));
    EXPECT_EQ(m.GetFloat("_ShadowHeight"), 0.75f);
    EXPECT_EQ(m.GetColor("_Tint"), Color(1, 1, 1, 1));
    EXPECT_EQ(m.GetTag("RenderType", true), "Opaque");
    EXPECT_FALSE(m.HasProperty("_ClipRegions"));
    // Reading a property that neither the material nor the shader knows is not an error: it gives
    // 0 for a float, null for a texture and the caller's fallback for a tag.
    EXPECT_EQ(m.GetFloat("_ClipRegions"), 0.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m.GetTag("Queue", false, "fallback"), "fallback");

    // Colours and vectors share one store.
    m.SetVector("_ClipRegions", Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetColor("_ClipRegions"), Color(1, 2, 3, 4));
    EXPECT_TRUE(m.HasProperty(Shader::PropertyToID("_ClipRegions")));

    // A material of an unknown shader keeps the name and works on its own values.
    Material lost(std::string("Missing/Shader"));
    EXPECT_EQ(lost.GetShader(), nullptr);
    EXPECT_EQ(lost.GetShaderName(), "Missing/Shader");
    EXPECT_EQ(lost.GetRenderQueue(), engine::RenderQueue::Geometry);
}

TEST_F(RenderAssetTest, ShadersAndPropertyIds) {
    EXPECT_EQ(Shader::Find("Custom/Thing"), nullptr);
    auto first = std::make_shared<Shader>("Custom/Thing");
    Shader::Register(first);
    EXPECT_EQ(Shader::Find("Custom/Thing"), first.get());
    // The local shared pointer still owns the old shader, so the null below comes from its being
    // replaced in the registry, not from its memory being freed.
    engine::Ref<Shader> old(first.get());
    Shader::Register(std::make_shared<Shader>("Custom/Thing"));
    EXPECT_TRUE(old.IsNull());  // replaced shaders read as destroyed
    EXPECT_NE(Shader::Find("Custom/Thing"), nullptr);

    // An ID stays the same for a name and differs between names, so callers can keep it and use it
    // in place of the string.
    const int id = Shader::PropertyToID("_ReflectionTex");
    EXPECT_EQ(Shader::PropertyToID("_ReflectionTex"), id);
    EXPECT_NE(Shader::PropertyToID("_DepthTexture"), id);
    EXPECT_EQ(Shader::PropertyName(id), "_ReflectionTex");
    EXPECT_THROW(Shader::PropertyName(-1), std::out_of_range);
    // The last argument is the pass count, and a shader needs at least one pass.
    EXPECT_THROW(Shader("bad", 2000, 0), std::invalid_argument);

    auto rt = std::make_shared<engine::RenderTexture>(4, 4, 0);
    Shader::SetGlobalTexture("_SceneMatcap", rt.get());
    EXPECT_EQ(Shader::GetGlobalTexture(Shader::PropertyToID("_SceneMatcap")), rt.get());
    // Drops the only owner. Setting a global does not keep a texture alive, so the lookup has to
    // notice that it is gone.
    rt.reset();
    EXPECT_EQ(Shader::GetGlobalTexture("_SceneMatcap"), nullptr);  // destroyed textures read as none
    Shader::SetGlobalFloat("_Time", 2.0f);
    EXPECT_EQ(Shader::GetGlobalFloat("_Time"), 2.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_Unset"), Vector4());
}

TEST_F(RenderAssetTest, Texture2DPixelsAndPng) {
    engine::Texture2D t(3, 2);
    EXPECT_EQ(t.GetPixel(2, 1), Color::white);  // new textures are opaque white
    t.SetPixel(0, 0, Color(1, 0, 0, 1));
    t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(t.GetPixel32(0, 0), engine::Color32(255, 0, 0, 255));
    // For a 3 by 2 texture, x = 5 clamps to 2 and y = 9 to 1. Writes are stricter and throw
    // outside the range.
    EXPECT_EQ(t.GetPixel32(5, 9), t.GetPixel32(2, 1));  // reads clamp
    EXPECT_THROW(t.SetPixel(3, 0, Color::black), std::out_of_range);

    engine::Texture2D back(1, 1);
    // Loading replaces the size as well as the pixels: the 1 by 1 target becomes 3 by 2.
    ASSERT_TRUE(back.LoadImage(t.EncodeToPNG())) << back.LastError();
    EXPECT_EQ(back.GetWidth(), 3);
    EXPECT_EQ(back.GetHeight(), 2);
    EXPECT_EQ(back.GetPixels32(), t.GetPixels32());  // bottom row stays at the bottom

    const std::uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_FALSE(back.LoadImage(junk));
    EXPECT_FALSE(back.LastError().empty());
    EXPECT_EQ(back.GetWidth(), 3);  // unchanged
    // The array must hold exactly width times height entries, here 6, so 5 is refused.
    EXPECT_THROW(t.SetPixels32(std::vector<engine::Color32>(5)), std::invalid_argument);
}

TEST_F(RenderAssetTest, Texture2DBilinearSampling) {
    engine::Texture2D t(2, 1);
    t.SetPixel(0, 0, Color(0, 0, 0, 1));
    t.SetPixel(1, 0, Color(1, 1, 1, 1));
    // Matters for the sample at u = 0, which lies half a texel left of the first centre. Wrapping
    // around would blend in the white texel there.
    t.SetWrapMode(engine::TextureWrapMode::Clamp);
    // With two texels the centres are at u = 0.25 and 0.75, so u = 0.5 weighs black and white
    // equally.
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-6f);  // halfway between the texel centres
    EXPECT_NEAR(t.GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-6f);
    EXPECT_NEAR(t.GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-6f);  // clamped at the edge
    t.SetFilterMode(engine::FilterMode::Point);
    // Point filtering picks the texel containing u: 0.6 * 2 = 1.2 falls in texel 1, which is
    // white. Bilinear filtering would give 0.7.
    EXPECT_EQ(t.GetPixelBilinear(0.6f, 0.5f).r, 1.0f);
}

struct BadSize {
    int w, h, depth;
};

TEST_F(RenderAssetTest, TexturesRejectBadSizes) {
    // One case for each argument: zero width, negative height and an unsupported depth of 8.
    // Depths of 0 and 24 are accepted elsewhere in these tests.
    for (const BadSize& s : {BadSize{0, 4, 0}, BadSize{4, -1, 0}, BadSize{4, 4, 8}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + "/" + std::to_string(s.depth));
        EXPECT_THROW(engine::RenderTexture(s.w, s.h, s.depth), std::invalid_argument);
    }
    EXPECT_THROW(engine::Texture2D(0, 1), std::invalid_argument);
    engine::RenderTexture rt(4, 4, 24);
    EXPECT_THROW(rt.SetWidth(0), std::invalid_argument);
    EXPECT_EQ(rt.GetWidth(), 4);
}

TEST_F(RenderAssetTest, RenderTexturesStartTransparentBlack) {
    for (auto format : {engine::RenderTextureFormat::ARGB32, engine::RenderTextureFormat::ARGBHalf}) {
        engine::RenderTexture rt(8, 4, 24, format);
        // Constructing a target does not create its storage; the first pixel read does, and finds
        // it cleared.
        EXPECT_FALSE(rt.IsCreated());
        EXPECT_EQ(rt.GetPixel(7, 3), Color(0, 0, 0, 0));
        EXPECT_TRUE(rt.IsCreated());
        EXPECT_EQ(rt.GetDepthAt(0, 0), 1.0f);
        rt.SetPixel(1, 1, Color(0.5f, 1, 0, 1));
        rt.SetDepthAt(1, 1, 0.25f);
        // Release discards the written colour and depth, so the next read creates the storage
        // again with depth 1.
        rt.Release();
        EXPECT_EQ(rt.GetPixel(1, 1), Color(0, 0, 0, 0));  // created again, cleared
        EXPECT_EQ(rt.GetDepthAt(1, 1), 1.0f);
    }
    engine::RenderTexture hdr(1, 1, 0, engine::RenderTextureFormat::ARGBHalf);
    hdr.SetPixel(0, 0, Color(2.0f, 0.5f, 0, 1));
    EXPECT_EQ(hdr.GetPixel(0, 0).r, 2.0f);  // float targets keep values above 1
    engine::RenderTexture ldr(1, 1, 0);
    // The default format clamps to the range 0 to 1, so the same 2.0 that the half-float target
    // kept is stored as 1.
    ldr.SetPixel(0, 0, Color(2.0f, 0.5f, 0, 1));
    EXPECT_EQ(ldr.GetPixel(0, 0).r, 1.0f);
    EXPECT_EQ(ldr.GetDepthAt(0, 0), 1.0f);  // no depth buffer
    EXPECT_EQ(engine::RenderTexture(1, 1, 0, engine::RenderTextureFormat::Default).GetFormat(),
              engine::RenderTextureFormat::ARGB32);
}

TEST_F(RenderAssetTest, RuntimeAssetsFreeDestroyedCopies) {
    Material source(std::string("Custom/Unlit"));
    // Instantiate records the copy in RuntimeAssets, while the source on the stack is not counted.
    Material* copy = Material::Instantiate(source);
    engine::Ref<Material> ref(copy);
    EXPECT_EQ(engine::RuntimeAssets::LiveCount(), 1u);
    // Destroy makes references read as null at once. The copy is still there for Collect, which
    // returns how many it freed.
    engine::Destroy(copy);
    EXPECT_TRUE(ref.IsNull());
    EXPECT_EQ(engine::RuntimeAssets::Collect(), 1u);
    EXPECT_EQ(engine::RuntimeAssets::LiveCount(), 0u);
    // Many short-lived copies do not accumulate.
    for (int i = 0; i < 1000; ++i) engine::Destroy(Material::Instantiate(source));
    // If only this call freed anything, it would return 1000. A result under 200 means that most
    // copies were already released during the loop.
    EXPECT_LT(engine::RuntimeAssets::Collect(), 200u);
}

}  // namespace
