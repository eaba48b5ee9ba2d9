/*
 * Checks that a rich text label draws only while it has a live font asset, and that its material,
 * special characters and edge margin all come from that asset.
 */
#include "engine/render/Material.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/ui/RichText.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::RichText;
using engine::RichTextFontAsset;
using uitest::UiTest;

TEST_F(UiTest, RichTextWithoutAFontAssetHasNoFontAndDrawsNothingQuietly) {
    auto* label = Node("Rich")->AddComponent<RichText>();
    label->SetText("hello");
    EXPECT_FALSE(label->IsFontLoaded());
    EXPECT_EQ(label->GetMesh().GetCurrentVertCount(), 0);
    EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u) << "no default font is looked for";
}

TEST_F(UiTest, RichTextLoadsItsLookFromTheFontAsset) {
    auto* material = engine::RuntimeAssets::Make<engine::Material>("UI/Default");
    material->SetFloat("_FaceDilate", 0.4f);
    material->SetFloat("_OutlineWidth", 0.1f);
    auto* asset = engine::RuntimeAssets::Make<RichTextFontAsset>();
    asset->material = material;
    asset->specialCharacters = U"\u2026";

    auto* label = Node("Rich")->AddComponent<RichText>();
    label->SetFontSize(20);
    label->SetText("hello");
    // The asset arrives after the size and text, so assigning it has to bring the label up to date
    // by itself.
    label->SetFontAsset(asset);
    EXPECT_TRUE(label->IsFontLoaded());
    EXPECT_EQ(label->GetMaterial(), material);
    EXPECT_EQ(label->GetSpecialCharacters(), U"\u2026");
    // Dilation 0.4 beats outline 0.1, and half of it times the font size 20 gives a margin of 4.
    EXPECT_FLOAT_EQ(label->GetEdgeMargin(), 0.4f * 0.5f * 20.0f) << "the larger of dilation and outline";
    EXPECT_GT(label->GetMesh().GetCurrentVertCount(), 0);

    engine::DestroyNow(asset);
    // Assigning the destroyed asset has to reset the material and margin too, not leave the
    // earlier look in place.
    label->SetFontAsset(asset);
    EXPECT_FALSE(label->IsFontLoaded()) << "a destroyed asset is none";
    EXPECT_EQ(label->GetMaterial(), nullptr);
    EXPECT_EQ(label->GetEdgeMargin(), 0.0f);
    engine::RuntimeAssets::Clear();
}

}  // namespace
