#pragma once
// What a host of the client sets up before the first scene loads: the client's component types (the first scene
// and the bundles' templates name some) and the Lua bindings the scripts reach.
//
//   qirn::RegisterClientTypes();      // after the engine's own types, before templates load

namespace engine {
class LuaEnv;
}

namespace qirn {

// Registers the component types and makes every new Lua VM get InstallClientLua's bindings. Idempotent.
void RegisterClientTypes();

// Everything a player registers before its first scene: the engine's component types (scene, render, UI,
// physics, animation, particles), then RegisterClientTypes. Tools that must see what the player sees call this.
void RegisterPlayerTypes();

// The player's Lua installer: the engine's bindings, then the Lua host's, the core's (tweens included), the
// bundle manager's, the TCP client's, the launcher's, the screen effects', the cutscene player's, the UI
// listeners' and widgets' and actor colouring. Idempotent per VM.
void InstallClientLua(engine::LuaEnv& env);

}  // namespace qirn
