/*
 * Holds the state and arithmetic of each kind of value tween on top of TweenerCore. ValueCore
 * covers the plain values and takes its maths from ValueOps; text, rotations, point lists, paths
 * and function-driven tweens have cores of their own. CaptureStart fixes the range when a tween
 * starts, and ApplyValue then turns a progress and a count of increments into output. Distance
 * measures the captured range, so for the value kinds it means something only after CaptureStart
 * or From has run. Reset must cover each field a use can change, since cores are pooled.
 */
#pragma once
// The value tweens' cores, one per kind (library-internal).

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/scene/Transform.h"
#include "engine/tween/RectOffset.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenPath.h"

namespace engine::detail {

// Arithmetic of the plain value kinds: start + change * progress, in a precision that loses nothing.
template <class T>
struct ValueOps;

// A specialisation supplies the same five functions for its type. At takes a start, a change and a
// progress that may lie outside 0..1, and Distance takes a change, not a value.
template <>
struct ValueOps<float> {
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float At(float s, float c, float p) { return s + c * p; }
    static float Snap(float v) { return std::round(v); }
    static float Distance(float c) { return std::fabs(c); }
};
template <>
struct ValueOps<double> {
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
    // The progress is widened before the product, so the value keeps double precision.
    static double At(double s, double c, float p) { return s + c * static_cast<double>(p); }
    static double Snap(double v) { return std::round(v); }
    static float Distance(double c) { return static_cast<float>(std::fabs(c)); }
};
// Integers: the change is kept exactly (signed, wide) and the result rounded and clamped into the type.
template <class I>
struct IntegerOps {
    using Wide = long double;
    // Works in the wide type and then clamps, so a sum past the largest value stops there instead
    // of overflowing.
    static I Add(I a, I b) { return Clamp(static_cast<Wide>(a) + static_cast<Wide>(b)); }
    // For unsigned types a negative result becomes 0: 3 - 5 gives 0. ValueCore therefore takes its
    // change from Diff, not from here.
    static I Sub(I a, I b) { return Clamp(static_cast<Wide>(a) - static_cast<Wide>(b)); }
    // Rounds to the nearest whole number, halves away from zero: a start of 10 with a change of
    // -10 is 7.5 at progress 0.25 and gives 8.
    static I At(I s, Wide c, float p) { return Clamp(std::round(static_cast<Wide>(s) + c * static_cast<Wide>(p))); }
    static I Snap(I v) { return v; }
    static float Distance(Wide c) { return static_cast<float>(std::fabs(c)); }
    static I Clamp(Wide v) {
        // Only NaN differs from itself. It fails both range tests below, and casting it to an
        // integer would be undefined.
        if (!(v == v)) return 0;
        if (v <= static_cast<Wide>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
        // The tests come before the cast because converting an out-of-range value is undefined.
        // Equality is included since, where long double is no wider than double, the largest
        // 64-bit value rounds up to one that no longer fits.
        if (v >= static_cast<Wide>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
        return static_cast<I>(v);
    }
};
template <>
struct ValueOps<int> : IntegerOps<int> {};
template <>
struct ValueOps<std::int64_t> : IntegerOps<std::int64_t> {};
template <>
struct ValueOps<std::uint32_t> : IntegerOps<std::uint32_t> {};
template <>
struct ValueOps<std::uint64_t> : IntegerOps<std::uint64_t> {};

template <>
struct ValueOps<Vector2> {
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static Vector2 Sub(Vector2 a, Vector2 b) { return a - b; }
    static Vector2 At(Vector2 s, Vector2 c, float p) { return s + c * p; }
    static Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
    static float Distance(Vector2 c) { return c.magnitude(); }
};
template <>
struct ValueOps<Vector3> {
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static Vector3 Sub(Vector3 a, Vector3 b) { return a - b; }
    static Vector3 At(Vector3 s, Vector3 c, float p) { return s + c * p; }
    static Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
    static float Distance(Vector3 c) { return c.magnitude(); }
};
template <>
struct ValueOps<Vector4> {
    static Vector4 Add(Vector4 a, Vector4 b) { return a + b; }
    static Vector4 Sub(Vector4 a, Vector4 b) { return a - b; }
    static Vector4 At(Vector4 s, Vector4 c, float p) { return s + c * p; }
    static Vector4 Snap(Vector4 v) { return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)}; }
    static float Distance(Vector4 c) { return c.magnitude(); }
};
template <>
struct ValueOps<Color> {
    static Color Add(Color a, Color b) { return a + b; }
    static Color Sub(Color a, Color b) { return a - b; }
    static Color At(Color s, Color c, float p) { return s + c * p; }
    // Colours are left alone when snapping: rounding would turn a component of 0.5 into 1.
    static Color Snap(Color v) { return v; }
    // Treats the four components as one vector, alpha included: opaque black to opaque white is
    // the root of 3, about 1.73.
    static float Distance(Color c) { return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a); }
};
template <>
struct ValueOps<Rect> {
    static Rect Add(Rect a, Rect b) { return {a.x + b.x, a.y + b.y, a.width + b.width, a.height + b.height}; }
    static Rect Sub(Rect a, Rect b) { return {a.x - b.x, a.y - b.y, a.width - b.width, a.height - b.height}; }
    static Rect At(Rect s, Rect c, float p) {
        return {s.x + c.x * p, s.y + c.y * p, s.width + c.width * p, s.height + c.height * p};
    }
    static Rect Snap(Rect v) { return {std::round(v.x), std::round(v.y), std::round(v.width), std::round(v.height)}; }
    // Position and size count alike: a change of 3 in x and 4 in width is a distance of 5.
    static float Distance(Rect c) { return std::sqrt(c.x * c.x + c.y * c.y + c.width * c.width + c.height * c.height); }
};
template <>
struct ValueOps<RectOffset> {
    static RectOffset Add(RectOffset a, RectOffset b) {
        return {a.left + b.left, a.right + b.right, a.top + b.top, a.bottom + b.bottom};
    }
    static RectOffset Sub(RectOffset a, RectOffset b) {
        return {a.left - b.left, a.right - b.right, a.top - b.top, a.bottom - b.bottom};
    }
    static RectOffset At(RectOffset s, RectOffset c, float p) {
        auto f = [p](int a, int b) {
            // Each side is rounded by itself, so 0 with a change of 5 is 3 at progress 0.5. The
            // sum is made in long double and clamped, as for single integers.
            return IntegerOps<int>::Clamp(std::round(static_cast<long double>(a) + static_cast<long double>(b) * p));
        };
        return {f(s.left, c.left), f(s.right, c.right), f(s.top, c.top), f(s.bottom, c.bottom)};
    }
    static RectOffset Snap(RectOffset v) { return v; }
    static float Distance(RectOffset c) {
        return std::sqrt(static_cast<float>(c.left * c.left + c.right * c.right + c.top * c.top + c.bottom * c.bottom));
    }
};

