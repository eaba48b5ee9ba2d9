// The tween facades' Lua face. Every handle crosses as engine::Tween (its kind travels with it), so the typed
// forms (SetOptions, SetLookAt, sequence building) take any handle and check its kind; enum numbers are checked
// before they become enums.
#include "client/core/tween/Bindings.h"

#include <lua.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/core/tween/FlyCurve.h"
#include "client/core/tween/TweenAlpha.h"
#include "client/core/tween/TweenCalls.h"
#include "client/core/tween/TweenControls.h"
#include "client/core/tween/TweenOptions.h"
#include "client/core/tween/TweenShortcuts.h"
#include "client/core/tween/TweenShortcutsUI.h"
#include "engine/lua/Class.h"
#include "engine/lua/LuaEnv.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/RectOffset.h"
#include "engine/ui/Bindings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace velko {
namespace {

// A target or id from Lua: a whole number, a text, an engine object, or nil (none).
struct TweenIdArg {
    // Wraps the id so that it can have its own Lua conversion; LuaParam<TweenId> unwraps it before
    // the facade is called.
    engine::TweenId id;
};

}  // namespace
}  // namespace velko

// The velko namespace is closed above because a specialisation must stand in a namespace that
// encloses its template. It also has to come before the first binding that uses TweenIdArg, or the
// general template would already have been instantiated.
template <>
struct engine::lua::detail::IsSpecialClass<velko::TweenIdArg> : std::true_type {};

template <>
struct engine::lua::Convert<velko::TweenIdArg> {
    // Ids travel from Lua to C++; in the other direction there is no Lua form, so the result is
    // nil.
    static void Push(lua_State* L, const velko::TweenIdArg&) { lua_pushnil(L); }
    // Chooses the id's form from the Lua type of the value, without turning one into the other: 7
    // becomes an integer id and "7" a text id, so the two do not come from the same branch. Nil
    // and a missing argument both give a default TweenId.
    static velko::TweenIdArg Get(lua_State* L, int i) {
        switch (lua_type(L, i)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TNUMBER: return {engine::TweenId(Convert<std::int64_t>::Get(L, i))};
        case LUA_TSTRING: return {engine::TweenId(Convert<std::string>::Get(L, i))};
        default: {
            // Whatever is not nil, a number or a string has to convert to an engine object.
            engine::Object* o = Convert<engine::Object*>::Get(L, i);
            // A null result is reported as an argument error, so a call aimed at a destroyed
            // target fails instead of going on with an id made from a null pointer.
            if (!o) throw ArgError(i, "object destroyed");
            return {engine::TweenId(o)};
        }
        }
    }
    // Rates how well a value fits an id and has to accept the same Lua types as Get. This matters
    // for names with several forms, such as TweenCalls.Restart, where the second argument is a
    // bool in one form and another id in the other.
    static int Match(lua_State* L, int i) {
        switch (lua_type(L, i)) {
        case LUA_TNONE:
        // Nil rates below an exact fit, although Get accepts it as no id.
        case LUA_TNIL: return kConvertible;
        case LUA_TNUMBER: return Convert<std::int64_t>::Match(L, i);
        case LUA_TSTRING: return kExact;
        default: return Convert<engine::Object*>::Match(L, i);
        }
    }
};

