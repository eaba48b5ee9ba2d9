#pragma once
// A plane n . p + distance = 0 with unit normal n; points with n . p + distance > 0 are on its positive side.

#include <string>

#include "engine/base/Ray.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"

namespace engine {

struct Plane {
    Vector3 normal = Vector3::up;
    float distance = 0.0f;

    constexpr Plane() = default;
    // Through point with the given normal (normalized here).
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    // Through three points; the normal follows a -> b -> c by the left-hand rule (Cross(b - a, c - a)).
    Plane(Vector3 a, Vector3 b, Vector3 c);

    constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr bool SameSide(Vector3 a, Vector3 b) const {
        return (GetDistanceToPoint(a) > 0.0f) == (GetDistanceToPoint(b) > 0.0f);
    }
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    Plane flipped() const { return Plane(-normal, -distance); }
    void Flip() { normal = -normal; distance = -distance; }
    // (n.x, n.y, n.z, distance), as shaders and clip-plane maths take a plane.
    constexpr Vector4 ToVector4() const { return {normal.x, normal.y, normal.z, distance}; }

    // True with the distance along the ray when it hits the plane in front of its origin. A ray parallel to the
    // plane gives false and distance 0; a hit behind the origin gives false and a negative distance.
    bool Raycast(const Ray& ray, float& enter) const;

    std::string ToString() const;
};

}  // namespace engine
