#pragma once
// Integer offsets of a rectangle's four edges (a UI padding or border).

#include <string>

namespace engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr RectOffset() = default;
    constexpr RectOffset(int left_, int right_, int top_, int bottom_)
        : left(left_), right(right_), top(top_), bottom(bottom_) {}

    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }

    constexpr bool operator==(const RectOffset&) const = default;
    // "RectOffset (l:1 r:2 t:3 b:4)"
    std::string ToString() const {
        return "RectOffset (l:" + std::to_string(left) + " r:" + std::to_string(right) + " t:" + std::to_string(top) +
               " b:" + std::to_string(bottom) + ")";
    }
};

}  // namespace engine
