#pragma once
// An image: a sprite (an engine::Sprite, or a texture and the rectangle of it, in texels, that the image shows; an
// empty rectangle means the whole texture) drawn over the RectTransform, whole or filled to `fillAmount` along a direction or
// round a centre. Without a sprite it draws a plain quad in its colour.
//
//   image->SetSprite(texture);                        // whole texture
//   image->SetSprite(sprite);                         // the sprite's rectangle of its texture
//   image->SetType(engine::Image::Type::Filled);
//   image->SetFillMethod(engine::Image::FillMethod::Radial360);
//   image->SetFillAmount(0.25f);                      // a quarter, clockwise from the bottom
//
// Sliced and tiled images are drawn as simple ones (sprites carry no borders here). Main thread only.

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/MaskableGraphic.h"

namespace engine {

class Image : public MaskableGraphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    // The sprite as a texture and rectangle. An empty rectangle shows the whole texture; a rectangle is kept as
    // given (clipped to the texture when drawn). Each replaces a Sprite set before.
    void SetSprite(Texture* texture, Rect textureRect = Rect{});
    // The sprite's texture (a Sprite's own when one is set).
    Texture* GetSpriteTexture() const;
    void SetSpriteTexture(Texture* texture);
    // As set (empty: the whole texture); a Sprite's rectangle when one is set.
    Rect GetSpriteRect() const;
    // Keeps the texture, drops a Sprite set before (its texture stays as the sprite texture).
    void SetSpriteRect(Rect textureRect);
    // A Sprite: its texture and rectangle are drawn and its pixelsPerUnit sets the native size. Null clears it.
    void SetSprite(Sprite* sprite);
    // The Sprite set (null when the sprite is a plain texture, or none).
    Sprite* GetSprite() const { return m_sprite.Get(); }
    bool HasSprite() const { return GetSpriteTexture() != nullptr; }
    // The sprite's size in texels (zero without a sprite).
    Vector2 GetSpriteSize() const;
    Texture* GetMainTexture() const override { return GetSpriteTexture(); }

    Type GetType() const { return m_type; }
    void SetType(Type type);
    bool GetPreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve);
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method);
    // Clamped to 0..1 (NaN reads as 0).
    float GetFillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    bool GetFillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise);
    // 0..3 (see the origin enums); anything else throws std::invalid_argument.
    int GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin);

    // Makes the RectTransform the sprite's native size, anchors collapsed to anchorMin: its size in texels, for a
    // Sprite times the canvas's referencePixelsPerUnit / the sprite's pixelsPerUnit; nothing without a sprite.
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // The sprite's rectangle in uv (0..1) of its texture; the unit square without a sprite.
    Rect SpriteUV() const;
    // The drawing rectangle, shrunk to the sprite's aspect when asked.
    Rect DrawingRect() const;
    void AddFilled(VertexHelper& vh, const Rect& r, const Rect& uv) const;

    Ref<Sprite> m_sprite;
    Ref<Texture> m_spriteTexture;
    Rect m_spriteRect;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    int m_fillOrigin = 0;
};

}  // namespace engine
