/*
 * Gathers the registrations of the engine and the core folders into one call per Lua VM, refusing
 * a closed VM.
 */
#include "client/core/Bindings.h"

#include <stdexcept>

#include "client/core/buffers/Bindings.h"
#include "client/core/http/Bindings.h"
#include "client/core/logging/Bindings.h"
#include "client/core/messenger/Bindings.h"
#include "client/core/tween/Bindings.h"
#include "client/core/utility/Bindings.h"
#include "engine/lua/Class.h"
#include "engine/scene/Bindings.h"
#include "engine/web/Bindings.h"

namespace velko {

void RegisterCoreLua(engine::LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("velko::RegisterCoreLua: the Lua VM is closed");
    // The class velko.Logger serves as the mark of an earlier run: once the VM has it, everything
    // below is skipped, the engine's types included.
    if (engine::lua::FindClass(L, "velko.Logger")) return;
    engine::scene::RegisterLua(env);
    engine::web::RegisterLua(env);

    RegisterLoggingLua(env);
    RegisterMessengerLua(env);
    RegisterHttpLua(env);
    RegisterBuffersLua(env);
    RegisterUtilityLua(env);
    RegisterMotionLua(env);
}

}  // namespace velko
