#pragma once
// The Lua face of the screen effects (velko.CameraPostRender, velko.ScreenColorEffect, ...): one entry that
// registers the effects' component types and stand-in shaders, then every class of this folder. Call it after
// the engine's types. Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace velko::effects {

void RegisterLua(engine::LuaEnv& env);

// The camera image effects' block (close-up, background blur, motion blur, inversion, greyscale, afterimages,
// matcap, depth, mirror, fog), at the end of Bindings.cpp.
void RegisterCameraEffectsLua(engine::LuaEnv& env);

}  // namespace velko::effects
