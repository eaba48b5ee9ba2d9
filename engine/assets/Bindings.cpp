/*
 * Builds the Lua classes for bundles, text assets, manifests and their hashes by chaining members
 * onto Class builders. Hash128 and CachedAssetBundle are registered by value, while the asset
 * types name Object as their base. Registration runs once per VM, after the scene bindings, and
 * mostly forwards to C++ members, with lambdas where arguments or results need another shape.
 */
#include "engine/assets/Bindings.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/TextAsset.h"
#include "engine/lua/Class.h"
#include "engine/scene/Bindings.h"

namespace engine::assets {

void RegisterLua(LuaEnv& env) {
    using lua::Class;
    using Bytes = std::vector<std::uint8_t>;
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::assets::RegisterLua: the Lua VM is closed");
    // engine.AssetBundle stands for the whole set: once it is found, nothing is registered again.
    // A type added below is therefore covered by the same check.
    if (lua::FindClass(L, "engine.AssetBundle")) return;
    scene::RegisterLua(env);

    Class<Hash128>(env, "engine.Hash128", lua::ByValue)
        .Ctor<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>()
        .Static("Parse", [](std::string_view hex) { return Hash128::Parse(hex); })
        .ReadOnly("isValid", &Hash128::IsValid)
        .Method("Word", &Hash128::Word)
        .Method("ToString", &Hash128::ToString)
        .ToString([](const Hash128& h) { return h.ToString(); })
        .Equality();

    // The factory fills the struct from a name and a hash, which gives Lua the key that
    // BundleCache looks entries up by. Both fields stay writable from Lua.
    Class<CachedAssetBundle>(env, "engine.CachedAssetBundle", lua::ByValue)
        .Factory([](std::string name, const Hash128& hash) { return CachedAssetBundle{std::move(name), hash}; })
        .Property("name", &CachedAssetBundle::name)
        .Property("hash", &CachedAssetBundle::hash);

    // The lambdas fix the argument lists Lua sees; the byte vector is moved on, which spares a
    // second copy of the bundle.
    Class<AssetBundle, Object>(env, "engine.AssetBundle")
        .Static("LoadFromFile", [](const std::string& path) { return AssetBundle::LoadFromFile(path); })
        .Static("LoadFromMemory", [](Bytes bytes) { return AssetBundle::LoadFromMemory(std::move(bytes)); })
        .ReadOnly("isStreamedSceneAssetBundle", &AssetBundle::IsStreamedSceneAssetBundle)
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("Contains", &AssetBundle::Contains)
        .Method("LoadAsset", [](AssetBundle& b, std::string_view name) { return b.LoadAsset(name); })
        .Method("Unload", &AssetBundle::Unload);

    // What an asynchronous open answers; the bundle reads as nil once unloaded.
    Class<AssetBundleCreateRequest>(env, "engine.AssetBundleCreateRequest")
        .ReadOnly("isDone", &AssetBundleCreateRequest::IsDone)
        .ReadOnly("progress", &AssetBundleCreateRequest::GetProgress)
        .ReadOnly("assetBundle", &AssetBundleCreateRequest::GetAssetBundle);

    // Both properties build a std::string on each read, so a script that needs the value
    // repeatedly should keep it. The bytes are taken by range, so zero bytes inside the data do
    // not end the string.
    Class<TextAsset, Object>(env, "engine.TextAsset")
        .ReadOnly("text", [](const TextAsset& t) { return std::string(t.GetText()); })
        .ReadOnly("bytes", [](const TextAsset& t) {
            const std::span<const std::uint8_t> b = t.GetBytes();
            return std::string(b.begin(), b.end());
        });

    Class<AssetBundleManifest, Object>(env, "engine.AssetBundleManifest")
        .Method("GetAllAssetBundles", &AssetBundleManifest::GetAllAssetBundles)
        .Method("GetAllAssetBundlesWithVariant", &AssetBundleManifest::GetAllAssetBundlesWithVariant)
        .Method("GetAssetBundleHash", &AssetBundleManifest::GetAssetBundleHash)
        .Method("GetDirectDependencies", &AssetBundleManifest::GetDirectDependencies)
        .Method("GetAllDependencies", &AssetBundleManifest::GetAllDependencies);
}

}  // namespace engine::assets