namespace velko {
namespace {

using engine::Tween;
using engine::TweenKind;

// The upper bound is inclusive: with max 2 the values 0, 1 and 2 pass and 3 throws "unknown loop
// type: 3". A newly added enumerator above the bound stays refused until the bound given to the
// macro below is raised.
int CheckedEnum(int value, int max, const char* what) {
    if (value < 0 || value > max)
        throw std::invalid_argument(std::string("unknown ") + what + ": " + std::to_string(value));
    return value;
}

// Compares the kind stored in the handle before building the typed handle H from it. The text in
// what carries its own article, as in "the tween is not a sequence".
template <class H>
H Typed(const Tween& t, TweenKind kind, const char* what) {
    if (t.GetKind() != kind) throw std::invalid_argument(std::string("the tween is not ") + what);
    return H(t);
}

// How a facade parameter crosses: as itself, or (handles, enums, ids) as a Lua-side form converted here.
template <class T>
struct LuaParam {
    using Type = T;
    // T has already lost its const and reference, so a facade parameter of type const std::string&
    // arrives here as a std::string value and is handed on by value.
    static T From(T v) { return v; }
};
template <>
struct LuaParam<engine::TweenHandle> {
    using Type = Tween;
    // Takes a handle of whatever kind, since the base handle type asks for none in particular.
    static engine::TweenHandle From(const Tween& t) { return t; }
};
template <>
struct LuaParam<Tween> {
    using Type = Tween;
    static Tween From(Tween t) { return t; }
};
template <TweenKind K>
struct LuaParam<engine::TweenerOf<K>> {
    using Type = Tween;
    // The kind is known at run time alone, because Lua sees one handle class for all tweens. With
    // K = Path, a handle of kind Vector3 throws here and never reaches the facade.
    static engine::TweenerOf<K> From(const Tween& t) {
        if (t.GetKind() != K) throw std::invalid_argument("the tween is not of the kind this form takes");
        return engine::TweenerOf<K>(t);
    }
};
template <>
struct LuaParam<engine::Sequence> {
    using Type = Tween;
    static engine::Sequence From(const Tween& t) {
        // Guards facade parameters of type Sequence: a single tween passed in that place throws
        // "the tween is not a sequence".
        return Typed<engine::Sequence>(t, TweenKind::Sequence, "a sequence");
    }
};
template <>
struct LuaParam<engine::TweenId> {
    using Type = TweenIdArg;
    // The wrapper was taken by value, so its id can be moved out without a copy.
    static engine::TweenId From(TweenIdArg a) { return std::move(a.id); }
};
template <>
struct LuaParam<engine::Ease> {
    using Type = int;
    // Eases are mapped by the engine's own number table and not by the range check used for the
    // enums below.
    static engine::Ease From(int n) { return engine::Eases::FromNumber(n); }
};
// Makes the LuaParam of an enum whose valid numbers run from 0 to MAX without gaps. Lua passes a
// plain number, and WHAT names the enum in the error text.
#define VELKO_ENUM_PARAM(E, MAX, WHAT)                                                             \
    template <>                                                                                    \
    struct LuaParam<E> {                                                                           \
        using Type = int;                                                                          \
        static E From(int n) { return static_cast<E>(CheckedEnum(n, MAX, WHAT)); }                 \
    };
VELKO_ENUM_PARAM(engine::LoopType, 2, "loop type")
VELKO_ENUM_PARAM(engine::UpdateType, 2, "update type")
VELKO_ENUM_PARAM(engine::RotateMode, 3, "rotate mode")
VELKO_ENUM_PARAM(engine::ScrambleMode, 5, "scramble mode")
VELKO_ENUM_PARAM(engine::PathType, 1, "path type")
VELKO_ENUM_PARAM(engine::PathMode, 3, "path mode")
#undef VELKO_ENUM_PARAM
template <>
struct LuaParam<engine::AxisConstraint> {
    using Type = int;
    static engine::AxisConstraint From(int n) {
        // The constraint is a set of bits, so a range check would not do. 30 is 2 + 4 + 8 + 16:
        // the values 0, 2 and 6 (2 + 4) pass, while 1 and 32 have a bit outside the mask and
        // throw.
        if (n < 0 || (n & ~30) != 0) throw std::invalid_argument("unknown axis constraint: " + std::to_string(n));
        return static_cast<engine::AxisConstraint>(n);
    }
};

// Strips const and references first, so that one specialisation serves both TweenId and const
// TweenId&.
template <class T>
using LuaParamOf = LuaParam<std::remove_cvref_t<T>>;

// Results: handles cross as engine::Tween.
template <class R>
auto Out(R&& r) {
    // Typed handles such as a Vector3Tweener or a Sequence are turned into a plain Tween, so
    // scripts deal with a single handle class. The kind stays inside the handle, which is what
    // allows LuaParam to check it when the handle comes back.
    if constexpr (std::is_base_of_v<engine::TweenHandle, std::remove_cvref_t<R>>) {
        return Tween(r);
    } else {
        // The auto return type drops references, so a result of another type leaves as a value.
        return std::forward<R>(r);
    }
}

// The facade function f with its parameters and result in their Lua-side forms.
template <class R, class... A>
auto Wrap(R (*f)(A...)) {
    // Builds a callable whose parameter list is the Lua-side form of the facade's own. A facade
    // taking (Tween, int, LoopType) becomes one taking (Tween, int, int), with the last number
    // checked on the way in. The lambda captures nothing but the function pointer, so it is cheap
    // to copy, which Option and RegisterControls rely on when they register it twice.
    return [f](typename LuaParamOf<A>::Type... a) {
        // A void call cannot be passed to Out as an argument, so it needs its own branch.
        if constexpr (std::is_void_v<R>) {
            f(LuaParamOf<A>::From(std::move(a))...);
        } else {
            // The converted values are temporaries that live until the call has finished, so
            // facades may take them by const reference. They must not keep such a reference
            // afterwards. The order in which the arguments are converted is unspecified, so with
            // two bad values either error may be the one thrown.
            return Out(f(LuaParamOf<A>::From(std::move(a))...));
        }
    };
}
// One overload of an overloaded facade function.
template <class Sig>
auto Pick(Sig* f) {
    // The signature is written out by the caller, and taking the address of an overloaded function
    // against it selects the overload. The return type is part of the match, so a changed facade
    // signature shows up as a compile error at the registration.
    return Wrap(f);
}

namespace lua = engine::lua;
using lua::Defaults;

// Keeps the name another folder may have given the same signature.
template <class Sig>
void RegisterDelegate(engine::LuaEnv& env, const std::string& name) {
    if (!lua::Delegate<Sig>::IsRegistered(env.State())) lua::Delegate<Sig>::Register(env, name);
}

// Registers the getter and setter types for one value type. For float these are float() as
// "TweenGetter<float>" and void(float) as "TweenSetter<float>".
template <class T>
void RegisterValueDelegates(engine::LuaEnv& env, const std::string& name) {
    RegisterDelegate<T()>(env, "TweenGetter<" + name + ">");
    RegisterDelegate<void(T)>(env, "TweenSetter<" + name + ">");
}

// Registers the calls that are not tied to a handle. Where a name appears twice, the entries are
// overloads told apart by their arguments. Defaults fill the last parameters from the right:
// Restart(id) runs as (id, true, -1). They are written in the Lua-side form, which is why the axis
// default of ToAxis is cast to int.
void RegisterCalls(engine::LuaEnv& env) {
    using C = TweenCalls;
    using namespace engine;
    // Shake's number form has a default for its strength and the Vector3 form has none.
    // Shake(getter, setter, 0.5) therefore fits the first form alone and runs with 3, 10, 90,
    // true, true.
    lua::Class<C>(env, "velko.TweenCalls")
        .Static("Clear", Wrap(&C::Clear), Defaults(false))
        .Static("ClearCachedTweens", Wrap(&C::ClearCachedTweens))
        .Static("CompleteAll", Wrap(&C::CompleteAll), Defaults(false))
        .Static("Kill", Wrap(&C::Kill), Defaults(false))
        .Static("KillAll", Wrap(&C::KillAll), Defaults(false))
        .Static("Pause", Wrap(&C::Pause))
        .Static("PauseAll", Wrap(&C::PauseAll))
        .Static("PlayAll", Wrap(&C::PlayAll))
        .Static("Restart", Pick<int(const TweenId&, bool, float)>(&C::Restart), Defaults(true, -1.0f))
        .Static("Restart", Pick<int(const TweenId&, const TweenId&, bool, float)>(&C::Restart),
                Defaults(true, -1.0f))
        .Static("RestartAll", Wrap(&C::RestartAll), Defaults(true))
        .Static("SetTweensCapacity", Wrap(&C::SetTweensCapacity))
        .Static("To", Wrap(&C::To))
        .Static("ToFloatValue2", Wrap(&C::ToFloatValue2))
        .Static("ToFloatValue", Wrap(&C::ToFloatValue))
        .Static("ToDoubleValue", Wrap(&C::ToDoubleValue))
        .Static("ToIntValue", Wrap(&C::ToIntValue))
        .Static("ToLongValue", Wrap(&C::ToLongValue))
        .Static("ToUintValue", Wrap(&C::ToUintValue))
        .Static("ToUlongValue", Wrap(&C::ToUlongValue))
        .Static("ToStringValue", Wrap(&C::ToStringValue))
        .Static("ToColorValue", Wrap(&C::ToColorValue))
        .Static("ToQuaternionValue",
                Pick<RotationTweener(TweenGetter<Quaternion>, TweenSetter<Quaternion>, Vector3, float)>(
                    &C::ToQuaternionValue))
        .Static("ToQuaternionValue",
                Pick<QuaternionTweener(TweenGetter<Quaternion>, TweenSetter<Quaternion>, Quaternion, float)>(
                    &C::ToQuaternionValue))
        .Static("ToRectValue", Wrap(&C::ToRectValue))
        .Static("ToRectOffsetValue", Wrap(&C::ToRectOffsetValue))
        .Static("ToVector2Value", Wrap(&C::ToVector2Value))
        .Static("ToVector3Value", Wrap(&C::ToVector3Value))
        .Static("ToVector4Value", Wrap(&C::ToVector4Value))
        .Static("ToAlpha", Wrap(&C::ToAlpha))
        .Static("ToArray", Wrap(&C::ToArray))
        .Static("ToAxis", Wrap(&C::ToAxis), Defaults(static_cast<int>(AxisConstraint::X)))
        .Static("Punch", Wrap(&C::Punch), Defaults(10, 1.0f))
        .Static("Shake",
                Pick<Vector3ArrayTweener(TweenGetter<Vector3>, TweenSetter<Vector3>, float, float, int, float, bool,
                                         bool)>(&C::Shake),
                Defaults(3.0f, 10, 90.0f, true, true))
        .Static("Shake",
                Pick<Vector3ArrayTweener(TweenGetter<Vector3>, TweenSetter<Vector3>, float, Vector3, int, float,
                                         bool)>(&C::Shake),
                Defaults(10, 90.0f, true))
        .Static("NewSequence", Wrap(&C::NewSequence));
}

// The signature shared by the world and local path shortcuts, so that Pick can name it for a
// Transform and a Rigidbody without repeating the list.
template <class Target>
using PathOn = engine::PathTweener(Target*, std::vector<engine::Vector3>, float, engine::PathType, engine::PathMode,
                                   int);

// Covers the last three parameters of PathOn, so a script may stop after the duration. The two
// enums are given as ints because that is their Lua-side form.
auto PathDefaults() {
    return Defaults(static_cast<int>(engine::PathType::Linear), static_cast<int>(engine::PathMode::Full3D), 10);
}

// Registers the shortcuts under one Lua class, including the UI ones from TweenShortcutsUI, so
// DOColor takes a material, a light, a camera or a graphic under the same name. A new overload
// must differ from the ones beside it in argument count or type. Material forms with a property
// name take it before the duration: three arguments without it, four with it.
void RegisterShortcuts(engine::LuaEnv& env) {
    using S = TweenShortcuts;
    using U = TweenShortcutsUI;
    using namespace engine;
    // The default for RotateMode has to be an int, since LuaParam takes that enum as a number.
    const int fast = static_cast<int>(RotateMode::Fast);
    // Held in a variable because the registration goes on over three chains. Defaults may differ
    // between targets of one shortcut: DOShakePosition with just a duration uses strength 1 on a
    // Transform, with two flags after the angle, but strength 3 on a Camera, which has one flag.
    lua::Class<S> c(env, "velko.TweenShortcuts");
    // Each position and rotation shortcut has a rigid-body form beside the transform one.
    c.Static("DOMove", Pick<Vector3Tweener(Transform*, Vector3, float, bool)>(&S::DOMove), Defaults(false))
        .Static("DOMove", Pick<Vector3Tweener(Rigidbody*, Vector3, float, bool)>(&S::DOMove), Defaults(false))
        .Static("DOMoveX", Pick<Vector3Tweener(Transform*, float, float, bool)>(&S::DOMoveX), Defaults(false))
        .Static("DOMoveX", Pick<Vector3Tweener(Rigidbody*, float, float, bool)>(&S::DOMoveX), Defaults(false))
        .Static("DOMoveY", Pick<Vector3Tweener(Transform*, float, float, bool)>(&S::DOMoveY), Defaults(false))
        .Static("DOMoveY", Pick<Vector3Tweener(Rigidbody*, float, float, bool)>(&S::DOMoveY), Defaults(false))
        .Static("DOMoveZ", Pick<Vector3Tweener(Transform*, float, float, bool)>(&S::DOMoveZ), Defaults(false))
        .Static("DOMoveZ", Pick<Vector3Tweener(Rigidbody*, float, float, bool)>(&S::DOMoveZ), Defaults(false))
        .Static("DOLocalMove", Wrap(&S::DOLocalMove), Defaults(false))
        .Static("DOLocalMoveX", Wrap(&S::DOLocalMoveX), Defaults(false))
        .Static("DOLocalMoveY", Wrap(&S::DOLocalMoveY), Defaults(false))
        .Static("DOLocalMoveZ", Wrap(&S::DOLocalMoveZ), Defaults(false))
        .Static("DOJump", Pick<Sequence(Transform*, Vector3, float, int, float, bool)>(&S::DOJump), Defaults(false))
        .Static("DOJump", Pick<Sequence(Rigidbody*, Vector3, float, int, float, bool)>(&S::DOJump), Defaults(false))
        .Static("DOLocalJump", Wrap(&S::DOLocalJump), Defaults(false))
        .Static("DOPath", Pick<PathOn<Transform>>(&S::DOPath), PathDefaults())
        .Static("DOPath", Pick<PathOn<Rigidbody>>(&S::DOPath), PathDefaults())
        .Static("DOLocalPath", Pick<PathOn<Transform>>(&S::DOLocalPath), PathDefaults())
        .Static("DOLocalPath", Pick<PathOn<Rigidbody>>(&S::DOLocalPath), PathDefaults())
        .Static("DORotate", Pick<RotationTweener(Transform*, Vector3, float, RotateMode)>(&S::DORotate), Defaults(fast))
        .Static("DORotate", Pick<RotationTweener(Rigidbody*, Vector3, float, RotateMode)>(&S::DORotate), Defaults(fast))
        .Static("DOLocalRotate", Wrap(&S::DOLocalRotate), Defaults(fast))
        .Static("DORotateQuaternion", Wrap(&S::DORotateQuaternion))
        .Static("DOLocalRotateQuaternion", Wrap(&S::DOLocalRotateQuaternion))
        .Static("DOLookAt", Pick<Tweener(Transform*, Vector3, float, AxisConstraint, Vector3)>(&S::DOLookAt),
                Defaults(static_cast<int>(AxisConstraint::None), Vector3::up))
        .Static("DOLookAt", Pick<Tweener(Rigidbody*, Vector3, float, AxisConstraint, Vector3)>(&S::DOLookAt),
                Defaults(static_cast<int>(AxisConstraint::None), Vector3::up))
        .Static("DOScale", Pick<Vector3Tweener(Transform*, float, float)>(&S::DOScale))
        .Static("DOScale", Pick<Vector3Tweener(Transform*, Vector3, float)>(&S::DOScale))
        .Static("DOScaleX", Wrap(&S::DOScaleX))
        .Static("DOScaleY", Wrap(&S::DOScaleY))
        .Static("DOScaleZ", Wrap(&S::DOScaleZ))
        .Static("DOPunchPosition", Wrap(&S::DOPunchPosition), Defaults(10, 1.0f, false))
        .Static("DOPunchRotation", Wrap(&S::DOPunchRotation), Defaults(10, 1.0f))
        .Static("DOPunchScale", Wrap(&S::DOPunchScale), Defaults(10, 1.0f))
        .Static("DOShakePosition",
                Pick<Vector3ArrayTweener(Transform*, float, float, int, float, bool, bool)>(&S::DOShakePosition),
                Defaults(1.0f, 10, 90.0f, false, true))
        .Static("DOShakePosition",
                Pick<Vector3ArrayTweener(Transform*, float, Vector3, int, float, bool, bool)>(&S::DOShakePosition),
                Defaults(10, 90.0f, false, true))
        .Static("DOShakePosition",
                Pick<Vector3ArrayTweener(Camera*, float, float, int, float, bool)>(&S::DOShakePosition),
                Defaults(3.0f, 10, 90.0f, true))
        .Static("DOShakePosition",
                Pick<Vector3ArrayTweener(Camera*, float, Vector3, int, float, bool)>(&S::DOShakePosition),
                Defaults(10, 90.0f, true))
        .Static("DOShakeRotation",
                Pick<Vector3ArrayTweener(Transform*, float, float, int, float, bool)>(&S::DOShakeRotation),
                Defaults(90.0f, 10, 90.0f, true))
        .Static("DOShakeRotation",
                Pick<Vector3ArrayTweener(Transform*, float, Vector3, int, float, bool)>(&S::DOShakeRotation),
                Defaults(10, 90.0f, true))
        .Static("DOShakeScale", Wrap(&S::DOShakeScale), Defaults(1.0f, 10, 90.0f, true))
        .Static("DOBlendableMoveBy", Wrap(&S::DOBlendableMoveBy), Defaults(false))
        .Static("DOBlendableLocalMoveBy", Wrap(&S::DOBlendableLocalMoveBy), Defaults(false))
        .Static("DOBlendableRotateBy", Wrap(&S::DOBlendableRotateBy), Defaults(fast))
        .Static("DOBlendableLocalRotateBy", Wrap(&S::DOBlendableLocalRotateBy), Defaults(fast))
        .Static("DOBlendableScaleBy", Wrap(&S::DOBlendableScaleBy))
        .Static("DOAspect", Wrap(&S::DOAspect))
        .Static("DOFarClipPlane", Wrap(&S::DOFarClipPlane))
        .Static("DOFieldOfView", Wrap(&S::DOFieldOfView))
        .Static("DONearClipPlane", Wrap(&S::DONearClipPlane))
        .Static("DOOrthoSize", Wrap(&S::DOOrthoSize))
        .Static("DOPixelRect", Wrap(&S::DOPixelRect))
        .Static("DORect", Wrap(&S::DORect))
        .Static("DOIntensity", Wrap(&S::DOIntensity))
        .Static("DOShadowStrength", Wrap(&S::DOShadowStrength))
        .Static("DOFloat", Wrap(&S::DOFloat))
        .Static("DOOffset", Pick<Vector2Tweener(Material*, Vector2, float)>(&S::DOOffset))
        .Static("DOOffset", Pick<Vector2Tweener(Material*, Vector2, const std::string&, float)>(&S::DOOffset))
        .Static("DOTiling", Pick<Vector2Tweener(Material*, Vector2, float)>(&S::DOTiling))
        .Static("DOTiling", Pick<Vector2Tweener(Material*, Vector2, const std::string&, float)>(&S::DOTiling))
        .Static("DOVector", Wrap(&S::DOVector))
        .Static("DOBlendableColor", Pick<Tweener(Light*, Color, float)>(&S::DOBlendableColor))
        .Static("DOBlendableColor", Pick<Tweener(Material*, Color, float)>(&S::DOBlendableColor))
        .Static("DOBlendableColor", Pick<Tweener(Material*, Color, const std::string&, float)>(&S::DOBlendableColor))
        .Static("DOResize", Wrap(&S::DOResize))
        .Static("DOTime", Wrap(&S::DOTime))
        .Static("DOPitch", Wrap(&S::DOPitch))
        .Static("DOTimeScale", Wrap(&S::DOTimeScale));
    // Colour and alpha: materials, lights, cameras, then the UI graphics.
    c.Static("DOColor", Pick<ColorTweener(Material*, Color, float)>(&S::DOColor))
        .Static("DOColor", Pick<ColorTweener(Material*, Color, const std::string&, float)>(&S::DOColor))
        .Static("DOColor", Pick<ColorTweener(Light*, Color, float)>(&S::DOColor))
        .Static("DOColor", Pick<ColorTweener(Camera*, Color, float)>(&S::DOColor))
        .Static("DOColor", Wrap(&U::DOColor))
        .Static("DOFade", Pick<ColorTweener(Material*, float, float)>(&S::DOFade))
        .Static("DOFade", Pick<ColorTweener(Material*, float, const std::string&, float)>(&S::DOFade))
        .Static("DOFade", Wrap(&U::DOFade))
        .Static("DOTextColor", Wrap(&U::DOTextColor))
        .Static("DoImgColor", Wrap(&U::DoImgColor))
        .Static("DOFillAmount", Wrap(&U::DOFillAmount));
    // Controls by target: components and materials.
    c.Static("DOComplete", Pick<int(Component*, bool)>(&S::DOComplete), Defaults(false))
        .Static("DOComplete", Pick<int(Material*, bool)>(&S::DOComplete), Defaults(false))
        .Static("DOKill", Pick<int(Component*, bool)>(&S::DOKill), Defaults(false))
        .Static("DOKill", Pick<int(Material*, bool)>(&S::DOKill), Defaults(false))
        .Static("DOFlip", Pick<int(Component*)>(&S::DOFlip))
        .Static("DOFlip", Pick<int(Material*)>(&S::DOFlip))
        .Static("DOGoto", Pick<int(Component*, float, bool)>(&S::DOGoto), Defaults(false))
        .Static("DOGoto", Pick<int(Material*, float, bool)>(&S::DOGoto), Defaults(false))
        .Static("DOPause", Pick<int(Component*)>(&S::DOPause))
        .Static("DOPause", Pick<int(Material*)>(&S::DOPause))
        .Static("DOPlay", Pick<int(Component*)>(&S::DOPlay))
        .Static("DOPlay", Pick<int(Material*)>(&S::DOPlay))
        .Static("DOPlayBackwards", Pick<int(Component*)>(&S::DOPlayBackwards))
        .Static("DOPlayBackwards", Pick<int(Material*)>(&S::DOPlayBackwards))
        .Static("DOPlayForward", Pick<int(Component*)>(&S::DOPlayForward))
        .Static("DOPlayForward", Pick<int(Material*)>(&S::DOPlayForward))
        .Static("DORestart", Pick<int(Component*, bool)>(&S::DORestart), Defaults(true))
        .Static("DORestart", Pick<int(Material*, bool)>(&S::DORestart), Defaults(true))
        .Static("DORewind", Pick<int(Component*, bool)>(&S::DORewind), Defaults(true))
        .Static("DORewind", Pick<int(Material*, bool)>(&S::DORewind), Defaults(true))
        .Static("DOSmoothRewind", Pick<int(Component*)>(&S::DOSmoothRewind))
        .Static("DOSmoothRewind", Pick<int(Material*)>(&S::DOSmoothRewind))
        .Static("DOTogglePause", Pick<int(Component*)>(&S::DOTogglePause))
        .Static("DOTogglePause", Pick<int(Material*)>(&S::DOTogglePause));
}

// Asks the delegate layer whether the std::function wraps a Lua function and throws if so; a
// native function passes. The check is made on the converted value because the conversion itself
// succeeds once the delegate type is registered.
template <class Sig>
void RefuseLuaFunction(const std::function<Sig>& f, const char* what) {
    if (lua::Delegate<Sig>::LuaFunctionOf(f))
        throw std::invalid_argument(std::string(what) + " is native only: a Lua function cannot serve");
}

// SetOptions: one Lua entry per argument shape, dispatched on the handle's kind.
template <TweenKind K>
using Of = engine::TweenerOf<K>;

// Serves SetOptions(flag) for all kinds that have a single-flag form. Each case rebuilds the typed
// handle for the kind it has just matched, so the facade overload is chosen by kind. What the flag
// means is up to that overload. Kinds without a case, such as a sequence, throw.
Tween SetFlagOptions(const Tween& t, bool flag) {
    using O = TweenOptions;
    switch (t.GetKind()) {
    case TweenKind::Float: return O::SetOptions(Of<TweenKind::Float>(t), flag);
    case TweenKind::Vector2: return O::SetOptions(Of<TweenKind::Vector2>(t), flag);
    case TweenKind::Vector3: return O::SetOptions(Of<TweenKind::Vector3>(t), flag);
    case TweenKind::Vector4: return O::SetOptions(Of<TweenKind::Vector4>(t), flag);
    case TweenKind::Rotation: return O::SetOptions(Of<TweenKind::Rotation>(t), flag);
    case TweenKind::Color: return O::SetOptions(Of<TweenKind::Color>(t), flag);
    case TweenKind::Rect: return O::SetOptions(Of<TweenKind::Rect>(t), flag);
    case TweenKind::String: return O::SetOptions(Of<TweenKind::String>(t), flag);
    case TweenKind::Vector3Array: return O::SetOptions(Of<TweenKind::Vector3Array>(t), flag);
    case TweenKind::Path: return O::SetOptions(Of<TweenKind::Path>(t), flag);
    default: throw std::invalid_argument("SetOptions(flag) does not apply to this kind of tween");
    }
}

// (bool, axis, axis) for paths; (bool, scramble, chars) for texts.
Tween SetFlagAndMoreOptions(const Tween& t, bool flag, int second, std::string chars, engine::AxisConstraint third) {
    using O = TweenOptions;
    // The second value is still a plain int here because its meaning depends on the kind. The
    // number 2 is an axis bit for a path, but a scramble mode for a text.
    if (t.GetKind() == TweenKind::Path) {
        // A non-empty text shows that the caller used the form for text tweens, so it is refused
        // and not silently dropped.
        if (!chars.empty()) throw std::invalid_argument("a path tween takes axis constraints, not characters");
        return O::SetOptions(Of<TweenKind::Path>(t), flag, LuaParam<engine::AxisConstraint>::From(second), third);
    }
    // The third value has no place in the text form and is not passed on.
    if (t.GetKind() == TweenKind::String)
        return O::SetOptions(Of<TweenKind::String>(t), flag, LuaParam<engine::ScrambleMode>::From(second),
                             std::move(chars));
    throw std::invalid_argument("SetOptions(flag, ...) with more values takes a path or text tween");
}

// Handles SetOptions(axis, ...), where the optional value after the axis is a second axis number
// for a path and a snapping flag for the vector kinds. SetOptions(2, 4) on a path gives axis 2 and
// lock 4; SetOptions(2, true) on a Vector3 tween gives axis 2 with snapping.
Tween SetAxisOptions(const Tween& t, engine::AxisConstraint axis, const lua::Args& rest) {
    using O = TweenOptions;
    if (rest.Count() > 1) throw std::invalid_argument("SetOptions(axis, ...) takes at most two more values");
    // Paths are dealt with first, because reading the extra value as a bool would be wrong for
    // them.
    if (t.GetKind() == TweenKind::Path) {
        // LUA_TNONE is -1 and LUA_TNIL is 0, so the comparison covers both a missing value and an
        // explicit nil. The count is tested first so that an empty list is not indexed. The result
        // is 0, no locked axis.
        const int lock = rest.Count() == 0 || rest.Type(0) <= LUA_TNIL ? 0 : rest.Get<int>(0);
        return O::SetOptions(Of<TweenKind::Path>(t), axis, LuaParam<engine::AxisConstraint>::From(lock));
    }
    // The same test as for the lock, with no snapping as the outcome for a missing or nil value.
    const bool snapping = rest.Count() == 0 || rest.Type(0) <= LUA_TNIL ? false : rest.Get<bool>(0);
    switch (t.GetKind()) {
    case TweenKind::Vector2: return O::SetOptions(Of<TweenKind::Vector2>(t), axis, snapping);
    case TweenKind::Vector3: return O::SetOptions(Of<TweenKind::Vector3>(t), axis, snapping);
    case TweenKind::Vector4: return O::SetOptions(Of<TweenKind::Vector4>(t), axis, snapping);
    case TweenKind::Vector3Array: return O::SetOptions(Of<TweenKind::Vector3Array>(t), axis, snapping);
    default: throw std::invalid_argument("SetOptions(axis) does not apply to this kind of tween");
    }
}

// Registers the settings on the facade class and, for chaining, as methods of the handle.
template <class F, class... D>
void Option(lua::Class<TweenOptions>& facade, lua::Class<Tween>& handle, const char* name, F fn,
            lua::DefaultArgs<D...> defaults = {}) {
    // The facade entry gets copies and the method below gets the originals by move, so this order
    // matters. The same function serves both forms: TweenOptions.SetDelay(t, 1) and t:SetDelay(1),
    // where the handle fills the first parameter. A function registered here must therefore take
    // the tween first.
    facade.Static(name, fn, defaults);
    handle.Method(name, std::move(fn), std::move(defaults));
}

// Fills the facade class and the handle class side by side through Option. Overloads with fewer
// arguments are registered as separate entries where C++ has them, so SetAutoKill(t) runs the C++
// form without a flag and the value it implies is decided there.
void RegisterOptions(engine::LuaEnv& env) {
    using O = TweenOptions;
    using namespace engine;
    lua::Class<O> f(env, "velko.TweenOptions");
    // Opened without a name, unlike the facade: the settings are added as methods of the handle
    // class, so that calls can be chained.
    lua::Class<Tween> h(env);
    // These eight settings share one signature, so they fit in a list. The pointer type written in
    // the pair also selects the right overload of each name.
    for (const auto& [name, fn] : std::initializer_list<std::pair<const char*, Tween (*)(Tween, TweenCallback)>>{
             {"OnComplete", &O::OnComplete},
             {"OnKill", &O::OnKill},
             {"OnPause", &O::OnPause},
             {"OnPlay", &O::OnPlay},
             {"OnRewind", &O::OnRewind},
             {"OnStart", &O::OnStart},
             {"OnStepComplete", &O::OnStepComplete},
             {"OnUpdate", &O::OnUpdate}})
        Option(f, h, name, Wrap(fn));
    // Native only: scripts cannot hand in waypoint callbacks or ease functions (a Lua function is refused even
    // where another folder registers the delegate type).
    Option(f, h, "OnWaypointChange", [](Tween t, TweenCallbackInt action) {
        // The check has to come before the action is moved into the facade. It is also the reason
        // for a handwritten lambda here in place of Wrap.
        RefuseLuaFunction<void(int)>(action, "OnWaypointChange");
        return O::OnWaypointChange(t, std::move(action));
    });
    Option(f, h, "SetAs", Pick<Tween(Tween, Tween)>(&O::SetAs));
    Option(f, h, "SetAs", Pick<Tween(Tween, const TweenParams&)>(&O::SetAs));
    Option(f, h, "SetAutoKill", Pick<Tween(Tween)>(&O::SetAutoKill));
    Option(f, h, "SetAutoKill", Pick<Tween(Tween, bool)>(&O::SetAutoKill));
    Option(f, h, "SetDelay", Wrap(&O::SetDelay));
    // The SetEase entries differ in what follows the tween: an ease number with up to two floats,
    // a curve, or a native function.
    Option(f, h, "SetEase", Pick<Tween(Tween, Ease)>(&O::SetEase));
    Option(f, h, "SetEase", Pick<Tween(Tween, Ease, float)>(&O::SetEase));
    Option(f, h, "SetEase", Pick<Tween(Tween, Ease, float, float)>(&O::SetEase));
    Option(f, h, "SetEase", Pick<Tween(Tween, const AnimationCurve&)>(&O::SetEase));
    Option(f, h, "SetEase", [](Tween t, EaseFunction customEase) {
        // The refused signature is written out in full and must stay the same as that of
        // EaseFunction, or the call no longer compiles.
        RefuseLuaFunction<float(float, float, float, float)>(customEase, "a custom ease");
        return O::SetEase(t, std::move(customEase));
    });
    Option(f, h, "SetId", Wrap(&O::SetId));
    // Shared by the three SetLookAt forms, which differ in their first value: a number, a point or
    // a Transform. SetLookAt(0.1) on a path handle runs with forward and up as the last two
    // values.
    const auto lookAtDefaults = Defaults(Vector3::forward, Vector3::up);
    Option(f, h, "SetLookAt", Pick<PathTweener(PathTweener, float, Vector3, Vector3)>(&O::SetLookAt), lookAtDefaults);
    Option(f, h, "SetLookAt", Pick<PathTweener(PathTweener, Vector3, Vector3, Vector3)>(&O::SetLookAt),
           lookAtDefaults);
    Option(f, h, "SetLookAt", Pick<PathTweener(PathTweener, Transform*, Vector3, Vector3)>(&O::SetLookAt),
           lookAtDefaults);
    Option(f, h, "SetLoops", Pick<Tween(Tween, int)>(&O::SetLoops));
    Option(f, h, "SetLoops", Pick<Tween(Tween, int, LoopType)>(&O::SetLoops));
    // The four SetOptions entries are split by argument shape: (true) comes here, (true, 2) and
    // (true, 2, "abc") go to the second, (true, 2, 4) to the third, and a leading number as in (2,
    // true) to the fourth. The kind of the tween is looked at afterwards, inside the helpers.
    Option(f, h, "SetOptions", &SetFlagOptions);
    Option(f, h, "SetOptions",
           [](Tween t, bool flag, int second, std::string chars, int third) {
               // The third value is checked as an axis constraint before the kind is known, so for
               // a text tween as well it has to be a valid one; the default 0 is.
               return SetFlagAndMoreOptions(t, flag, second, std::move(chars),
                                            LuaParam<AxisConstraint>::From(third));
           },
           Defaults(std::string(), 0));
    // Lets a path's second axis value follow the first directly, without an empty text in between.
    // The empty chars passed on keep the path branch from refusing the call.
    Option(f, h, "SetOptions",
           [](Tween t, bool flag, int second, int third) {
               return SetFlagAndMoreOptions(t, flag, second, {}, LuaParam<AxisConstraint>::From(third));
           });
    // The axis is checked first; the remaining values stay raw in rest because their type depends
    // on the tween's kind.
    Option(f, h, "SetOptions", [](Tween t, int axis, lua::Args rest) {
        return SetAxisOptions(t, LuaParam<AxisConstraint>::From(axis), rest);
    });
    Option(f, h, "SetRecyclable", Pick<Tween(Tween)>(&O::SetRecyclable));
    Option(f, h, "SetRecyclable", Pick<Tween(Tween, bool)>(&O::SetRecyclable));
    Option(f, h, "SetRelative", Pick<Tween(Tween)>(&O::SetRelative));
    Option(f, h, "SetRelative", Pick<Tween(Tween, bool)>(&O::SetRelative));
    Option(f, h, "SetSpeedBased", Pick<Tween(Tween)>(&O::SetSpeedBased));
    Option(f, h, "SetSpeedBased", Pick<Tween(Tween, bool)>(&O::SetSpeedBased));
    Option(f, h, "SetTarget", Wrap(&O::SetTarget));
    // A bool and an update type number stand in the same place here, so SetUpdate(true) and
    // SetUpdate(1) are different calls.
    Option(f, h, "SetUpdate", Pick<Tween(Tween, bool)>(&O::SetUpdate));
    Option(f, h, "SetUpdate", Pick<Tween(Tween, UpdateType)>(&O::SetUpdate));
    Option(f, h, "SetUpdate", Pick<Tween(Tween, UpdateType, bool)>(&O::SetUpdate));
    // From here on the facade works on sequences. The methods exist on all handles, since there is
    // one handle class, and the kind check in LuaParam<Sequence> throws for a tween that is not a
    // sequence.
    Option(f, h, "Append", Wrap(&O::Append));
    Option(f, h, "AppendCallback", Wrap(&O::AppendCallback));
    Option(f, h, "AppendInterval", Wrap(&O::AppendInterval));
    Option(f, h, "Insert", Wrap(&O::Insert));
    Option(f, h, "InsertCallback", Wrap(&O::InsertCallback));
    Option(f, h, "Join", Wrap(&O::Join));
    Option(f, h, "Prepend", Wrap(&O::Prepend));
    Option(f, h, "PrependCallback", Wrap(&O::PrependCallback));
    Option(f, h, "PrependInterval", Wrap(&O::PrependInterval));
}

// Registers the controls and queries that act on one handle. As with the options, the names are
// available as TweenControls.Kill(t) and as t:Kill(), and both run the same wrapper with the same
// defaults.
void RegisterControls(engine::LuaEnv& env) {
    using K = TweenControls;
    lua::Class<K> f(env, "velko.TweenControls");
    lua::Class<Tween> h(env);
    // A generic lambda, because each wrapped function and each set of defaults has its own type.
    // The static entry must be made first: the method entry moves both values away.
    auto both = [&](const char* name, auto fn, auto defaults) {
        f.Static(name, fn, defaults);
        h.Method(name, std::move(fn), std::move(defaults));
    };
    // The two forms of Complete are C++ overloads, so the one without a flag is registered on its
    // own instead of being given a default.
    both("Complete", Pick<void(Tween)>(&K::Complete), Defaults());
    both("Complete", Pick<void(Tween, bool)>(&K::Complete), Defaults());
    both("CompletedLoops", Wrap(&K::CompletedLoops), Defaults());
    both("Delay", Wrap(&K::Delay), Defaults());
    both("Duration", Wrap(&K::Duration), Defaults(true));
    both("Elapsed", Wrap(&K::Elapsed), Defaults(true));
    both("ElapsedDirectionalPercentage", Wrap(&K::ElapsedDirectionalPercentage), Defaults());
    both("ElapsedPercentage", Wrap(&K::ElapsedPercentage), Defaults(true));
    both("Flip", Wrap(&K::Flip), Defaults());
    both("ForceInit", Wrap(&K::ForceInit), Defaults());
    // t:Goto(2.5) leaves the last flag false, the same default as for GotoWaypoint and Kill,
    // whereas Duration, Elapsed and Rewind default theirs to true.
    both("Goto", Wrap(&K::Goto), Defaults(false));
    both("GotoWaypoint", Wrap(&K::GotoWaypoint), Defaults(false));
    both("IsActive", Wrap(&K::IsActive), Defaults());
    both("IsBackwards", Wrap(&K::IsBackwards), Defaults());
    both("IsComplete", Wrap(&K::IsComplete), Defaults());
    both("IsInitialized", Wrap(&K::IsInitialized), Defaults());
    both("IsPlaying", Wrap(&K::IsPlaying), Defaults());
    both("Kill", Wrap(&K::Kill), Defaults(false));
    both("Loops", Wrap(&K::Loops), Defaults());
    both("PathGetDrawPoints", Wrap(&K::PathGetDrawPoints), Defaults(10));
    both("PathGetPoint", Wrap(&K::PathGetPoint), Defaults());
    both("PathLength", Wrap(&K::PathLength), Defaults());
    both("Pause", Wrap(&K::Pause), Defaults());
    both("Play", Wrap(&K::Play), Defaults());
    both("PlayBackwards", Wrap(&K::PlayBackwards), Defaults());
    both("PlayForward", Wrap(&K::PlayForward), Defaults());
    // Uses the same defaults as the Restart calls by id in RegisterCalls; keep the two in step, or
    // t:Restart() and TweenCalls.Restart(id) would behave differently.
    both("Restart", Wrap(&K::Restart), Defaults(true, -1.0f));
    both("Rewind", Wrap(&K::Rewind), Defaults(true));
    both("SmoothRewind", Wrap(&K::SmoothRewind), Defaults());
    both("TogglePause", Wrap(&K::TogglePause), Defaults());
    both("WaitForCompletion", Wrap(&K::WaitForCompletion), Defaults());
    both("WaitForElapsedLoops", Wrap(&K::WaitForElapsedLoops), Defaults());
    both("WaitForKill", Wrap(&K::WaitForKill), Defaults());
    both("WaitForPosition", Wrap(&K::WaitForPosition), Defaults());
    both("WaitForRewind", Wrap(&K::WaitForRewind), Defaults());
    both("WaitForStart", Wrap(&K::WaitForStart), Defaults());
}

}  // namespace

// Sets up the whole tween interface on one VM: engine classes first, then the delegate types, then
// the four facades whose functions take those delegates. Running it again on the same VM adds
// nothing to the facades.
void RegisterTweenLua(engine::LuaEnv& env) {
    engine::RegisterEngineLua(env);
    lua_State* L = env.State();
    // State gives null once the VM is closed; the class lookup on the next line needs a live
    // state.
    if (!L) throw std::logic_error("the Lua VM is closed");
    // The presence of this one class stands for the whole set below, so renaming it in
    // RegisterCalls means renaming it here as well.
    if (lua::FindClass(L, "velko.TweenCalls")) return;
    // The names matter just for signatures that nobody has registered yet, as RegisterDelegate
    // leaves an earlier name in place.
    RegisterDelegate<void()>(env, "TweenCallback");
    // A value type that gains a facade taking a getter and setter needs its own line in this list,
    // so that Lua functions can serve as that pair.
    RegisterValueDelegates<float>(env, "float");
    RegisterValueDelegates<double>(env, "double");
    RegisterValueDelegates<int>(env, "int");
    RegisterValueDelegates<std::int64_t>(env, "long");
    RegisterValueDelegates<std::uint32_t>(env, "uint");
    RegisterValueDelegates<std::uint64_t>(env, "ulong");
    RegisterValueDelegates<std::string>(env, "string");
    RegisterValueDelegates<engine::Color>(env, "Color");
    RegisterValueDelegates<engine::Quaternion>(env, "Quaternion");
    RegisterValueDelegates<engine::Rect>(env, "Rect");
    RegisterValueDelegates<engine::RectOffset>(env, "RectOffset");
    RegisterValueDelegates<engine::Vector2>(env, "Vector2");
    RegisterValueDelegates<engine::Vector3>(env, "Vector3");
    RegisterValueDelegates<engine::Vector4>(env, "Vector4");
    RegisterCalls(env);
    RegisterShortcuts(env);
    RegisterOptions(env);
    RegisterControls(env);
}

// Registers the two motion helpers apart from the tween facades. Unlike RegisterTweenLua, it
// neither calls RegisterEngineLua nor looks for an earlier registration.
void RegisterMotionLua(engine::LuaEnv& env) {
    // The component type is made known to the engine before the Lua class that exposes it.
    FlyCurve::RegisterType();
    engine::lua::Class<FlyCurve, engine::Behaviour>(env, "velko.FlyCurve").Static("Begin", &FlyCurve::Begin);
    engine::lua::Class<TweenAlpha>(env, "velko.TweenAlpha")
        .Static("Begin",
                [](engine::Graphic* graphic, std::optional<engine::TweenCallback> completeCallback, float duration,
                   float startAlpha, float endAlpha, int loops, int loopType) {
                    // The number is checked before the cast below, with the same range of 0 to 2
                    // as LuaParam<LoopType>. The exception differs: std::out_of_range here,
                    // std::invalid_argument there.
                    if (loopType < 0 || loopType > 2)
                        throw std::out_of_range("loop type " + std::to_string(loopType) + " is not 0-2");
                    // A nil callback arrives as an empty optional and is passed on as a null
                    // TweenCallback, so scripts can leave out the completion step and still give
                    // the values after it.
                    return TweenAlpha::Begin(graphic, completeCallback.value_or(nullptr), duration, startAlpha,
                                             endAlpha, loops, static_cast<engine::LoopType>(loopType));
                })
        .Static("DOKill", &TweenAlpha::DOKill);
}

}  // namespace velko
