#pragma once
// A half-line: origin and unit direction.

#include <string>

#include "engine/base/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;  // always unit length (or zero)

    constexpr Ray() = default;
    // The direction is normalized.
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    void SetDirection(Vector3 d) { direction = d.normalized(); }

    // "Origin: (0.00, 0.00, 0.00), Dir: (0.00, 0.00, 1.00)"
    std::string ToString() const;
};

}  // namespace engine
