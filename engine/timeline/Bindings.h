#pragma once
// The Lua face of the timeline system: engine.PlayableDirector, engine.TrackAsset, engine.TimelineClip and
// engine.VirtualCamera. Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace engine::timeline {

// Registers the types above (the scene bindings first when they are missing). Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::timeline
