/*
 * Publishes the touch and mouse queries to a Lua VM. The enum comes first, then the touch value
 * that carries it, then the class whose GetTouch returns that value. Registration only binds
 * functions; the input state is looked up when a script calls them.
 */
#include "engine/input/Bindings.h"

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/lua/Class.h"

namespace engine::input {

void RegisterLua(LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::input::RegisterLua: the Lua VM is closed");
    // engine.Input is registered last, so finding it means an earlier call got through the two
    // types before it as well.
    if (lua::FindClass(L, "engine.Input")) return;

    lua::Enum<TouchPhase>(env, "engine.TouchPhase",
                          {{"Began", TouchPhase::Began},
                           {"Moved", TouchPhase::Moved},
                           {"Stationary", TouchPhase::Stationary},
                           {"Ended", TouchPhase::Ended},
                           {"Canceled", TouchPhase::Canceled}});
    // Bound by value and read-only: a script gets a snapshot of the touch and cannot change the
    // input state through it.
    lua::Class<Touch>(env, "engine.Touch", lua::ByValue)
        .ReadOnly("fingerId", [](const Touch& t) { return t.fingerId; })
        .ReadOnly("position", [](const Touch& t) { return t.position; })
        .ReadOnly("deltaPosition", [](const Touch& t) { return t.deltaPosition; })
        .ReadOnly("rawPosition", [](const Touch& t) { return t.rawPosition; })
        .ReadOnly("phase", [](const Touch& t) { return t.phase; })
        .ReadOnly("tapCount", [](const Touch& t) { return t.tapCount; });
    // Everything is static, so scripts use the class name without an instance.
    lua::Class<Input>(env, "engine.Input")
        .StaticReadOnly("touchCount", &Input::GetTouchCount)
        .StaticReadOnly("touchSupported", &Input::GetTouchSupported)
        .StaticReadOnly("mousePosition", &Input::GetMousePosition)
        // An index outside 0 .. touchCount - 1 is a Lua error.
        .Static("GetTouch", &Input::GetTouch)
        .Static("GetMouseButton", &Input::GetMouseButton)
        .Static("GetMouseButtonDown", &Input::GetMouseButtonDown)
        .Static("GetMouseButtonUp", &Input::GetMouseButtonUp);
}

}  // namespace engine::input
