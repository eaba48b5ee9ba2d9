#pragma once
// The label of the rich-text package: a text label whose look comes from a font asset (the material it draws with
// and the special characters - ellipsis, underline and the like - it keeps ready). The label loads its font when
// created and when given another asset; a label without an asset has no font and draws nothing. Types deriving
// from it replace the loading step (LoadFontAsset) and may call the package's own steps below.
//
//   auto* asset = engine::RuntimeAssets::Make<engine::RichTextFontAsset>();
//   asset->material = sdfMaterial;
//   label->SetFontAsset(asset);             // loads: material, special characters, edge margin
//
// Main thread only.
#include <string>

#include "engine/base/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"

namespace engine {

class RichTextFontAsset final : public Object {
public:
    const char* TypeName() const override { return "engine.RichTextFontAsset"; }

    Ref<Material> material;
    std::u32string specialCharacters;
};

class RichText : public Text {
public:
    RichTextFontAsset* GetFontAsset() const { return m_fontAsset.Get(); }
    // Loads the font again from the new asset (none: the label loses its font).
    void SetFontAsset(RichTextFontAsset* asset);
    bool IsFontLoaded() const { return m_fontLoaded; }
    // The special characters of the loaded font asset.
    const std::u32string& GetSpecialCharacters() const { return m_specialCharacters; }
    // Extra room round each glyph that the material's outline needs, in font units.
    float GetEdgeMargin() const { return m_edgeMargin; }

    void OnCreate() override;

protected:
    // The font-loading step: shader property ids, then the font from the asset, its special characters and the
    // edge margin from its material, and a material rebuild.
    virtual void LoadFontAsset();

    // The package's steps, for types that replace LoadFontAsset.
    void PrepareShaderPropertyIds();
    // The asset's material becomes the label's; false (no font, no material) without an asset.
    bool LoadFontFromAsset();
    void CollectSpecialCharacters();
    void UpdateEdgeMargin();

    // Nothing without a loaded font.
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<RichTextFontAsset> m_fontAsset;
    std::u32string m_specialCharacters;
    float m_edgeMargin = 0.0f;
    int m_outlineWidthId = -1;
    int m_faceDilateId = -1;
    bool m_fontLoaded = false;
    bool m_created = false;
};

}  // namespace engine