template <class T>
struct ChangeOf {
    using type = T;
};
// Chosen for integers because it is the more constrained match. A signed, wide change lets an
// unsigned tween count down: 10 to 4 is a change of -6.
template <class I>
requires(std::is_integral_v<I>) struct ChangeOf<I> {
    using type = long double;
};

// A getter kept out of line: it is called once, at the start, so it need not take room among the fields each
// step reads. The allocation stays with the (pooled) core.
template <class T>
class OutOfLineGetter {
public:
    OutOfLineGetter& operator=(TweenGetter<T> getter) {
        // Allocates at the first assignment only; later ones overwrite the function in place.
        if (!m_getter) m_getter = std::make_unique<TweenGetter<T>>();
        *m_getter = std::move(getter);
        return *this;
    }
    // Empties the function but keeps its allocation, so a reset core can take a new getter without
    // allocating again.
    OutOfLineGetter& operator=(std::nullptr_t) {
        if (m_getter) *m_getter = nullptr;
        return *this;
    }
    // Dereferences without a test, so a getter must have been assigned before the call.
    T operator()() const { return (*m_getter)(); }
    // False both before the first assignment and after the getter has been emptied.
    explicit operator bool() const { return m_getter && *m_getter; }

private:
    std::unique_ptr<TweenGetter<T>> m_getter;
};

// Plain values: numbers, colours, rectangles, vectors.
template <class T, TweenKind K>
class ValueCore final : public TweenerCore {
public:
    using Ops = ValueOps<T>;
    using Change = typename ChangeOf<T>::type;

