#pragma once
// The Lua face of the utilities: velko.Setting, velko.PlatformConfig, velko.AB_COMPRESS_TYPE, StringHelper,
// velko.GameUtility (files, hashing, web requests, the scene, render, animator and string helpers, picking and
// indicator meshes),
// CustomDataStruct.Helper, .BetterStringBuilder and .BetterStringBuilderBufferType. Called by RegisterCoreLua.
// Needs no Lua header.

namespace engine {
class LuaEnv;
}  // namespace engine

namespace velko {

void RegisterUtilityLua(engine::LuaEnv& env);

}  // namespace velko
