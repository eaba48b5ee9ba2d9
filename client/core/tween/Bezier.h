#pragma once
// A cubic Bezier curve with cached power-basis coefficients. p1 and p2 are handles: offsets from p0 and p3.
// The points may change between calls; the coefficients follow on the next GetPointAtTime. Native only.

#include "engine/base/Vector3.h"

namespace velko {

class Bezier {
public:
    Bezier() = default;
    Bezier(engine::Vector3 v0, engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 v3)
        : p0(v0), p1(v1), p2(v2), p3(v3) {}

    // t is not clamped.
    engine::Vector3 GetPointAtTime(float t);
    // Recomputes when a point moved by a squared distance of 1e-10 or more since the last computation.
    void CheckConstant();
    void SetConstant();

    engine::Vector3 p0, p1, p2, p3;
    engine::Vector3 b0, b1, b2, b3;  // the points the coefficients belong to
    float Ax = 0, Ay = 0, Az = 0, Bx = 0, By = 0, Bz = 0, Cx = 0, Cy = 0, Cz = 0;
};

}  // namespace velko
