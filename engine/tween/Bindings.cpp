/*
 * Describes the tweening value types to a Lua VM through the class builder: one chain per type
 * names its constructors, properties and methods. The types live in the VM under their "engine."
 * names, and those names also serve to tell whether registration has already happened.
 */
#include "engine/tween/Bindings.h"

#include <stdexcept>
#include <string>

#include "engine/lua/Bindings.h"
#include "engine/lua/Class.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/RectOffset.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenWait.h"

namespace engine::tween {

void RegisterLua(LuaEnv& env) {
    using lua::Defaults;
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::tween::RegisterLua: the Lua VM is closed");
    // engine.Tween is the last type registered below, so finding it means the others were
    // registered before it.
    if (lua::FindClass(L, "engine.Tween")) return;
    // The base bindings may already have been registered by another caller, so they are added only
    // when engine.Object is absent.
    if (!lua::FindClass(L, "engine.Object")) lua::RegisterBaseBindings(env);

    lua::Class<RectOffset>(env, "engine.RectOffset", lua::ByValue)
        .Ctor<int, int, int, int>(Defaults(0, 0, 0, 0))
        .Equality()
        .Property("left", &RectOffset::left)
        .Property("right", &RectOffset::right)
        .Property("top", &RectOffset::top)
        .Property("bottom", &RectOffset::bottom)
        .ReadOnly("horizontal", &RectOffset::horizontal)
        .ReadOnly("vertical", &RectOffset::vertical)
        .ToString(&RectOffset::ToString);
    // A curve built without arguments has no keys and evaluates to 0 until AddKey is called. The
    // lambda picks the time and value overload of AddKey, so keys added from Lua have zero
    // tangents.
    lua::Class<AnimationCurve>(env, "engine.AnimationCurve")
        .Ctor<>()
        .Static("Linear", &AnimationCurve::Linear)
        .Static("EaseInOut", &AnimationCurve::EaseInOut)
        .Static("Constant", &AnimationCurve::Constant)
        .Method("Evaluate", &AnimationCurve::Evaluate)
        .Method("AddKey", [](AnimationCurve& c, float time, float value) { return c.AddKey(time, value); });

    // keepWaiting is the inverse of isDone, computed from the same call.
    lua::Class<TweenWait>(env, "engine.TweenWait", lua::ByValue)
        .Method("IsDone", &TweenWait::IsDone)
        .ReadOnly("isDone", &TweenWait::IsDone)
        .ReadOnly("keepWaiting", [](const TweenWait& w) { return !w.IsDone(); });
    lua::Class<Tween>(env, "engine.Tween", lua::ByValue)
        .Equality()
        .ReadOnly("kind", [](const Tween& t) { return static_cast<int>(t.GetKind()); })
        .ReadOnly("isSequence", &Tween::IsSequence)
        .Method("GetKind", [](const Tween& t) { return static_cast<int>(t.GetKind()); })
        .Method("IsSequence", &Tween::IsSequence)
        .ToString([](const Tween& t) {
            // Slot 3 with generation 2 prints as "Tween(3:2)" while active and as "Tween(killed
            // 3:2)" afterwards.
            return std::string(t.IsActive() ? "Tween(" : "Tween(killed ") + std::to_string(t.Slot()) + ":" +
                   std::to_string(t.Generation()) + ")";
        });
}

}  // namespace engine::tween
