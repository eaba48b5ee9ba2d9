/*
 * Publishes the bundle system to Lua: naming utilities, the asset map, the manifest, loaders and
 * requesters, the manager, configuration and cache helpers. RegisterLua is the entry point; it
 * checks the VM, registers the engine and core classes, then runs the Bind functions in turn.
 * Small adapters bridge the two sides: Lend passes out pooled handles without ownership, Live
 * rejects handles that went back to their pool, and RunUnderManager starts a routine before
 * returning it. Objects made through a Factory, by contrast, are shared with Lua by real
 * ownership.
 */
#include "client/assetbundles/Bindings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/assetbundles/AssetAsyncLoader.h"
#include "client/assetbundles/AssetBundleAsyncLoader.h"
#include "client/assetbundles/AssetBundleConfig.h"
#include "client/assetbundles/AssetBundleHelper.h"
#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/assetbundles/AssetsPathMapping.h"
#include "client/assetbundles/CachingHelper.h"
#include "client/assetbundles/EncryptedABLoader.h"
#include "client/assetbundles/EncryptedABWebRequester.h"
#include "client/assetbundles/Manifest.h"
#include "client/assetbundles/ResourceAsyncOperation.h"
#include "client/assetbundles/ResourceWebRequester.h"
#include "client/core/Bindings.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/Hash128.h"
#include "engine/assets/TextAsset.h"
#include "engine/lua/Class.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Bindings.h"
#include "engine/web/Download.h"

