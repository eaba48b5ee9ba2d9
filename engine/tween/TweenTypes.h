#pragma once
// The small value types of the tweening library: loop and update types, options enums, callbacks and ids.
// The numbers of LoopType and UpdateType are a contract with the scripts.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "engine/base/Object.h"

namespace engine {

// Restart 0: every loop runs start to end; Yoyo 1: odd loops run back; Incremental 2: each loop adds the change.
enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };

// Which player phase advances a tween: Normal in the animation phase, Late after LateUpdate, Fixed per fixed step.
enum class UpdateType : int { Normal = 0, Late = 1, Fixed = 2 };

// Axes of a vector a tween may be limited to (flags).
enum class AxisConstraint : int { None = 0, X = 2, Y = 4, Z = 8, W = 16 };
constexpr AxisConstraint operator|(AxisConstraint a, AxisConstraint b) {
    return static_cast<AxisConstraint>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAxis(AxisConstraint set, AxisConstraint axis) {
    return (static_cast<int>(set) & static_cast<int>(axis)) != 0;
}

// Rotation tweens given as Euler angles. Fast: shortest way, never beyond 360 degrees; FastBeyond360: the full
// angle difference; WorldAxisAdd / LocalAxisAdd: the angles are added about the world / local axes.
enum class RotateMode : int { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

// Characters a text tween shows in place of those not reached yet.
enum class ScrambleMode : int { None = 0, All = 1, Uppercase = 2, Lowercase = 3, Numerals = 4, Custom = 5 };

enum class PathType : int { Linear = 0, CatmullRom = 1 };
// How a path tween that looks ahead orients its target: in 3D, from the top (y ignored), from the side (z
// ignored), or not at all.
enum class PathMode : int { Ignore = 0, Full3D = 1, TopDown2D = 2, Sidescroller2D = 3 };

template <class T>
using TweenGetter = std::function<T()>;
template <class T>
using TweenSetter = std::function<void(T)>;
using TweenCallback = std::function<void()>;
using TweenCallbackInt = std::function<void(int)>;

// The value kind of a tween: which options it takes.
enum class TweenKind : std::uint8_t {
    Sequence,
    Float,
    Double,
    Int,
    Long,
    Uint,
    Ulong,
    String,
    Color,
    Quaternion,
    Rotation,
    Rect,
    RectOffset,
    Vector2,
    Vector3,
    Vector4,
    Vector3Array,
    Path,
    Custom,  // composite shortcuts (jumps, blendable and look-at tweens, tween time scale)
    Count
};

// An id or a target to look tweens up by: nothing, a number, a text or an engine object (by identity).
class TweenId {
public:
    TweenId() = default;
    TweenId(int id) : m_value(static_cast<std::int64_t>(id)) {}
    TweenId(std::int64_t id) : m_value(id) {}
    TweenId(std::string id) : m_value(std::move(id)) {}
    TweenId(const char* id) : m_value(std::string(id ? id : "")) {}
    // A null object is no id.
    TweenId(Object* object) {
        if (object) m_value = Ref<Object>(object);
    }
    TweenId(const Ref<Object>& object) {
        if (object.Identity()) m_value = object;
    }

    bool IsNone() const { return std::holds_alternative<std::monostate>(m_value); }
    bool IsNumber() const { return std::holds_alternative<std::int64_t>(m_value); }
    bool IsText() const { return std::holds_alternative<std::string>(m_value); }
    bool IsObject() const { return std::holds_alternative<Ref<Object>>(m_value); }
    std::int64_t Number() const { return IsNumber() ? std::get<std::int64_t>(m_value) : 0; }
    const std::string& Text() const;
    // The object (none when destroyed, or not an object id).
    Object* GetObject() const { return IsObject() ? std::get<Ref<Object>>(m_value).Get() : nullptr; }
    const Ref<Object>* ObjectRef() const { return IsObject() ? &std::get<Ref<Object>>(m_value) : nullptr; }

    // Same kind and value; objects by identity (also once destroyed).
    bool operator==(const TweenId& other) const { return m_value == other.m_value; }

private:
    std::variant<std::monostate, std::int64_t, std::string, Ref<Object>> m_value;
};

inline const std::string& TweenId::Text() const {
    static const std::string empty;
    return IsText() ? std::get<std::string>(m_value) : empty;
}

}  // namespace engine
