#pragma once
// A sprite: a rectangle of a texture (in texels, origin bottom-left), its pivot (0..1 of the rectangle), how many
// texels make one world unit, and an optional border (left, bottom, right, top texels) for nine-slicing. UI images
// draw a sprite's rectangle; its size over pixelsPerUnit is its native size in world units.
//
//   auto sprite = engine::Sprite::Create(texture, {0, 0, 64, 32});      // pivot centre, 100 texels per unit
//   image->SetSprite(sprite.get());
//
// Immutable once made. The texture is held by handle: a destroyed texture leaves a sprite without texture.
// Main thread only.

#include <memory>

#include "engine/base/Object.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector4.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite final : public Object {
public:
    const char* TypeName() const override { return "engine.Sprite"; }

    // The rectangle must have a positive size, lie inside the texture and be finite; pixelsPerUnit positive and
    // finite; the border finite, not negative and not wider or taller than the rectangle. Anything else (and a
    // null texture) throws std::invalid_argument naming the fault.
    static std::shared_ptr<Sprite> Create(Texture* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, Vector4 border = {});

    Texture* GetTexture() const { return m_texture.Get(); }
    Rect GetRect() const { return m_rect; }
    Vector2 GetPivot() const { return m_pivot; }
    float GetPixelsPerUnit() const { return m_pixelsPerUnit; }
    Vector4 GetBorder() const { return m_border; }
    // The rectangle in uv (0..1) of the texture; the unit square once the texture is gone.
    Rect GetTextureUV() const;

    Sprite(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border);

private:
    Ref<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit;
    Vector4 m_border;
};

}  // namespace engine
