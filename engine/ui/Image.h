#pragma once
// An image: a sprite (a texture and the rectangle of it, in texels, that the sprite shows; an empty rectangle
// means the whole texture) drawn over the RectTransform, whole or filled to `fillAmount` along a direction or
// round a centre. Without a sprite it draws a plain quad in its colour.
//
//   image->SetSprite(texture);                        // whole texture
//   image->SetType(engine::Image::Type::Filled);
//   image->SetFillMethod(engine::Image::FillMethod::Radial360);
//   image->SetFillAmount(0.25f);                      // a quarter, clockwise from the bottom
//
// Sliced and tiled images are drawn as simple ones (sprites carry no borders here). Main thread only.

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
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

    // The sprite. An empty rectangle shows the whole texture; a rectangle is kept as given (clipped to the
    // texture when drawn).
    void SetSprite(Texture* texture, Rect textureRect = Rect{});
    Texture* GetSpriteTexture() const { return m_spriteTexture.Get(); }
    void SetSpriteTexture(Texture* texture);
    // As set (empty: the whole texture).
    Rect GetSpriteRect() const { return m_spriteRect; }
    void SetSpriteRect(Rect textureRect);
    bool HasSprite() const { return m_spriteTexture.Get() != nullptr; }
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

    // Makes the RectTransform the sprite's size in texels, anchors collapsed to anchorMin; nothing without a
    // sprite.
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // The sprite's rectangle in uv (0..1) of its texture; the unit square without a sprite.
    Rect SpriteUV() const;
    // The drawing rectangle, shrunk to the sprite's aspect when asked.
    Rect DrawingRect() const;
    void AddFilled(VertexHelper& vh, const Rect& r, const Rect& uv) const;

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
