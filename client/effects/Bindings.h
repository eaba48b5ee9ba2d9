#pragma once
// The Lua face of the screen effects (velko.*). RegisterEffectsLua registers the engine types first, then every
// effect class with its engine base. Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace velko {

// Everything below. Idempotent per VM.
void RegisterEffectsLua(engine::LuaEnv& env);
// The camera effects' block: velko.BgBlurEffect, velko.MotionBlurEffect, velko.ColorInvertEffect,
// velko.GrayscaleEffect, velko.CloseUpEffect, velko.NewCloseUpEffect, velko.GhostingEffect, velko.Ghosting,
// velko.MatcapMaker, velko.FogWithNoise.
void RegisterCameraEffectsLua(engine::LuaEnv& env);

}  // namespace velko
