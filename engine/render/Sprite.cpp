/*
 * Builds sprites as checked rectangles on a texture and converts those rectangles to texture
 * coordinates. Create does all the validation, throwing std::invalid_argument before anything is
 * allocated, and the constructor only stores what it is given. GetTextureUV divides by the
 * texture's size at the time of the call, not the size seen at creation.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border) {
    if (!texture || texture->IsDestroyed()) throw std::invalid_argument("Sprite.Create needs a texture");
    // Finiteness is tested first because NaN would slip through the bounds check below, where
    // comparisons with it are false.
    if (!Finite(rect.x) || !Finite(rect.y) || !Finite(rect.width) || !Finite(rect.height) || !(rect.width > 0.0f) ||
        !(rect.height > 0.0f))
        throw std::invalid_argument("Sprite.Create: the rectangle needs a finite, positive size");
    const auto w = static_cast<float>(texture->GetWidth()), h = static_cast<float>(texture->GetHeight());
    // Touching the edge is allowed: on a 64-wide texture, x 48 with width 16 reaches 64 and
    // passes, while width 17 throws.
    if (rect.x < 0.0f || rect.y < 0.0f || rect.x + rect.width > w || rect.y + rect.height > h)
        throw std::invalid_argument("Sprite.Create: the rectangle (" + std::to_string(rect.x) + ", " +
                                    std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
                                    std::to_string(rect.height) + ") lies outside the " + std::to_string(texture->GetWidth()) +
                                    " x " + std::to_string(texture->GetHeight()) + " texture");
    if (!Finite(pivot.x) || !Finite(pivot.y)) throw std::invalid_argument("Sprite.Create: the pivot must be finite");
    if (!Finite(pixelsPerUnit) || !(pixelsPerUnit > 0.0f))
        throw std::invalid_argument("Sprite.Create: pixelsPerUnit must be positive and finite");
    const float b[4] = {border.x, border.y, border.z, border.w};
    for (float v : b)
        if (!Finite(v) || v < 0.0f) throw std::invalid_argument("Sprite.Create: the border must be finite and not negative");
    // x and z share the width, y and w the height. On a 32-wide rectangle, 16 and 16 pass and
    // leave no middle; 16 and 17 throw.
    if (border.x + border.z > rect.width || border.y + border.w > rect.height)
        throw std::invalid_argument("Sprite.Create: the border is larger than the rectangle");
    return std::make_shared<Sprite>(texture, rect, pivot, pixelsPerUnit, border);
}

// Checks nothing, so the limits enforced by Create hold only for sprites made through it.
Sprite::Sprite(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border)
    : m_texture(texture), m_rect(rect), m_pivot(pivot), m_pixelsPerUnit(pixelsPerUnit), m_border(border) {}

Rect Sprite::GetTextureUV() const {
    const Texture* t = GetTexture();
    // Without a usable texture the whole unit square is returned, which also avoids dividing by
    // zero.
    if (!t || t->GetWidth() <= 0 || t->GetHeight() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const auto w = static_cast<float>(t->GetWidth()), h = static_cast<float>(t->GetHeight());
    // A rectangle at (64, 32) sized 64 x 32 on a 256 x 128 texture gives 0.25 for all four values.
    return {m_rect.x / w, m_rect.y / h, m_rect.width / w, m_rect.height / h};
}

}  // namespace engine
