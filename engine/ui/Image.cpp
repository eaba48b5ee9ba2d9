/*
 * Builds the mesh of a sprite or texture image and keeps the settings that shape it. The source is
 * either a Sprite or a texture with a texel rectangle; setting one clears the other, and the
 * getters look at the Sprite first. Setters mark the graphic dirty, and OnPopulateMesh later
 * rebuilds it from DrawingRect (where to draw) and SpriteUV (what to sample). Fill shapes are
 * worked out in the unit square and then mapped into both rectangles alike, so a partial fill
 * uncovers the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Mathf.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// The sprite's texel rectangle clipped to the texture; the whole texture when empty or outside it.
Rect EffectiveRect(const Texture& t, const Rect& r) {
    // Taking the min and max first lets a rectangle of negative width or height work too. On a 64
    // texel wide texture, x from -10 to 20 becomes 0 to 20, while x from 100 to 120 clamps to 64
    // at both ends, has no width left and so gives the whole texture.
    const float w = static_cast<float>(t.GetWidth());
    const float h = static_cast<float>(t.GetHeight());
    const float x0 = std::clamp(std::min(r.xMin(), r.xMax()), 0.0f, w);
    const float x1 = std::clamp(std::max(r.xMin(), r.xMax()), 0.0f, w);
    const float y0 = std::clamp(std::min(r.yMin(), r.yMax()), 0.0f, h);
    const float y1 = std::clamp(std::max(r.yMin(), r.yMax()), 0.0f, h);
    if (x1 - x0 <= 0.0f || y1 - y0 <= 0.0f) return {0.0f, 0.0f, w, h};
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// A point of the unit square mapped into a rectangle.
Vector2 Map(const Rect& r, Vector2 n) {
    return {r.x + n.x * r.width, r.y + n.y * r.height};
}

UIVertex Vertex(const Rect& r, const Rect& uv, Vector2 n, Color color) {
    return UIVertex::At(Map(r, n), color, Map(uv, n));
}

// Where the ray from c (inside or on the unit square) at angle a leaves the square.
Vector2 Exit(Vector2 c, float a) {
    // Takes the nearest of the sides the ray heads for: from (0.5, 0.5) at angle 0 only x = 1
    // counts, t is 0.5 and the exit is (1, 0.5). Directions within eps of an axis skip the sides
    // parallel to it, which would divide by almost zero.
    const Vector2 d(std::cos(a), std::sin(a));
    constexpr float eps = 1e-6f;
    float t = Mathf::Infinity;
    if (d.x > eps) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -eps) t = std::min(t, -c.x / d.x);
    if (d.y > eps) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -eps) t = std::min(t, -c.y / d.y);
    if (!std::isfinite(t)) t = 0.0f;
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

// The part of the unit square swept from angle `start` through `amount` of `sweep` radians (negative sweeps
// run clockwise), as a polygon of the square's boundary seen from c, ordered by the swept angle.
std::vector<Vector2> SweptBoundary(Vector2 c, float start, float sweep, float amount) {
    // Offsets are measured along the sweep, so one ascending sort serves both directions.
    // Clockwise from the bottom by a quarter of a full turn: the ends are (0.5, 0) and (0, 0.5),
    // corner (0, 0) has offset pi/4, below the end at pi/2, and the result is (0.5, 0), (0, 0),
    // (0, 0.5).
    const float dir = sweep < 0.0f ? -1.0f : 1.0f;
    const float end = std::fabs(sweep) * amount;
    struct At {
        float offset;
        Vector2 p;
    };
    std::vector<At> points{{0.0f, Exit(c, start)}, {end, Exit(c, start + dir * end)}};
    constexpr float eps = 1e-5f;
    for (Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        const Vector2 v = corner - c;
        if (v.sqrMagnitude() < eps * eps) continue;  // the centre itself
        // fmod keeps the sign of its dividend, hence the added turn. An offset just short of a
        // full turn is a corner on the start direction missed by rounding; it becomes 0 and is
        // left out below, since Exit has already given that point.
        float offset = std::fmod((std::atan2(v.y, v.x) - start) * dir, kTau);
        if (offset < 0.0f) offset += kTau;
        if (offset > kTau - eps) offset = 0.0f;
        if (offset > 0.0f && offset < end) points.push_back({offset, corner});
    }
    std::stable_sort(points.begin(), points.end(), [](const At& a, const At& b) { return a.offset < b.offset; });
    std::vector<Vector2> out;
    // Only neighbours are compared, so a corner that coincides with an end is dropped, but a full
    // turn keeps its last point, equal to the first, and the fan closes.
    for (const At& a : points)
        if (out.empty() || (out.back() - a.p).sqrMagnitude() > eps * eps) out.push_back(a.p);
    return out;
}

}  // namespace

void Image::SetSprite(Texture* texture, Rect textureRect) {
    m_sprite = nullptr;
    m_spriteTexture = Ref<Texture>(texture);
    m_spriteRect = textureRect;
    SetAllDirty();
}

void Image::SetSpriteTexture(Texture* texture) {
    // With a plain texture the rectangle survives the change and is clipped against the new
    // texture when drawn.
    if (!m_sprite && m_spriteTexture.Get() == texture) return;
    if (m_sprite) m_spriteRect = Rect{};
    m_sprite = nullptr;
    m_spriteTexture = Ref<Texture>(texture);
    SetAllDirty();
}

void Image::SetSpriteRect(Rect textureRect) {
    if (!m_sprite && m_spriteRect == textureRect) return;
    // The texture has to be taken from the Sprite before it is released, because m_spriteTexture
    // is null while a Sprite is set.
    if (const Sprite* s = m_sprite.Get()) m_spriteTexture = Ref<Texture>(s->GetTexture());
    m_sprite = nullptr;
    m_spriteRect = textureRect;
    SetVerticesDirty();
}

void Image::SetSprite(Sprite* sprite) {
    // Null must not return early: m_sprite is also null while a plain texture is shown, and that
    // texture still has to be cleared.
    if (m_sprite.Get() == sprite && sprite) return;
    m_sprite = Ref<Sprite>(sprite);
    m_spriteTexture = nullptr;
    m_spriteRect = Rect{};
    SetAllDirty();
}

Texture* Image::GetSpriteTexture() const {
    if (const Sprite* s = m_sprite.Get()) return s->GetTexture();
    return m_spriteTexture.Get();
}

Rect Image::GetSpriteRect() const {
    if (const Sprite* s = m_sprite.Get()) return s->GetRect();
    return m_spriteRect;
}

Vector2 Image::GetSpriteSize() const {
    const Texture* t = GetSpriteTexture();
    return t ? EffectiveRect(*t, GetSpriteRect()).size() : Vector2::zero;
}

void Image::SetType(Type type) {
    if (m_type == type) return;
    m_type = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    if (m_preserveAspect == preserve) return;
    m_preserveAspect = preserve;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    if (m_fillMethod == method) return;
    m_fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    const float clamped = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
    if (m_fillAmount == clamped) return;
    m_fillAmount = clamped;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
    if (m_fillClockwise == clockwise) return;
    m_fillClockwise = clockwise;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    // AddFilled indexes its four-entry tables with this value, so nothing outside 0 to 3 may be
    // stored.
    if (origin < 0 || origin > 3)
        throw std::invalid_argument("Image.fillOrigin must be 0 to 3, got " + std::to_string(origin));
    if (m_fillOrigin == origin) return;
    m_fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!HasSprite()) return;
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Vector2 size = GetSpriteSize();
    if (const Sprite* s = m_sprite.Get()) {
        const Canvas* canvas = GetCanvas();
        // A 200 by 100 texel sprite at 200 pixels per unit, on a canvas with 100 reference pixels
        // per unit, becomes 100 by 50.
        size = size * ((canvas ? canvas->GetReferencePixelsPerUnit() : 100.0f) / s->GetPixelsPerUnit());
    }
    rt->SetAnchorMax(rt->GetAnchorMin());
    rt->SetSizeDelta(size);
    SetAllDirty();
}

Rect Image::SpriteUV() const {
    const Texture* t = GetSpriteTexture();
    if (!t) return {0.0f, 0.0f, 1.0f, 1.0f};
    // A rectangle at (64, 32) of size 128 by 64 in a 256 by 128 texture gives (0.25, 0.25, 0.5,
    // 0.5).
    const Rect r = EffectiveRect(*t, GetSpriteRect());
    const float w = static_cast<float>(t->GetWidth());
    const float h = static_cast<float>(t->GetHeight());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Rect Image::DrawingRect() const {
    Rect r = GetPixelAdjustedRect();
    const Vector2 sprite = GetSpriteSize();
    if (!m_preserveAspect || sprite.x <= 0.0f || sprite.y <= 0.0f || r.width == 0.0f || r.height == 0.0f) return r;
    const Vector2 pivot = GetRectTransform()->GetPivot();
    const float spriteAspect = sprite.x / sprite.y;
    // The pivot shares out the space left over. A square sprite in a 200 by 100 rectangle gets
    // width 100, and x moves by 100 * pivot.x: 0 keeps it at the left edge, 0.5 centres it.
    if (spriteAspect > r.width / r.height) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = DrawingRect();
    const Rect uv = SpriteUV();
    if (m_type == Type::Filled) {
        AddFilled(vh, r, uv);
        return;
    }
    const Color c = GetColor();
    vh.AddUIVertexQuad({Vertex(r, uv, {0, 0}, c), Vertex(r, uv, {0, 1}, c), Vertex(r, uv, {1, 1}, c),
                        Vertex(r, uv, {1, 0}, c)});
}

void Image::AddFilled(VertexHelper& vh, const Rect& r, const Rect& uv) const {
    if (m_fillAmount <= 0.0f) return;
    const Color c = GetColor();
    const float a = m_fillAmount;
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        // The filled part of the unit square, from the origin's side.
        Vector2 lo(0.0f, 0.0f), hi(1.0f, 1.0f);
        const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
        // The origin may still be 2 or 3 from a radial method, so only its parity counts here. A
        // vertical fill of 0.3 from the top sets lo.y to 0.7 and covers 0.7 to 1.
        if (m_fillOrigin % 2 == 0)
            hi[axis] = a;
        else
            lo[axis] = 1.0f - a;
        vh.AddUIVertexQuad({Vertex(r, uv, {lo.x, lo.y}, c), Vertex(r, uv, {lo.x, hi.y}, c),
                            Vertex(r, uv, {hi.x, hi.y}, c), Vertex(r, uv, {hi.x, lo.y}, c)});
        return;
    }
    // Radial fills: a centre, the counter-clockwise start of the region the fill may cover, and its extent.
    Vector2 centre(0.5f, 0.5f);
    float from = 0.0f;
    float extent = kTau;
    const int o = m_fillOrigin;
    switch (m_fillMethod) {
        case FillMethod::Radial90: {
            static constexpr Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Each start makes the quarter turn cover the inside of the square: from the top right
            // corner (1, 1) it runs from pi to 1.5 pi, that is from left to down.
            static constexpr float starts[4] = {0.0f, 1.5f, 1.0f, 0.5f};  // in half turns
            centre = corners[o];
            from = starts[o] * Mathf::PI;
            extent = 0.5f * Mathf::PI;
            break;
        }
        case FillMethod::Radial180: {
            static constexpr Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float starts[4] = {0.0f, 1.5f, 1.0f, 0.5f};
            centre = edges[o];
            from = starts[o] * Mathf::PI;
            extent = Mathf::PI;
            break;
        }
        default: {
            static constexpr float towards[4] = {1.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left
            from = towards[o] * Mathf::PI;
            break;
        }
    }
    // Clockwise fills start at the far (counter-clockwise) end of the region and sweep back.
    const bool full = extent >= kTau;
    // For a full turn both ends are the same direction, so `from` serves either way. A clockwise
    // quarter from the bottom left starts at pi/2, and an amount of 0.5 sweeps it down to the
    // diagonal.
    const float start = m_fillClockwise && !full ? from + extent : from;
    const float sweep = m_fillClockwise ? -extent : extent;
    const std::vector<Vector2> edge = SweptBoundary(centre, start, sweep, a);
    const int first = vh.GetCurrentVertCount();
    vh.AddVert(Vertex(r, uv, centre, c));
    for (Vector2 p : edge) vh.AddVert(Vertex(r, uv, p, c));
    const int n = static_cast<int>(edge.size());
    // The centre is vertex `first` and the boundary points follow it, so n points make n - 1
    // triangles.
    for (int i = 1; i < n; ++i) vh.AddTriangle(first, first + i, first + i + 1);
}

}  // namespace engine
