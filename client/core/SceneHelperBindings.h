#pragma once
// The Lua face of GameUtility's scene, render, animator and string helpers: adds their members to
// velko.GameUtility. Called by RegisterCoreLua. Needs no Lua header.

namespace engine {
class LuaEnv;
}  // namespace engine

namespace velko {

void RegisterSceneHelperLua(engine::LuaEnv& env);

}  // namespace velko
