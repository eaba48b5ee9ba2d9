/*
 * Answers containment, overlap, ray and distance queries on an axis-aligned box. The queries work
 * on corners derived through min() and max(), and SqrDistance builds on ClosestPoint, so a point
 * inside is at distance 0.
 */
#include "engine/base/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Format.h"

namespace engine {

bool Bounds::Contains(Vector3 p) const {
    const Vector3 mn = min();
    const Vector3 mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 amn = min(), amx = max(), bmn = o.min(), bmx = o.max();
    return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z && amx.z >= bmn.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test in double; a zero direction component needs the origin inside that slab.
    double tmin = -std::numeric_limits<double>::infinity();
    double tmax = std::numeric_limits<double>::infinity();
    const Vector3 mn = min(), mx = max();
    for (int axis = 0; axis < 3; ++axis) {
        const double o = ray.origin[axis];
        const double d = ray.direction[axis];
        // Dividing by zero would give NaN for an origin exactly on a face, so an axis the ray does
        // not move along is decided by position alone.
        if (d == 0.0) {
            if (o < mn[axis] || o > mx[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        double t1 = (mn[axis] - o) / d;
        double t2 = (mx[axis] - o) / d;
        // A negative direction meets the max face first.
        if (t1 > t2) std::swap(t1, t2);
        // Keeps the stretch common to the slabs so far: a slab of -1..1 with origin -3 and
        // direction 2 contributes 1..2.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
    }
    // Either the slabs share no stretch, or the box lies wholly behind the origin.
    if (tmax < tmin || tmax < 0.0) {
        distance = 0.0f;
        return false;
    }
    // Counted in multiples of ray.direction, so it is a length only for a unit direction.
    distance = static_cast<float>(std::max(tmin, 0.0));
    return true;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }

float Bounds::SqrDistance(Vector3 p) const { return (p - ClosestPoint(p)).sqrMagnitude(); }

std::string Bounds::ToString() const {
    return "Center: " + center.ToString() + ", Extents: " + extents.ToString();
}

}  // namespace engine