    ValueCore() : TweenerCore(K) {}

    // Setter and values first: they are what each step touches.
    TweenSetter<T> setter;
    T startValue{};
    // End minus start, fixed at the capture. For integers it is a long double, so it can be
    // negative or wider than T.
    Change changeValue{};
    OutOfLineGetter<T> getter;
    // The value as the caller gave it: a goal, an offset when relative, or the starting point for
    // From. The resolved goal is in m_end.
    T endValue{};

    float Distance() const override { return Ops::Distance(changeValue); }

    // The common step with the value written inline: no second virtual call, no tests the step has made. Public
    // so that the manager can call it by name, inlined (TweenCore::Advance<ValueCore>).
    [[gnu::always_inline]] void StepWithinLoop(float to) final {
        // An exception from the caller's getter or setter is caught here and handed to StepFailed.
        try {
            int increments = 0;
            // Divides by the duration without a test, so this path needs a duration above zero.
            // LoopProgress also sets the increments.
            const float progress = LoopProgress(loopIndex, to / duration, increments);
            ValueCore::ApplyValue(progress, increments, GotoMode::Playback);
        } catch (...) {
            StepFailed();
        }
        FinishStepWithinLoop(to);
    }

    // Runs from endValue to the current value. With 10 read and 4 given, it starts at 4 and
    // changes by 6; if relative, it starts at 14 and changes by -4.
    void From(bool isRelative) override {
        if (startupDone || started) throw std::logic_error("From must be set before the tween starts");
        const T current = getter();
        startValue = isRelative ? Ops::Add(current, endValue) : endValue;
        changeValue = Diff(current, startValue);
        // The goal is the value just read, so the tween ends exactly where the property stood.
        m_end = current;
        // The offset is already part of startValue and must not be added again.
        relative = false;
        if (speedBased && !parent) {
            const float speed = duration;
            // The duration was a speed until here: a distance of 6 at 3 units per second lasts 2
            // seconds. It needs changeValue, so it comes after the ends are set. A speed of zero
            // gives a duration of zero.
            duration = speed > 0.0f ? Distance() / speed : 0.0f;
        }
        startupDone = true;
        // Writes the starting value now instead of waiting for the first step.
        ApplyValue(0.0f, 0, GotoMode::Silent);
    }

    void Reset() override {
        TweenerCore::Reset();
        getter = nullptr;
        setter = nullptr;
        endValue = startValue = m_end = T{};
        changeValue = Change{};
    }

private:
    T m_end{};  // after the hot fields: read only at the ends of loops

protected:
    // Integers are widened before subtracting, where Ops::Sub would clamp: for unsigned values 4 -
    // 10 is -6 here, not 0.
    static Change Diff(T a, T b) {
        if constexpr (std::is_integral_v<T>)
            return static_cast<long double>(a) - static_cast<long double>(b);
        else
            return Ops::Sub(a, b);
    }

    void CaptureStart() override {
        startValue = getter();
        if constexpr (std::is_integral_v<T>) {
            // The end is formed wide and only m_end is clamped. An int at 2000000000 with a
            // relative 500000000 keeps its full change, so it reaches 2147483647 before the loop
            // is over and stays there.
            const long double end = relative ? static_cast<long double>(startValue) + static_cast<long double>(endValue)
                                             : static_cast<long double>(endValue);
            changeValue = end - static_cast<long double>(startValue);
            m_end = IntegerOps<T>::Clamp(end);
        } else {
            // The change is taken from the resolved end, so the absolute and the relative case
            // share the line below.
            m_end = relative ? Ops::Add(startValue, endValue) : endValue;
            changeValue = Diff(m_end, startValue);
        }
    }

    // The whole step here, so the value's arithmetic and setter call are not behind a second virtual call.
    void ApplyState(int loop, float time, GotoMode mode) final {
        try {
            float progress = 0.0f;
            int increments = 0;
            // PrepareStep fills in progress and increments; when it returns false, no value is
            // written for this step.
            if (PrepareStep(loop, time, progress, increments)) ValueCore::ApplyValue(progress, increments, mode);
        } catch (...) {
            StepFailed();
        }
    }