namespace AssetBundles {

namespace {

using engine::lua::Class;
using engine::lua::Defaults;
using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;

// Handles belong to their pools for the life of the process: Lua holds them through an owner-less pointer.
template <class T>
std::shared_ptr<T> Lend(T* handle) {
    // The aliasing constructor with an empty owner stores the address without a control block, so
    // dropping the last Lua reference deletes nothing. A null handle simply gives a null pointer.
    return std::shared_ptr<T>(std::shared_ptr<void>(), handle);
}

// A pooled handle may be handed to someone else at any moment: Lua must not read or drive it.
template <class T>
T& Live(T& handle) {
    // T may be const here, which lets getters taking a const handle use the same check. The
    // reference is passed through, so calls chain as Live(h).IsDone().
    if (handle.IsPooled()) throw std::logic_error("handle used after Dispose");
    return handle;
}

// Copies by iterator range, not as a C string, so zero bytes inside the data are kept and the
// length stays exact. Lua strings can hold both.
std::string ToText(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// The views point into text owned by the map. Copying them here gives Lua names that stay readable
// after the map itself is collected.
std::vector<std::string> ToStrings(const std::vector<std::string_view>& views) {
    return std::vector<std::string>(views.begin(), views.end());
}

// Start-up routines run under the manager; Lua keeps the routine to see when it ended.
engine::Routine RunUnderManager(AssetBundleMgr& mgr, engine::Routine routine) {
    // The routine is passed without a move because the same object is returned to the caller on
    // the next line.
    mgr.StartRoutine(routine);
    return routine;
}

// MapAssetPath(path) -> found, bundle name or nil, asset name or nil (the out parameters as extra results).
template <class Source>
int PushMapping(lua_State* L, const Source& source, std::string_view path) {
    // Both start out null, and Source::MapAssetPath reports a miss by its return value. The push
    // order below is the order in which a script receives the results.
    std::optional<std::string> bundle;
    std::optional<std::string> asset;
    const bool found = source.MapAssetPath(path, bundle, asset);
    engine::lua::Push(L, found);
    engine::lua::Push(L, bundle);
    engine::lua::Push(L, asset);
    // A raw Lua function returns the number of results, taken from the top of the stack. A miss
    // still returns three, so scripts can always unpack the same shape.
    return 3;
}

// Written as a raw Lua function because one call has to give three results. It therefore reads its
// own arguments and turns C++ exceptions into Lua errors itself, since an exception must not pass
// through Lua's C frames. The template serves both AssetsPathMapping and AssetBundleMgr, which
// share the MapAssetPath signature.
template <class Source>
int MapAssetPathRaw(lua_State* L) {
    // Declared outside the try block so that the message outlives the exception it is copied from.
    std::string failure;
    try {
        // Argument 1 is the object itself, which the colon call supplies. Calling with a dot puts
        // the path there instead, hence the hint in the message.
        const Source* source = engine::lua::Convert<Source*>::Get(L, 1);
        if (!source) throw std::invalid_argument("MapAssetPath needs an object: call it with ':'");
        std::size_t n = 0;
        // Lua also accepts a number here and converts it in place, so 12 is looked up as "12". The
        // explicit length keeps embedded zeros, and the pointer stays valid because the argument
        // remains on the stack during the call.
        const char* path = lua_tolstring(L, 2, &n);
        // A missing or nil path passes this test and is looked up as the empty text; a table or a
        // boolean is refused.
        if (!path && !lua_isnoneornil(L, 2)) throw std::invalid_argument("MapAssetPath: the asset path must be a string");
        return PushMapping(L, *source, path ? std::string_view(path, n) : std::string_view());
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // luaL_error does not return. It is called after the handler has ended, when the exception
    // object has already been released. The "%s" format keeps a percent sign in the message from
    // being read as a directive.
    return luaL_error(L, "%s", failure.c_str());
}

// Binds the naming and path functions as statics; there is no Factory, as the class cannot be
// constructed. Leaving out the path of the four root functions has the same effect as nil and
// gives the root itself. The fix flag defaults to false: "Assets/AssetsPackage/Lua" then becomes
// "lua.assetbundle", while true gives "lualua.assetbundle". IsSafeBundleName and
// ResetPersistentPath stay out because they are native only.
void BindUtility(engine::LuaEnv& env) {
    using U = AssetBundleUtility;
    // Every operation takes text where nil counts as empty.
    using Text = std::optional<std::string>;
    // The view points into the caller's optional, so it is good only while that argument lives,
    // which covers the single call it is used in. The lambdas below capture v by value because
    // they are run long after this function has returned.
    auto v = [](const Text& t) { return t ? std::string_view(*t) : std::string_view(); };
    Class<U>(env, "AssetBundles.AssetBundleUtility")
        .Static("GetStreamingAssetsFilePath", [v](const Text& p) { return U::GetStreamingAssetsFilePath(v(p)); },
                Defaults(Text()))
        .Static("GetStreamingAssetsDataPath", [v](const Text& p) { return U::GetStreamingAssetsDataPath(v(p)); },
                Defaults(Text()))
        .Static("GetPersistentDataPath", [v](const Text& p) { return U::GetPersistentDataPath(v(p)); },
                Defaults(Text()))
        .Static("GetPersistentFilePath", [v](const Text& p) { return U::GetPersistentFilePath(v(p)); },
                Defaults(Text()))
        .Static("CheckPersistentFileExsits", [v](const Text& p) { return U::CheckPersistentFileExsits(v(p)); })
        .Static("GetAssetBundleFileUrl", [v](const Text& p) { return U::GetAssetBundleFileUrl(v(p)); })
        .Static("PackagePathToAssetsPath", [v](const Text& p) { return U::PackagePathToAssetsPath(v(p)); })
        .Static("IsPackagePath", [v](const Text& p) { return U::IsPackagePath(v(p)); })
        .Static("AssetsPathToPackagePath", [v](const Text& p) { return U::AssetsPathToPackagePath(v(p)); })
        .Static("PackagePathToDataPath", [v](const Text& p) { return U::PackagePathToDataPath(v(p)); })
        .Static(
            "AssetBundlePathToAssetBundleName",
            [v](const Text& p, bool fix) { return U::AssetBundlePathToAssetBundleName(v(p), fix); }, Defaults(false))
        .Static("FinalFixABName", [v](const Text& p) { return U::FinalFixABName(v(p)); })
        .Static("GetPlatformName", &U::GetPlatformName);
}

// Each Factory call makes a separate, empty map that a script fills through Initialize.
// MapAssetPath is bound in its raw form to give the extra results, and GetAllAssetNames goes
// through ToStrings because the native list holds views. Find and Count are not offered to Lua.
void BindMapping(engine::LuaEnv& env) {
    Class<AssetsPathMapping>(env, "AssetBundles.AssetsPathMapping")
        .Factory([] { return std::make_shared<AssetsPathMapping>(); })
        .StaticReadOnly("PATTREN", [] { return std::string(AssetsPathMapping::PATTREN); })
        .ReadOnly("AssetbundleName", &AssetsPathMapping::AssetbundleName)
        .ReadOnly("AssetName", &AssetsPathMapping::AssetName)
        .Method("Initialize", &AssetsPathMapping::Initialize)
        .Method("MapAssetPath", static_cast<lua_CFunction>(&MapAssetPathRaw<AssetsPathMapping>))
        .Method("GetAllAssetNames",
                [](const AssetsPathMapping& m, std::string_view name) { return ToStrings(m.GetAllAssetNames(name)); })
        .Method("GetAssetBundleName", &AssetsPathMapping::GetAssetBundleName);
}

// Manifests created by a script are owned through a shared pointer, so they need neither Lend nor
// Live. AssetbundleName can be written; assetbundleManifest and Length are bound without a setter.
// Scripts find members by exact text, so the spelling of SaveToDiskCahce is part of the interface
// and has to stay the same on both sides.
void BindManifest(engine::LuaEnv& env) {
    Class<Manifest>(env, "AssetBundles.Manifest")
        .Factory([] { return std::make_shared<Manifest>(); })
        .StaticReadOnly("assetName", [] { return std::string(Manifest::assetName); })
        .Property("AssetbundleName", &Manifest::AssetbundleName,
                  [](Manifest& m, std::string name) { m.SetAssetbundleName(std::move(name)); })
        .ReadOnly("assetbundleManifest", &Manifest::assetbundleManifest)
        .Method("LoadFromAssetbundle", &Manifest::LoadFromAssetbundle)
        .Method("SaveBytes", &Manifest::SaveBytes)
        .Method("SaveToDiskCahce", &Manifest::SaveToDiskCahce)
        .Method("GetAssetBundleHash", &Manifest::GetAssetBundleHash)
        .Method("GetAllAssetBundleNames", &Manifest::GetAllAssetBundleNames)
        .Method("GetAllAssetBundlesWithVariant", &Manifest::GetAllAssetBundlesWithVariant)
        .Method("GetAllDependencies", &Manifest::GetAllDependencies)
        .Method("GetDirectDependencies", &Manifest::GetDirectDependencies)
        .ReadOnly("Length", &Manifest::Length)
        .Method("CompareTo", &Manifest::CompareTo);
}

// Binds the pooled handles, with the shared base ahead of the classes that name it as theirs.
// Instance members go through Live, apart from Sequence and Dispose, which still work on a handle
// that is back in its pool. A new member that reads or drives a handle needs the same Live call,
// or a script could act on an object that now serves another request.
void BindHandles(engine::LuaEnv& env) {
    using Op = ResourceAsyncOperation;
    Class<Op>(env, "AssetBundles.ResourceAsyncOperation")
        .Method("Update", [](Op& h) { Live(h).Update(); })
        .Method("IsDone", [](const Op& h) { return Live(h).IsDone(); })
        .Method("Progress", [](const Op& h) { return Live(h).Progress(); })
        .Method("Dispose", [](Op& h) { h.Dispose(); })  // a second Dispose is ignored by the handle itself
        .ReadOnly("isDone", [](const Op& h) { return Live(h).isDone(); })
        .ReadOnly("progress", [](const Op& h) { return Live(h).progress(); });

    using R = ResourceWebRequester;
    // Get lends a requester that the pool keeps owning, and Recycle gives it back by plain
    // pointer. Start checks the handle first, then runs its routine on the manager, so the manager
    // instance must exist by then. The bytes property builds a fresh Lua string on each read; a
    // script that needs the data more than once should keep the result.
    Class<R, Op>(env, "AssetBundles.ResourceWebRequester")
        .Static("Get", [] { return Lend(R::Get()); })
        .Static("Recycle", [](R* r) { R::Recycle(r); })
        .ReadOnly("Sequence", [](const R& r) { return r.Sequence; })
        .Property(
            "noCache", [](const R& r) { return Live(r).noCache; }, [](R& r, bool v) { Live(r).noCache = v; })
        .Property(
            "assetbundleName", [](const R& r) { return Live(r).assetbundleName; },
            [](R& r, std::string v) { Live(r).assetbundleName = std::move(v); })
        .Property(
            "url", [](const R& r) { return Live(r).url; }, [](R& r, std::string v) { Live(r).url = std::move(v); })
        .Method("Init", [](R& r, std::string name, std::string url,
                           bool noCache) { Live(r).Init(std::move(name), std::move(url), noCache); },
                Defaults(false))
        .Method("Start",
                [](R& r) { return RunUnderManager(*AssetBundleMgr::Instance(), Live(r).Start()); })
        .ReadOnly("assetbundle", [](R& r) { return Live(r).assetbundle(); })
        .ReadOnly("bytes", [](const R& r) { return ToText(Live(r).bytes()); })
        .ReadOnly("text", [](const R& r) { return Live(r).text(); })
        .ReadOnly("error", [](const R& r) { return Live(r).error(); });

    using E = EncryptedABWebRequester;
    // Naming ResourceWebRequester as the base brings in its instance members, so just the two
    // statics are added. Recycle is bound again because this one takes the derived type and calls
    // the derived class's own function.
    Class<E, R>(env, "AssetBundles.EncryptedABWebRequester")
        .Static("GetEncryptedRequester", [] { return Lend(E::GetEncryptedRequester()); })
        .Static("Recycle", [](E* r) { E::Recycle(r); });

    using BL = AssetBundleAsyncLoader;
    // The dependency list may be left out and is then empty. Names is received by value, so the
    // Lua table is copied into native strings before Init sees it.
    Class<BL, Op>(env, "AssetBundles.AssetBundleAsyncLoader")
        .Static("Get", [] { return Lend(BL::Get()); })
        .Static("Recycle", [](BL* l) { BL::Recycle(l); })
        .ReadOnly("Sequence", [](const BL& l) { return l.Sequence; })
        .Method("Init", [](BL& l, std::string_view name, Names deps) { Live(l).Init(name, deps); }, Defaults(Names{}))
        .Method("CanUnload", [](const BL& l) { return Live(l).CanUnload(); })
        .ReadOnly("assetbundleName", [](const BL& l) { return Live(l).assetbundleName(); })
        .ReadOnly("assetbundle", [](const BL& l) { return Live(l).assetbundle(); });

    using AL = AssetAsyncLoader;
    // The two Init forms share one name and differ in the type of the second argument, so a script
    // chooses between them by what it passes.
    Class<AL, Op>(env, "AssetBundles.AssetAsyncLoader")
        .Static("Get", [] { return Lend(AL::Get()); })
        .Static("Recycle", [](AL* l) { AL::Recycle(l); })
        .ReadOnly("Sequence", [](const AL& l) { return l.Sequence; })
        // Init(name, asset) is done at once; Init(name, bundle loader) waits for the loader.
        .Method("Init", [](AL& l, std::string_view name, BL* loader) { Live(l).Init(name, loader); })
        .Method("Init", [](AL& l, std::string_view name, engine::Object* asset) { Live(l).Init(name, asset); })
        .ReadOnly("AssetName", [](const AL& l) { return Live(l).AssetName(); })
        .ReadOnly("asset", [](const AL& l) { return Live(l).asset(); });
}

// Binds the manager, which scripts reach through Instance and cannot construct. The methods follow
// three patterns: plain ones are bound directly, those that return a routine go through
// RunUnderManager so that it is already started, and those that return a loader or requester go
// through Lend because a pool owns the result. A new method that returns a pooled handle must use
// Lend too; an owning pointer would delete the handle under its pool.
void BindManager(engine::LuaEnv& env) {
    using M = AssetBundleMgr;
    Class<M, engine::Behaviour>(env, "AssetBundles.AssetBundleMgr")
        .StaticReadOnly("Instance", [] { return M::Instance(); })
        .StaticReadOnly("MAX_ASSETBUNDLE_CREATE_NUM", [] { return M::MAX_ASSETBUNDLE_CREATE_NUM; })
        .Property("DownloadUrl", &M::DownloadUrl, [](M& m, std::string url) { m.SetDownloadUrl(std::move(url)); })
        // A copy: the manager replaces its manifest on Initialize, and Lua must not keep the old one's address.
        .ReadOnly("curManifest",
                  [](const M& m) {
                      // Null is possible here and reaches the script as an empty pointer.
                      // Otherwise each read makes another copy, so a loop should fetch the
                      // manifest once and keep it in a local.
                      const Manifest* current = m.curManifest();
                      return current ? std::make_shared<Manifest>(*current) : std::shared_ptr<Manifest>();
                  })
        .Method("TestHotfix", &M::TestHotfix)
        .Method("Initialize", [](M& m) { return RunUnderManager(m, m.Initialize()); })
        .Method("InitAssetMap", [](M& m) { return RunUnderManager(m, m.InitAssetMap()); })
        .Method("InitEncryptedABNameMap", [](M& m) { return RunUnderManager(m, m.InitEncryptedABNameMap()); })
        .Method("Cleanup", [](M& m) { return RunUnderManager(m, m.Cleanup()); })
        .Method("SetAssetBundleResident", &M::SetAssetBundleResident)
        .Method("IsAssetBundleResident", &M::IsAssetBundleResident)
        .Method("IsAssetBundleLoaded", &M::IsAssetBundleLoaded)
        .Method("GetAssetBundleCache", &M::GetAssetBundleCache)
        .Method("RemoveAssetBundleCache", &M::RemoveAssetBundleCache)
        .Method("AddAssetBundleCache", &M::AddAssetBundleCache)
        .Method("IsAssetLoaded", &M::IsAssetLoaded)
        .Method("GetAssetCache", &M::GetAssetCache)
        .Method("AddAssetCache", &M::AddAssetCache)
        .Method("AddAssetbundleAssetsCache", &M::AddAssetbundleAssetsCache)
        .Method("ClearAssetsCache", &M::ClearAssetsCache)
        .Method("GetAssetBundleAsyncCreater",
                [](const M& m, std::string_view key) { return Lend(m.GetAssetBundleAsyncCreater(key)); })
        .Method("LoadAssetBundleAsync", [](M& m, std::string_view name) { return Lend(m.LoadAssetBundleAsync(name)); })
        .Method(
            "LoadAssetAsync",
            [](M& m, std::string_view path, std::string_view type) { return Lend(m.LoadAssetAsync(path, type)); },
            Defaults(std::string_view()))
        .Method("DownloadWebResourceAsync",
                [](M& m, std::string_view url) { return Lend(m.DownloadWebResourceAsync(url)); })
        .Method("DownloadAssetFileAsync",
                [](M& m, std::string_view path) { return Lend(m.DownloadAssetFileAsync(path)); })
        .Method("DownloadAssetBundleAsync",
                [](M& m, std::string_view path) { return Lend(m.DownloadAssetBundleAsync(path)); })
        .Method(
            "RequestAssetFileAsync",
            [](M& m, std::string_view path, bool streamingOnly) {
                // streamingOnly is false when the script leaves it out, as Defaults supplies the
                // trailing argument.
                return Lend(m.RequestAssetFileAsync(path, streamingOnly));
            },
            Defaults(false))
        .Method("RequestAssetBundleAsync",
                [](M& m, std::string_view name) { return Lend(m.RequestAssetBundleAsync(name)); })
        .Method("IsABEncrypted", &M::IsABEncrypted)
        .Method("UnloadAssetBundleDependencies", &M::UnloadAssetBundleDependencies)
        .Method("TryUnloadAssetBundle", &M::TryUnloadAssetBundle, Defaults(false))
        .Method("UnloadUnusedAssetBundles", &M::UnloadUnusedAssetBundles, Defaults(false, false))
        .Method("MapAssetPath", static_cast<lua_CFunction>(&MapAssetPathRaw<M>))
        .Method("GetEncryptedABName", &M::GetEncryptedABName);
}

// These loaders are made for one bundle name and owned by Lua through a shared pointer. They do
// not come from a pool, so the members are bound without the Live check used for the handles.
void BindEncryptedLoader(engine::LuaEnv& env) {
    using L = velko::EncryptedABLoader;
    Class<L>(env, "velko.EncryptedABLoader")
        .Factory([](std::string_view name) { return std::make_shared<L>(name); })
        .ReadOnly("isDone", &L::isDone)
        .ReadOnly("error", &L::error)
        .ReadOnly("assetBundle", [](L& l) { return l.assetBundle(); })
        .Method("Dispose", &L::Dispose);
}

// Publishes the configuration names as read-only text and the paths as getters. IsEditorMode and
// IsSimulateMode are the two entries that also have a setter, so scripts can switch them.
void BindConfig(engine::LuaEnv& env) {
    using C = AssetBundleConfig;
    Class<C> c(env, "AssetBundles.AssetBundleConfig");
    // Read-only, so a script cannot change a name the rest of the system relies on.
    auto name = [&c](std::string_view field, const char* value) {
        // The getter runs after this function has returned, so it captures the pointer by value
        // and must not touch c. For the same reason the text has to live as long as the VM; the
        // getter builds a new string from it on each read.
        c.StaticReadOnly(field, [value] { return std::string(value); });
    };
    // Lua field names are case-sensitive: this constant and the LocalSvrAppPath getter bound
    // further down are two separate entries.
    name("localSvrAppPath", C::localSvrAppPath);
    name("AssetBundlesOutputFolderName", C::AssetBundlesOutputFolderName);
    name("AssetBundlesFolderName", C::AssetBundlesFolderName);
    name("AssetBundlesCommitFolderName", C::AssetBundlesCommitFolderName);
    name("AssetBundleSuffix", C::AssetBundleSuffix);
    name("AssetsFolderName", C::AssetsFolderName);
    name("AssetsFolderPrefix", C::AssetsFolderPrefix);
    name("AssetsPathMapFileName", C::AssetsPathMapFileName);
    name("VariantsMapFileName", C::VariantsMapFileName);
    name("AssetBundleServerUrlFileName", C::AssetBundleServerUrlFileName);
    // The field text is what scripts look up, so VariantMapParttren and CommonMapPattren keep
    // their different spellings.
    name("VariantMapParttren", C::VariantMapParttren);
    name("CommonMapPattren", C::CommonMapPattren);
    name("EditorModeFileName", C::EditorModeFileName);
    name("SimulateModeFileName", C::SimulateModeFileName);
    name("ExcludeFormApkFileName", C::ExcludeFormApkFileName);
    name("ABDownloadFileName", C::ABDownloadFileName);
    name("ABHotfixFileName", C::ABHotfixFileName);
    name("CompressKeyFileName", C::CompressKeyFileName);
    name("CompressNameMap", C::CompressNameMap);
    name("CSVariablesFile", C::CSVariablesFile);
    name("TotalCSVariablesFile", C::TotalCSVariablesFile);
    name("DefaultAssetbundleName", C::DefaultAssetbundleName);
    name("ScriptsInPrefabFileName", C::ScriptsInPrefabFileName);
    name("LuaBundleName", C::LuaBundleName);
    name("AssetsMapBundleName", C::AssetsMapBundleName);
    name("NoticeTipBundleName", C::NoticeTipBundleName);
    // These are bound as functions, not as captured text, so the value comes from a call into
    // AssetBundleConfig and not from a copy taken at registration.
    c.StaticReadOnly("AssetBundlesBuildOutputPath", &C::AssetBundlesBuildOutputPath)
        .StaticReadOnly("AssetBundlesCommitPath", &C::AssetBundlesCommitPath)
        .StaticReadOnly("LocalSvrAppPath", &C::LocalSvrAppPath)
        .StaticReadOnly("LocalSvrAppWorkPath", &C::LocalSvrAppWorkPath)
        .StaticProperty("IsEditorMode", &C::IsEditorMode, &C::SetIsEditorMode)
        .StaticProperty("IsSimulateMode", &C::IsSimulateMode, &C::SetIsSimulateMode);
}

// Binds two sets of static helpers. Most entries point straight at the native function; lambdas
// appear where an overload must be picked, a wrapper opened, or an output parameter turned into a
// result.
void BindHelpers(engine::LuaEnv& env) {
    using H = AssetBundleHelper;
    Class<H>(env, "AssetBundles.AssetBundleHelper")
        .Static("LoadManifestFromAssetbundle", &H::LoadManifestFromAssetbundle)
        .Static("LoadTextFromAssetbundle", &H::LoadTextFromAssetbundle)
        .Static("ShaderCollectionWarmUp", &H::ShaderCollectionWarmUp)
        .Static("GetRenderersInChildren", &H::GetRenderersInChildren)
        .Static("IsVersionCached", &H::IsVersionCached)
        .Static("ClearAllCachedVersions", &H::ClearAllCachedVersions)
        .Static("ClearCache", &H::ClearCache)
        // Two forms, told apart by argument type: two downloads, or two requesters.
        .Static("CompareAndSaveABUpdateFile",
                [](ResourceWebRequester* server, ResourceWebRequester* packaged) {
                    // The server side comes first and the packaged side second, in this form and
                    // in the download form below; swapping them would still compile, as both have
                    // the same type.
                    H::CompareAndSaveABUpdateFile(server, packaged);
                })
        .Static("CompareAndSaveABUpdateFile",
                [](velko::LuaDownload* server, velko::LuaDownload* packaged) {
                    // LuaDownload wraps the native download, so Get opens it and its address is
                    // passed on. A null wrapper is passed as a null pointer instead of being
                    // dereferenced.
                    H::CompareAndSaveABUpdateFile(server ? &server->Get() : nullptr,
                                                  packaged ? &packaged->Get() : nullptr);
                })
        .Static("GetDifferentItem", [](const Names& a, const Names& b) { return H::GetDifferentItem(a, b); })
        .Static("SaveABHotfixFile", [](const Names& lines) { H::SaveABHotfixFile(lines); })
        .Static("RemoveRecordFromDownloadFile", &H::RemoveRecordFromDownloadFile);

    using C = CachingHelper;
    // Forms with different arguments have names of their own here, such as ClearCache and
    // ClearCache1 or IsVersionCached1 and IsVersionCached2, so a script picks one by name and not
    // by argument type.
    Class<C>(env, "AssetBundles.CachingHelper")
        .Static("GetCacheCount", &C::GetCacheCount)
        .Static("IsReady", &C::IsReady)
        .Static("GetCompressionEnabled", &C::GetCompressionEnabled)
        .Static("SetCompressionEnabled", &C::SetCompressionEnabled)
        .Static("GetDefaultCache", &C::GetDefaultCache)
        .Static("GetCurrentCacheForWriting", &C::GetCurrentCacheForWriting)
        .Static("AddCache", &C::AddCache)
        .Static("CleanCache", &C::CleanCache)
        .Static("ClearCache", &C::ClearCache)
        .Static("ClearCache1", &C::ClearCache1)
        .Static("ClearAllCachedVersions", &C::ClearAllCachedVersions)
        .Static("ClearCachedVersion", &C::ClearCachedVersion)
        .Static("ClearOtherCachedVersions", &C::ClearOtherCachedVersions)
        // The list a caller would pass in comes back filled.
        .Static("GetAllCachePaths",
                [] {
                    Names paths;
                    // The native function fills a list given by reference. Lua would pass a table
                    // that is converted to a copy, so the filled list is returned instead;
                    // GetCachedVersions below does the same.
                    C::GetAllCachePaths(paths);
                    return paths;
                })
        .Static("GetCacheAt", &C::GetCacheAt)
        .Static("GetCacheByPath", &C::GetCacheByPath)
        .Static("GetCachedVersions",
                [](std::string_view name) {
                    std::vector<engine::Hash128> versions;
                    C::GetCachedVersions(name, versions);
                    return versions;
                })
        .Static("IsVersionCached1", &C::IsVersionCached1)
        .Static("IsVersionCached2", &C::IsVersionCached2)
        .Static("MoveCacheAfter", &C::MoveCacheAfter)
        .Static("MoveCacheBefore", &C::MoveCacheBefore)
        .Static("RemoveCache", &C::RemoveCache);
}

}  // namespace

// Call this once the VM is open and before any script uses these classes. It can be called again
// for the same VM without binding anything twice.
void RegisterLua(engine::LuaEnv& env) {
    lua_State* L = env.State();
    // Tested first because the class lookup on the next line already needs a live state. A closed
    // VM is an error for the caller, not a silent skip.
    if (!L) throw std::logic_error("the Lua VM is closed");
    // The manager class serves as the mark that registration has been done. The mark is looked up
    // in the VM itself, so a newly created VM gets the full set even if an earlier one was
    // registered in this process.
    if (engine::lua::FindClass(L, "AssetBundles.AssetBundleMgr")) return;
    // The engine and core classes go in first because the bindings below build on them: the
    // manager names engine::Behaviour as its base, and the helpers accept velko::LuaDownload
    // objects.
    engine::RegisterEngineLua(env);
    velko::RegisterCoreLua(env);
    BindUtility(env);
    BindMapping(env);
    BindManifest(env);
    BindHandles(env);
    BindManager(env);
    BindEncryptedLoader(env);
    BindConfig(env);
    BindHelpers(env);
}

}  // namespace AssetBundles
