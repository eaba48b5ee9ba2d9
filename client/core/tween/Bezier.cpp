/*
 * Evaluates a cubic curve as p0 + C*t + B*t^2 + A*t^3, recomputing the coefficients when the
 * control points have moved. A + B + C equals p3 - p0, so t = 1 lands on p3.
 */
#include "client/core/tween/Bezier.h"

namespace velko {

namespace {

bool Moved(engine::Vector3 a, engine::Vector3 b) { return (a - b).sqrMagnitude() >= 1e-10f; }

}  // namespace

void Bezier::SetConstant() {
    const engine::Vector3 P0 = p0;
    const engine::Vector3 P1 = p0 + p1;
    const engine::Vector3 P2 = p3 + p2;
    const engine::Vector3 P3 = p3;
    const engine::Vector3 C = 3.0f * (P1 - P0);
    const engine::Vector3 B = 3.0f * (P2 - P1) - C;
    const engine::Vector3 A = P3 - P0 - C - B;
    Ax = A.x, Ay = A.y, Az = A.z;
    Bx = B.x, By = B.y, Bz = B.z;
    Cx = C.x, Cy = C.y, Cz = C.z;
}

void Bezier::CheckConstant() {
    // The b points change just on a recompute, so small moves add up against them until the
    // threshold is passed.
    if (!Moved(p0, b0) && !Moved(p1, b1) && !Moved(p2, b2) && !Moved(p3, b3)) return;
    SetConstant();
    b0 = p0, b1 = p1, b2 = p2, b3 = p3;
}

engine::Vector3 Bezier::GetPointAtTime(float t) {
    CheckConstant();
    const float t2 = t * t;
    const float t3 = t2 * t;
    return {p0.x + Ax * t3 + Bx * t2 + Cx * t, p0.y + Ay * t3 + By * t2 + Cy * t, p0.z + Az * t3 + Bz * t2 + Cz * t};
}

}  // namespace velko
