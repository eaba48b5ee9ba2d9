/*
 * Keeps keyframes in a vector sorted by time with no two keys at the same time, and evaluates the
 * curve between them. The constructor, the factories and MoveKey all insert through AddKey, which
 * upholds that order; Evaluate depends on it for its binary search and for dividing by the gap
 * between neighbouring keys.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // With equal times the slope is 0, and AddKey then drops the second key, leaving a one-key
    // curve at valueStart. Otherwise both inner tangents equal the slope, which makes the cubic a
    // straight line: (0, 0) to (2, 6) gives 3.
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    // These two returns also guarantee that the search below finds a key with another one before
    // it.
    if (time <= m_keys.front().time) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    // First key strictly after time; the segment is [it - 1, it].
    const auto it =
        std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    // Must come before the blend, where an infinite tangent would give infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float u = (time - a.time) / dt;
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    // Tangents are value per unit of time, so they are scaled by dt. EaseInOut from (0, 0) to (2,
    // 10) at time 0.5 has u = 0.25 and h01 = 0.15625, giving 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    const auto it =
        std::lower_bound(m_keys.begin(), m_keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) return -1;
    const auto at = m_keys.insert(it, key);
    return static_cast<int>(at - m_keys.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    // Removing first lets a key keep its own time without colliding with itself; a bad index
    // throws before anything changes.
    RemoveKey(index);
    const int added = AddKey(key);
    // Moved onto another key's time: it replaces that key.
    if (added >= 0) return added;
    // The curve ends up one key shorter. With keys at 0, 1 and 2, moving key 0 to time 2 leaves 1
    // and 2, overwrites the latter and returns 1.
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].time == key.time) {
            m_keys[i] = key;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) throw std::out_of_range("AnimationCurve key index out of range");
    m_keys.erase(m_keys.begin() + index);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) throw std::out_of_range("AnimationCurve key index out of range");
    return m_keys[static_cast<std::size_t>(index)];
}

}  // namespace engine
