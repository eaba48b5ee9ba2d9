#pragma once
// An animation curve: keyframes (time, value, in and out tangents) joined by cubic Hermite segments. Outside
// the keys the curve holds the first or last value. An infinite tangent makes a step: the segment holds its
// left value until the next key. Serves as a tween ease (time 0..1 mapped onto the keys' time span).

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; of keys with the same time the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line, and a smooth step (zero tangents), between two points.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys.
    float Evaluate(float time) const;

    // Index of the new key, or -1 when a key already has that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key index (re-sorting); returns its new index. std::out_of_range for a bad index.
    int MoveKey(int index, Keyframe key);
    // std::out_of_range for a bad index.
    void RemoveKey(int index);

    const std::vector<Keyframe>& GetKeys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    const Keyframe& operator[](int index) const;

    // Time of the first and the last key (0 without keys).
    float StartTime() const { return m_keys.empty() ? 0.0f : m_keys.front().time; }
    float EndTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace engine
