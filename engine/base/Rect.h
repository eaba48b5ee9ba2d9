#pragma once
// An axis-aligned 2D rectangle: position (x, y) of its minimum corner plus width and height (either may be
// negative for an inverted rectangle). `==` compares fields exactly.

#include <string>

#include "engine/base/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // Edges as stored: for an inverted rectangle xMin() > xMax().
    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    // Setting one edge keeps the opposite edge in place.
    void SetXMin(float v) { const float xmax = x + width; x = v; width = xmax - v; }
    void SetXMax(float v) { width = v - x; }
    void SetYMin(float v) { const float ymax = y + height; y = v; height = ymax - v; }
    void SetYMax(float v) { height = v - y; }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void SetPosition(Vector2 p) { x = p.x; y = p.y; }
    void SetSize(Vector2 s) { width = s.x; height = s.y; }
    void SetCenter(Vector2 c) { x = c.x - width * 0.5f; y = c.y - height * 0.5f; }
    void Set(float nx, float ny, float w, float h) { x = nx; y = ny; width = w; height = h; }

    // Minimum edges inclusive, maximum edges exclusive. allowInverse also accepts a point inside an inverted
    // rectangle (negative width or height).
    bool Contains(Vector2 p, bool allowInverse = false) const;
    // Open intersection: rectangles that only touch do not overlap.
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    // Point at normalized coordinates (0..1 across the rectangle), and back.
    static Vector2 NormalizedToPoint(const Rect& r, Vector2 normalized);
    static Vector2 PointToNormalized(const Rect& r, Vector2 point);

    constexpr bool operator==(const Rect&) const = default;

    // "(x:0.00, y:0.00, width:1.00, height:1.00)"
    std::string ToString() const;
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
