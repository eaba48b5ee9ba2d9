#pragma once
// Keyframed animation of a transform hierarchy: curves keyed by (relative path, property), sampled at a time
// onto the transforms found by those paths under a root. Paths are child names joined by '/' as
// Transform::Find reads them; "" is the root itself. Curves hold up to four components per key (positions and
// scales use three, rotations four as a quaternion x, y, z, w). Main thread only.
//
//   engine::AnimationClip clip;
//   clip.SetName("Wave");
//   engine::ClipCurve curve{engine::CurveInterpolation::Linear, {0, 1}, {{0, 0, 0, 0}, {0, 2, 0, 0}}};
//   clip.AddCurve("Arm/Hand", engine::AnimatedProperty::LocalPosition, std::move(curve));
//   clip.Sample(*root, 0.5f);   // Arm/Hand's local position is (0, 1, 0)

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Vector4.h"

namespace engine {

class Transform;

enum class CurveInterpolation { Step = 0, Linear = 1, CubicSpline = 2 };
enum class AnimatedProperty { LocalPosition = 0, LocalRotation = 1, LocalScale = 2 };

// Not named AnimationCurve: that is the tweening library's keyframed curve, and one program links both.
struct ClipCurve {
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    std::vector<float> times;     // ascending, seconds
    std::vector<Vector4> values;  // one per time
    // Cubic spline only: the in and out tangents of each key (per second).
    std::vector<Vector4> inTangents;
    std::vector<Vector4> outTangents;

    // Throws std::invalid_argument when the times are empty, not ascending or not finite, or the streams'
    // lengths do not match.
    void Validate() const;
    // Clamped to the first and last key. Rotations are blended along the shorter arc and normalised when
    // `rotation` is set.
    Vector4 Evaluate(float time, bool rotation = false) const;
};

struct AnimationBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    ClipCurve curve;
};

class AnimationClip final : public Object {
public:
    const char* TypeName() const override { return "engine.AnimationClip"; }

    // The last key time over every curve (0 without curves); a clip may also be given a longer length.
    float GetLength() const { return m_length; }
    void SetLength(float length) { m_length = length; }
    float frameRate = 30.0f;
    bool loop = false;

    // Validates the curve (see ClipCurve::Validate) and grows the length to its last key.
    void AddCurve(std::string path, AnimatedProperty property, ClipCurve curve);
    const std::vector<AnimationBinding>& GetBindings() const { return m_bindings; }

    // Poses the transforms under `root` as the clip has them at `time` (clamped to 0..length, or wrapped when
    // loop is set). Paths that find no transform are skipped; the number of curves applied is returned.
    int Sample(Transform& root, float time) const;

private:
    std::vector<AnimationBinding> m_bindings;
    float m_length = 0.0f;
};

}  // namespace engine
