#pragma once
// Forwards the engine's three periodic callbacks to the Lua globals "Update" (frame delta, unscaled frame delta),
// "LateUpdate" and "FixedUpdate" (fixed delta). The functions are read once, by OnInit or Restart; a global defined
// later has no effect until the next Restart. A Lua error in a call is logged and the function stays, so it runs
// again on the next tick. Lives on LuaManager's object; never owns the VM. Main thread only.

#include "engine/lua/LuaFunction.h"
#include "engine/scene/Component.h"

namespace engine {
class LuaEnv;
}

namespace velko {

class LuaUpdater final : public engine::Behaviour {
public:
    LuaUpdater();

    void OnInit(engine::LuaEnv* luaEnv);
    // Reads "Update", "LateUpdate" and "FixedUpdate" (a missing one stores nothing, replacing an earlier one).
    void Restart(engine::LuaEnv* luaEnv);
    void OnDispose();

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void RegisterType();

private:
    engine::LuaFunction<void(float, float)> luaUpdate;
    engine::LuaFunction<void()> luaLateUpdate;
    engine::LuaFunction<void(float)> luaFixedUpdate;
};

}  // namespace velko
