/*
 * Loads a label's material and special characters from a font asset and holds back drawing until
 * one is loaded. Both OnCreate and a later SetFontAsset go through the virtual LoadFontAsset, so a
 * derived type's replacement runs in either case. Within it the order counts: UpdateEdgeMargin
 * reads the property ids and the material that the earlier steps set.
 */
#include "engine/ui/RichText.h"

#include <algorithm>

#include "engine/render/Shader.h"

namespace engine {

void RichText::OnCreate() {
    Text::OnCreate();
    m_created = true;
    LoadFontAsset();
}

void RichText::SetFontAsset(RichTextFontAsset* asset) {
    m_fontAsset = asset;
    // A template sets the asset before creation, which loads it.
    if (!m_created) return;
    LoadFontAsset();
    SetAllDirty();
}

void RichText::LoadFontAsset() {
    PrepareShaderPropertyIds();
    if (!LoadFontFromAsset()) return;
    CollectSpecialCharacters();
    UpdateEdgeMargin();
    SetMaterialDirty();
}

void RichText::PrepareShaderPropertyIds() {
    // The ids are looked up once per label; -1 means not yet.
    if (m_outlineWidthId >= 0) return;
    m_outlineWidthId = Shader::PropertyToID("_OutlineWidth");
    m_faceDilateId = Shader::PropertyToID("_FaceDilate");
}

bool RichText::LoadFontFromAsset() {
    const RichTextFontAsset* asset = m_fontAsset.Get();
    m_fontLoaded = asset != nullptr;
    if (!asset) {
        SetMaterial(nullptr);
        m_specialCharacters.clear();
        m_edgeMargin = 0.0f;
        return false;
    }
    SetMaterial(asset->material.Get());
    return true;
}

void RichText::CollectSpecialCharacters() {
    const RichTextFontAsset* asset = m_fontAsset.Get();
    m_specialCharacters = asset ? asset->specialCharacters : std::u32string{};
}

void RichText::UpdateEdgeMargin() {
    const Material* material = GetMaterial();
    if (!material) {
        m_edgeMargin = 0.0f;
        return;
    }
    // Outline and dilation grow the glyph past its box; half the larger of the two, in units of the font size.
    const float outline = material->HasProperty(m_outlineWidthId) ? material->GetFloat(m_outlineWidthId) : 0.0f;
    const float dilate = material->HasProperty(m_faceDilateId) ? material->GetFloat(m_faceDilateId) : 0.0f;
    // Outline 0.2 and dilation 0.1 at font size 40 give 0.2 * 0.5 * 40 = 4. A negative dilation
    // alone gives 0.
    m_edgeMargin = std::max(0.0f, std::max(outline, dilate)) * 0.5f * static_cast<float>(GetFontSize());
}

void RichText::OnPopulateMesh(VertexHelper& vh) {
    // Text draws with the default font, so without this check a label without an asset would still
    // show.
    if (!m_fontLoaded) {
        vh.Clear();
        return;
    }
    Text::OnPopulateMesh(vh);
}

}  // namespace engine
