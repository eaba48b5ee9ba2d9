#pragma once
// The Lua face of the asset-bundle subsystem. RegisterLua registers, with the members the scripts may reach:
//   AssetBundles.AssetBundleUtility, .AssetsPathMapping, .Manifest, .ResourceAsyncOperation,
//   .ResourceWebRequester, .EncryptedABWebRequester, .AssetBundleAsyncLoader, .AssetAsyncLoader,
//   .AssetBundleMgr (Instance, DownloadUrl and curManifest as properties), .AssetBundleConfig,
//   .AssetBundleHelper, .CachingHelper; velko.EncryptedABLoader;
//   the engine asset types they hand out: engine.AssetBundle, engine.TextAsset, engine.ObjectTemplate (also
//   accepted by engine.SceneObject.Instantiate), engine.AssetBundleManifest, engine.Hash128,
//   engine.CachedAssetBundle, engine.Routine.
// Handles (requesters and loaders) belong to their pools: Lua holds them without owning them, and every member
// of a handle that went back to its pool raises "handle used after Dispose" (a second Dispose does nothing).
// The manager's start-up routines, and a requester's Start, run under the manager and hand Lua the routine, whose
// isDone tells when it ended. Out parameters come back as extra results (nil for a missing name). Needs no Lua
// header.

namespace engine {
class LuaEnv;
}

namespace AssetBundles {

// Registers everything above (the engine and core bindings first, when they are missing). Idempotent per VM.
void RegisterLua(engine::LuaEnv& env);

}  // namespace AssetBundles