    void ApplyValue(float progress, int increments, GotoMode) override {
        // The end of a loop lands exactly on its value, whatever rounding start + change would leave.
        T v = m_end;
        // Increments add whole changes: start 0, change 10, 2 increments and progress 0.5 give 25.
        // An overshooting progress goes past the end in the same way.
        if (increments != 0 || progress != 1.0f)
            v = Ops::At(startValue, changeValue, progress + static_cast<float>(increments));
        if constexpr (K == TweenKind::Vector2 || K == TweenKind::Vector3 || K == TweenKind::Vector4) {
            if (axisConstraint != AxisConstraint::None) {
                // The current value is read at each constrained step, so the other axes keep
                // whatever else drives them.
                T current = getter();
                if (HasAxis(axisConstraint, AxisConstraint::X)) current.x = v.x;
                if (HasAxis(axisConstraint, AxisConstraint::Y)) current.y = v.y;
                // Decided at compile time, since the line would not compile for a type without z;
                // the same goes for w below.
                if constexpr (K != TweenKind::Vector2) {
                    if (HasAxis(axisConstraint, AxisConstraint::Z)) current.z = v.z;
                }
                if constexpr (K == TweenKind::Vector4) {
                    if (HasAxis(axisConstraint, AxisConstraint::W)) current.w = v.w;
                }
                v = current;
            }
        }
        if constexpr (K == TweenKind::Color) {
            // Takes only the alpha from the tween and leaves red, green and blue as the getter
            // returns them now.
            if (alphaOnly) {
                Color current = getter();
                current.a = v.a;
                v = current;
            }
        }
        if (snapping) v = Ops::Snap(v);
        setter(v);
    }
};

// Text: the end text replaces the start text character by character (code points; rich-text tags whole);
// scrambled, the characters not reached yet show at random.
class StringCore final : public TweenerCore {
public:
    StringCore() : TweenerCore(TweenKind::String) {}

    TweenGetter<std::string> getter;
    TweenSetter<std::string> setter;
    // The text as given; the text actually shown at the end, which may include the start, is
    // m_end.
    std::string endValue;
    std::string scrambleChars;  // ScrambleMode::Custom

    // Counted in visible characters of the longer text, so a speed is in characters per second.
    float Distance() const override { return static_cast<float>(std::max(m_endVisible, m_startChars.size())); }
    void From(bool isRelative) override;
    void Reset() override;

protected:
    void CaptureStart() override;
    void ApplyValue(float progress, int increments, GotoMode mode) override;

private:
    // Has to run before ApplyValue or Distance, which read the members it fills.
    void Prepare(const std::string& start, const std::string& end);

    std::string m_end;
    std::vector<std::size_t> m_endCuts;  // byte length of m_end showing i visible characters (tags kept whole)
    // One less than the number of entries in m_endCuts.
    std::size_t m_endVisible = 0;
    std::vector<std::string> m_startChars;  // visible characters of the start text
};

// Rotations given as Euler angles.
class RotationCore final : public TweenerCore {
public:
    RotationCore() : TweenerCore(TweenKind::Rotation) {}

    TweenGetter<Quaternion> getter;
    TweenSetter<Quaternion> setter;
    Vector3 endValue;

    // The length of the three angle changes taken as a vector, in degrees: 30 about x and 40 about
    // y make 50. Turns beyond 360 count in full.
    float Distance() const override { return m_change.magnitude(); }
    void From(bool isRelative) override;
    void Reset() override;

protected:
    void CaptureStart() override;
    void ApplyValue(float progress, int increments, GotoMode mode) override;

private:
    void Resolve(Vector3 startEuler, Vector3 endEuler, bool endIsOffset);

    // Read by the two add modes when applying; the other modes build on m_startEuler.
    Quaternion m_start;
    Vector3 m_startEuler;
    // Degrees added over one loop, already shortened where the mode asks for it.
    Vector3 m_change;
};

// Rotations given as a quaternion: spherical interpolation.
class QuaternionCore final : public TweenerCore {
public:
    QuaternionCore() : TweenerCore(TweenKind::Quaternion) {}

    TweenGetter<Quaternion> getter;
    TweenSetter<Quaternion> setter;
    Quaternion endValue;

