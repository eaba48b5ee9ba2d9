/*
 * Builds planes with a unit normal and finds where a ray crosses one.
 */
#include "engine/base/Plane.h"

#include <cmath>

#include "engine/base/Format.h"

namespace engine {

// The initializer reads normal after it is normalized because the struct declares normal before
// distance.
Plane::Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float towards = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    // With the plane y = 0, a ray from (0, 5, 0) pointing down gives -5 / -1 = 5.
    enter = towards / along;
    return enter > 0.0f;
}

std::string Plane::ToString() const {
    return Format("(normal:{0}, distance:{1:F2})", normal.ToString(), distance);
}

}  // namespace engine
