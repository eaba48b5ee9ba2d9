#pragma once
// A textured quad over the RectTransform, showing the part of the texture given by `uvRect` (0..1 space).
// Main thread only.

#include "engine/base/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine {

class RawImage : public MaskableGraphic {
public:
    Texture* GetTexture() const { return m_texture.Get(); }
    void SetTexture(Texture* texture);
    Rect GetUVRect() const { return m_uvRect; }
    void SetUVRect(Rect uv);
    Texture* GetMainTexture() const override { return GetTexture(); }

    // Makes the RectTransform the size of the shown part of the texture, anchors collapsed to anchorMin;
    // nothing without a texture.
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Texture> m_texture;
    Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
