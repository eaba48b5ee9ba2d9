#pragma once
// The Lua face of the cutscene player: qirn.Timeline with its five callback types, the two clip records, and
// the track kinds' clips and behaviours (constructible, public fields read and write). Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace qirn::timeline {

// Registers the types above (the engine's timeline bindings first when missing). Idempotent per VM.
void RegisterLua(engine::LuaEnv& env);

}  // namespace qirn::timeline
