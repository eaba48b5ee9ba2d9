/*
 * Checks keyframed curves and samples them onto a transform hierarchy. AddCurve validates a curve
 * before storing it, so Sample can rely on ordered, finite, non-empty keys. Sample first folds the
 * time into the clip's length, then finds each binding's target by path, evaluates its curve there
 * and writes the result as a local position, rotation or scale. Evaluate does the interpolation
 * and works on four components whatever the property; the unused w is dropped for positions and
 * scales.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Quaternion.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

Vector4 Scaled(Vector4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}

Vector4 Added(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// A zero quaternion has no direction to keep, so it becomes the identity rotation instead of a
// division by zero.
Vector4 NormalisedRotation(Vector4 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    return len > 0.0f ? Scaled(v, 1.0f / len) : Vector4(0, 0, 0, 1);
}

}  // namespace

void ClipCurve::Validate() const {
    if (times.empty()) throw std::invalid_argument("animation curve without keys");
    if (values.size() != times.size())
        throw std::invalid_argument("animation curve has " + std::to_string(values.size()) + " values for " +
                                    std::to_string(times.size()) + " keys");
    if (interpolation == CurveInterpolation::CubicSpline &&
        (inTangents.size() != times.size() || outTangents.size() != times.size()))
        throw std::invalid_argument("cubic animation curve needs an in and out tangent per key");
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (!std::isfinite(times[i])) throw std::invalid_argument("animation curve key time is not finite");
        if (i > 0 && times[i] < times[i - 1])
            throw std::invalid_argument("animation curve key times are not ascending");
    }
}

Vector4 ClipCurve::Evaluate(float time, bool rotation) const {
    if (times.empty()) return {};
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    // The two clamps above leave only times strictly inside the keys, so next is at least 1 and at
    // most the last index. With keys 0, 1, 1, 2 and time 1, next is 3 and prev is 2: of two keys
    // at the same time, the later one wins.
    const auto next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const std::size_t prev = next - 1;
    const float span = times[next] - times[prev];
    const float t = span > 0.0f ? (time - times[prev]) / span : 0.0f;
    Vector4 a = values[prev], b = values[next];
    switch (interpolation) {
        case CurveInterpolation::Step:
            return a;
        case CurveInterpolation::Linear:
            if (rotation) {
                const Quaternion q = Quaternion::Slerp({a.x, a.y, a.z, a.w}, {b.x, b.y, b.z, b.w}, t);
                return NormalisedRotation({q.x, q.y, q.z, q.w});
            }
            return Added(Scaled(a, 1.0f - t), Scaled(b, t));
        case CurveInterpolation::CubicSpline: {
            // Hermite basis over the key span, tangents scaled by its length.
            const float t2 = t * t, t3 = t2 * t;
            const Vector4 v = Added(Added(Scaled(a, 2 * t3 - 3 * t2 + 1), Scaled(outTangents[prev], (t3 - 2 * t2 + t) * span)),
                                    Added(Scaled(b, -2 * t3 + 3 * t2), Scaled(inTangents[next], (t3 - t2) * span)));
            return rotation ? NormalisedRotation(v) : v;
        }
    }
    return a;
}

void AnimationClip::AddCurve(std::string path, AnimatedProperty property, ClipCurve curve) {
    // Validation comes first because back() below needs at least one key; a rejected curve leaves
    // the clip unchanged.
    curve.Validate();
    m_length = std::max(m_length, curve.times.back());
    m_bindings.push_back({std::move(path), property, std::move(curve)});
}

int AnimationClip::Sample(Transform& root, float time) const {
    // NaN fails every comparison, so neither clamp in Evaluate would catch it.
    if (!std::isfinite(time)) time = 0.0f;
    if (loop && m_length > 0.0f) {
        // With length 2, time 5 becomes 1 and time 2 becomes 0; fmod keeps the sign, so -0.5 needs
        // the added length to become 1.5.
        time = std::fmod(time, m_length);
        if (time < 0.0f) time += m_length;
    } else {
        time = std::clamp(time, 0.0f, m_length);
    }
    int applied = 0;
    for (const AnimationBinding& b : m_bindings) {
        Transform* target = b.path.empty() ? &root : root.Find(b.path);
        if (!target) continue;
        const Vector4 v = b.curve.Evaluate(time, b.property == AnimatedProperty::LocalRotation);
        switch (b.property) {
            case AnimatedProperty::LocalPosition:
                target->SetLocalPosition({v.x, v.y, v.z});
                break;
            case AnimatedProperty::LocalRotation:
                target->SetLocalRotation({v.x, v.y, v.z, v.w});
                break;
            case AnimatedProperty::LocalScale:
                target->SetLocalScale({v.x, v.y, v.z});
                break;
        }
        ++applied;
    }
    return applied;
}

}  // namespace engine
