#pragma once
// The Lua face of bundles and assets: engine.AssetBundle, engine.AssetBundleCreateRequest, engine.TextAsset,
// engine.AssetBundleManifest, engine.Hash128 and engine.CachedAssetBundle. Needs no Lua header.

namespace engine {
class LuaEnv;
}

namespace engine::assets {

// Registers the types above (the scene bindings first when they are missing). Idempotent per VM.
void RegisterLua(LuaEnv& env);

}  // namespace engine::assets
