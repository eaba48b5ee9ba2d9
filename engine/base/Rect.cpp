/*
 * Tests rectangles for points and overlap, and maps between points and normalized coordinates.
 */
#include "engine/base/Rect.h"

#include "engine/base/Format.h"

namespace engine {

namespace {
// The same area with non-negative width and height.
Rect Ordered(const Rect& r) { return Rect::MinMaxRect(Mathf::Min(r.xMin(), r.xMax()), Mathf::Min(r.yMin(), r.yMax()),
                                                       Mathf::Max(r.xMin(), r.xMax()), Mathf::Max(r.yMin(), r.yMax())); }
}  // namespace

bool Rect::Contains(Vector2 p, bool allowInverse) const {
    // Without reordering, a negative width makes the x test impossible to pass: Rect(4, 0, -4, 2)
    // would need x >= 4 and x < 0. Ordered turns it into (0, 0, 4, 2).
    const Rect r = allowInverse ? Ordered(*this) : *this;
    return p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    const Rect a = allowInverse ? Ordered(*this) : *this;
    const Rect b = allowInverse ? Ordered(other) : other;
    // Strict comparisons on both axes reject shared edges: x ranges 0 to 2 and 2 to 4 fail at 2 <
    // 2.
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

Vector2 Rect::NormalizedToPoint(const Rect& r, Vector2 normalized) {
    return {Mathf::Lerp(r.x, r.xMax(), normalized.x), Mathf::Lerp(r.y, r.yMax(), normalized.y)};
}

Vector2 Rect::PointToNormalized(const Rect& r, Vector2 point) {
    return {Mathf::InverseLerp(r.x, r.xMax(), point.x), Mathf::InverseLerp(r.y, r.yMax(), point.y)};
}

std::string Rect::ToString() const {
    return Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
}

}  // namespace engine