    float Distance() const override { return Quaternion::Angle(m_start, m_end); }
    void From(bool isRelative) override;
    void Reset() override;

protected:
    void CaptureStart() override;
    void ApplyValue(float progress, int increments, GotoMode mode) override;

private:
    // Both ends are resolved, so a step needs nothing but these two and the progress.
    Quaternion m_start;
    Quaternion m_end;
};

// Through a list of points, each reached after its own share of the time (also punch and shake).
class Vector3ArrayCore final : public TweenerCore {
public:
    Vector3ArrayCore() : TweenerCore(TweenKind::Vector3Array) {}

    TweenGetter<Vector3> getter;
    TweenSetter<Vector3> setter;
    // Paired by index with durations, so both need the same length: ApplyValue uses one index for
    // the points and for their arrival times.
    std::vector<Vector3> endValues;
    std::vector<float> durations;
    bool offsets = false;  // points are offsets from the start (punch, shake)

    float Distance() const override;
    void Reset() override;

protected:
    void CaptureStart() override;
    void ApplyValue(float progress, int increments, GotoMode mode) override;

private:
    Vector3 m_start;
    // Absolute positions, offsets already added. The start is not among them, so the first leg
    // runs from m_start to entry 0.
    std::vector<Vector3> m_points;
    std::vector<float> m_ends;  // cumulative share of the time at each point's arrival, 0..1
};

// Along a path; optionally turns a transform to look ahead, at a point or at another transform.
class PathCore final : public TweenerCore {
public:
    PathCore() : TweenerCore(TweenKind::Path) {}

    // Decides which field is read for the target: lookAhead, lookAtPosition or lookAtTransform.
    enum class LookAt { None, Ahead, Position, Transform };

    TweenGetter<Vector3> getter;
    TweenSetter<Vector3> setter;
    std::vector<Vector3> waypoints;
    PathType pathType = PathType::Linear;
    PathMode pathMode = PathMode::Full3D;
    int resolution = 10;
    // Also lets the look-ahead point wrap from the end of the path to its start.
    bool closePath = false;
    // Names the axes that keep the getter's value, the reverse of axisConstraint, which names the
    // axes a tween drives.
    AxisConstraint lockPosition = AxisConstraint::None;
    AxisConstraint lockRotation = AxisConstraint::None;
    // Orientation.
    Ref<engine::Transform> orient;  // the transform moved by the path (shortcuts only)
    // Means the path's points are in the parent's space; the rotation is then read and written
    // locally too.
    bool localSpace = false;
    LookAt lookAt = LookAt::None;
    // A share of the path, not a distance: 0.01 looks one hundredth of the whole path ahead.
    float lookAhead = 0.01f;
    Vector3 lookAtPosition;
    Ref<engine::Transform> lookAtTransform;
    // The side of the object, in its own axes, that is turned towards the target.
    Vector3 forwardDirection = Vector3::forward;
    Vector3 up = Vector3::up;

    // Holds no points until CaptureStart has built the path.
    const TweenPath& Path() const { return m_path; }
    float Distance() const override { return m_path.Length(); }
    void Reset() override;

protected:
    void CaptureStart() override;
    void ApplyValue(float progress, int increments, GotoMode mode) override;

private:
    void Orient(Vector3 position, float percentage);

    TweenPath m_path;
    // The waypoint the last step ended at, or -1 before the first; the steps compare against it to
    // find the ones passed.
    int m_lastWaypoint = -1;
};

// Composite shortcuts: startup and apply given as functions.
class FunctionCore final : public TweenerCore {
public:
    FunctionCore() : TweenerCore(TweenKind::Custom) {}

    // Each of the three functions may be left empty: the matching call then does nothing, or gives
    // a distance of 0.
    std::function<void()> capture;
    std::function<void(float progress, int increments)> apply;
    std::function<float()> distance;

    float Distance() const override { return distance ? distance() : 0.0f; }
    void Reset() override {
        TweenerCore::Reset();
        capture = nullptr;
        apply = nullptr;
        distance = nullptr;
    }

protected:
    void CaptureStart() override {
        if (capture) capture();
    }
    void ApplyValue(float progress, int increments, GotoMode) override {
        // Progress is passed on as it comes, not clamped, and handling the increments is left to
        // the function.
        if (apply) apply(progress, increments);
    }
};

}  // namespace engine::detail
