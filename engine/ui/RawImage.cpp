/*
 * Draws one quad from a stored texture and uv rectangle. The setters return early on an unchanged
 * value and otherwise mark the graphic dirty; OnPopulateMesh builds the four vertices from the
 * state it finds then.
 */
#include "engine/ui/RawImage.h"

#include <cmath>

namespace engine {

void RawImage::SetTexture(Texture* texture) {
    if (m_texture.Get() == texture) return;
    m_texture = Ref<Texture>(texture);
    SetAllDirty();
}

void RawImage::SetUVRect(Rect uv) {
    if (m_uvRect == uv) return;
    m_uvRect = uv;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    const Texture* t = GetTexture();
    RectTransform* rt = GetRectTransform();
    if (!t || !rt) return;
    rt->SetAnchorMax(rt->GetAnchorMin());
    // With the anchors collapsed, the size delta is the size itself. A texture 256 wide with uv
    // width 0.5 gives 128; fabs keeps a mirrored (negative) uv width from giving a negative size.
    rt->SetSizeDelta({std::fabs(static_cast<float>(t->GetWidth()) * m_uvRect.width),
                      std::fabs(static_cast<float>(t->GetHeight()) * m_uvRect.height)});
    SetAllDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = GetPixelAdjustedRect();
    const Rect& uv = m_uvRect;
    const Color c = GetColor();
    vh.AddUIVertexQuad({UIVertex::At({r.xMin(), r.yMin()}, c, {uv.xMin(), uv.yMin()}),
                        UIVertex::At({r.xMin(), r.yMax()}, c, {uv.xMin(), uv.yMax()}),
                        UIVertex::At({r.xMax(), r.yMax()}, c, {uv.xMax(), uv.yMax()}),
                        UIVertex::At({r.xMax(), r.yMin()}, c, {uv.xMax(), uv.yMin()})});
}

}  // namespace engine
