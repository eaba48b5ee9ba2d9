/*
 * Owns the Lua VM and drives its life. Init creates the VM, InitLuaAB loads the script bundle and
 * the variables file, OnInit runs the main script and connects the updater, then StartHotfix and
 * StartGame hand over to the scripts. Modules are resolved by a loader that reads the asset cache,
 * so the bundle must be loaded before the first require. Restart only sets a flag; Update turns it
 * into a routine that tears everything down and repeats the sequence. Routines hold a Ref to the
 * manager and test it after their awaits, because the manager may be gone by then.
 */
#include "client/luahost/LuaManager.h"

#include <utility>

#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/utility/GameUtility.h"
#include "client/core/utility/PlatformConfig.h"
#include "client/core/utility/Setting.h"
#include "client/luahost/Bindings.h"
#include "client/luahost/LuaUpdater.h"
#include "client/luahost/SDKHelper.h"
#include "client/luahost/SignedLuaBundle.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Debug.h"
#include "engine/base/ScopeExit.h"
#include "engine/lua/Bindings.h"
#include "engine/lua/LuaEnv.h"
#include "engine/lua/NativeModules.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/web/Download.h"

namespace qirn {

using AssetBundles::AssetBundleMgr;
using AssetBundles::AssetBundleUtility;

namespace {

// Made on first use, so an installer can be set before a manager exists. PrepareLuaEnv reads it
// for each new VM, so a change does not touch a VM already prepared.
LuaManager::BindingsInstaller& Installer() {
    static LuaManager::BindingsInstaller installer;
    return installer;
}

// Whole milliseconds of real time since `start` (seconds).
std::int64_t ElapsedMs(double start) {
    // The cast drops the fraction: 1.2345 s gives 1234.
    return static_cast<std::int64_t>((engine::Time::GetRealtimeSinceStartupAsDouble() - start) * 1000.0);
}

}  // namespace

LuaManager::LuaManager() { RegisterType(); }

// CloseVm does nothing when OnDestroy or Dispose has already closed the VM.
LuaManager::~LuaManager() { CloseVm(); }

void LuaManager::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<LuaManager>("qirn.LuaManager");
        return true;
    }();
    (void)registered;
}

void LuaManager::SetBindingsInstaller(BindingsInstaller installer) { Installer() = std::move(installer); }

void LuaManager::InstallDefaultBindings(engine::LuaEnv& env) { RegisterLuaHostBindings(env); }

// Registers the native modules under the names scripts pass to require, then installs the
// bindings. An installer that was never set, or was set empty, gives the default bindings.
void LuaManager::PrepareLuaEnv(engine::LuaEnv& env) {
    env.AddPreload("pb", &luaopen_pb);
    env.AddPreload("fixmath", &luaopen_fixmath);
    env.AddPreload("pathing", &luaopen_pathing);
    env.AddPreload("cutil", &luaopen_cutil);
    env.AddPreload("rapidjson", &luaopen_rapidjson);
    if (const BindingsInstaller& install = Installer()) {
        install(env);
    } else {
        InstallDefaultBindings(env);
    }
}

std::string LuaManager::luaPublicKey() { return engine::Settings::Current().GetString("luaPublicKey"); }

// Falls back to the class name while the component has no scene object.
std::string LuaManager::Name() const { return GetSceneObject() ? GetSceneObject()->GetName() : ClassName; }

void LuaManager::Init() {
    ComponentSingleton<LuaManager>::Init();
    // Worked out once here; a restart calls InitLuaEnv directly and keeps this name. A path that
    // has no bundle name leaves it empty.
    m_assetbundleName =
        AssetBundleUtility::AssetBundlePathToAssetBundleName(
            AssetBundleUtility::PackagePathToAssetsPath(luaAssetbundleAssetName), true)
            .value_or("");
    InitLuaEnv();
}

void LuaManager::InitLuaEnv() {
    // Built in a local and stored in luaEnv only after its loader and bindings are in place, so
    // the rest of the class does not see a half-prepared VM.
    auto env = std::make_shared<engine::LuaEnv>();
    // Scene, pause and quit events are held back from the new VM until StartGame has loaded
    // GameMain in it.
    m_hasGameStart = false;
    env->AddLoader([](const std::string& moduleName) -> std::optional<engine::LuaChunk> {
        // FindChunkText rewrites this copy into the file path, which then serves as the chunk's
        // name.
        std::string name = moduleName;
        // The text stays in the asset cache while the VM compiles it: handed over in place, not copied.
        const std::optional<std::string_view> text = FindChunkText(name);
        if (!text) return std::nullopt;
        // An empty script still counts as found; returning nothing would make require report a
        // missing module.
        if (text->empty()) return engine::LuaChunk{std::string(), std::move(name)};
        return engine::LuaChunk{std::string(), std::move(name), *text};
    });
    PrepareLuaEnv(*env);
    luaEnv = std::move(env);
}

// Returns the script as its own byte copy, and changes filepath in the same way as FindChunkText.
std::optional<std::vector<std::uint8_t>> LuaManager::CustomLoader(std::string& filepath) {
    std::optional<std::string> text = LoadChunkText(filepath);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<std::string> LuaManager::LoadChunkText(std::string& filepath) {
    const std::optional<std::string_view> text = FindChunkText(filepath);
    if (!text) return std::nullopt;
    // Copied so that the caller does not depend on the asset cache keeping the text.
    return std::string(*text);
}

// Returns a view into memory owned by the manager or by a cached asset, valid only while that data
// stays in place. Apart from the variables module, filepath is rewritten even when the lookup then
// fails.
std::optional<std::string_view> LuaManager::FindChunkText(std::string& filepath) {
    if (filepath == csvariablesModuleName) {
        const LuaManager* self = Live();
        // The variables module comes from the bytes read by InitLuaAB; before that it is simply
        // not found.
        if (!self || !self->csvariablesData) return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(self->csvariablesData->data()),
                                self->csvariablesData->size());
    }
    // A module "ui.main" becomes "ui/main.lua", and the key is the Lua asset folder followed by
    // "/ui/main.lua.bytes".
    for (char& c : filepath)
        if (c == '.') c = '/';
    filepath += ".lua";
    std::string key;
    key.reserve(filepath.size() + 10);
    key.append(luaAssetbundleAssetName).append("/").append(filepath).append(".bytes");

    const AssetBundleMgr* mgr = AssetBundleMgr::Live();
    std::optional<std::string> assetbundleName;
    std::optional<std::string> assetName;
    if (!mgr || !mgr->MapAssetPath(key, assetbundleName, assetName)) {
        velko::Logger::LogError("MapAssetPath failed : " + key);
        return std::nullopt;
    }
    // Takes the asset from the cache and starts no load, since require cannot wait for one. An
    // asset that is not a TextAsset is treated like a missing one.
    const auto* text = dynamic_cast<const engine::TextAsset*>(mgr->GetAssetCache(*assetName));
    if (!text) {
        velko::Logger::LogError("Load lua script failed : " + key + ", You should preload lua assetbundle first!!!");
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = text->GetBytes();
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The Ref is passed as a parameter so that it is kept in the coroutine frame, where it can be
// tested after the manager has gone; a bare this could not be.
engine::Routine LuaManager::InitLuaAB() { return InitLuaABBody(engine::Ref<LuaManager>(this)); }
engine::Routine LuaManager::LoadEncrptyLuaAssetBundle() {
    return LoadEncrptyLuaAssetBundleBody(engine::Ref<LuaManager>(this));
}
engine::Routine LuaManager::CoroutineRestart() { return CoroutineRestartBody(engine::Ref<LuaManager>(this)); }

engine::Routine LuaManager::InitLuaABBody(engine::Ref<LuaManager> self) {
    if (!self) co_return;
    AssetBundleMgr* mgr = AssetBundleMgr::Instance();
    const std::string name = self->m_assetbundleName;
    mgr->SetAssetBundleResident(name, true);
    // An explicit m_signedLoad, true or false, wins; the platform's setting is asked only when it
    // has no value.
    const bool signedLoad =
        self->m_signedLoad.value_or(velko::PlatformConfig::IsEncrptyLua(velko::Setting::platformName));
    if (signedLoad) {
        // A failed signed load is logged there and does not stop this routine, which goes on to
        // the variables file.
        co_await self->LoadEncrptyLuaAssetBundle();
    } else {
        AssetBundles::AssetBundleAsyncLoader* loader = mgr->LoadAssetBundleAsync(name);
        co_await loader;
    }
    if (!self) co_return;

    if (engine::Application::IsEditor()) {
        // The editor reads the file directly from the data path, while a built player has to fetch
        // it from the streaming assets by download.
        const std::string path = AssetBundleUtility::PackagePathToDataPath(csvariablesFileName);
        self->csvariablesData = velko::GameUtility::SafeReadAllBytes(path);
    } else {
        engine::Download download(AssetBundleUtility::GetStreamingAssetsFilePath(csvariablesFileName));
        co_await download;
        if (!self) co_return;
        // An unreadable file gives nothing, so "Global.CSVariable" stays a missing module.
        if (download.Error().empty()) {
            const std::string& bytes = download.Bytes();
            // Copied out because the download is disposed just below.
            self->csvariablesData = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        } else {
            self->csvariablesData.reset();
        }
        download.Dispose();
    }
}

// Downloads the bundle file, decodes it if encrypted, verifies it and enters it in the bundle
// cache. A failure ends the routine without an exception, leaving the cache without the bundle.
engine::Routine LuaManager::LoadEncrptyLuaAssetBundleBody(engine::Ref<LuaManager> self) {
    if (!self) co_return;
    const std::string name = self->m_assetbundleName;
    AssetBundleMgr* mgr = AssetBundleMgr::Instance();
    const bool encrypted = mgr->IsABEncrypted(name);
    // Only the file to fetch has the encrypted name; the cache entries below use the plain one.
    const std::string fileName = encrypted ? mgr->GetEncryptedABName(name) : name;

    engine::Download download(AssetBundleUtility::GetAssetBundleFileUrl(fileName));
    co_await download;
    if (!self) co_return;

    // Stays empty when the download or the decoding fails, in which case the error below reports a
    // length of 0.
    std::optional<std::vector<std::uint8_t>> content;
    if (download.Error().empty()) {
        content = std::vector<std::uint8_t>(download.Bytes().begin(), download.Bytes().end());
        if (encrypted) content = velko::GameUtility::DecodeAB(std::move(*content));
    }
    download.Dispose();
    const std::size_t total = content ? content->size() : 0;
    std::optional<std::vector<std::uint8_t>> bundleBytes;
    // The engine is given only the bytes that Verify returns, not the downloaded content itself.
    if (content) bundleBytes = SignedLuaBundle::Verify(*content, luaPublicKey());
    if (!bundleBytes) {
        velko::Logger::LogError("Lua file parse error!, lua total len : " + std::to_string(total) +
                                ", platformName: " + velko::Setting::platformName);
        co_return;
    }
    // Fetched again because the pointer from before the download may be stale by now.
    mgr = AssetBundleMgr::Live();
    if (!mgr) co_return;
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(std::move(*bundleBytes));
    if (!bundle) co_return;  // the engine has reported why
    // The bundle has to be in the cache before its assets can be entered by name. Those asset
    // entries are what FindChunkText reads.
    mgr->AddAssetBundleCache(name, bundle);
    mgr->AddAssetbundleAssetsCache(name);
}

// Runs the main script first, then connects the updater to the VM. Does nothing without a VM.
void LuaManager::OnInit() {
    if (!luaEnv) return;
    LoadScript(commonMainScriptName);
    if (!luaEnv) return;  // the main script disposed the VM
    // After a restart the updater from the previous run is still on the object, so it is reused
    // and given the new VM.
    velko::LuaUpdater* updater = GetSceneObject()->GetComponent<velko::LuaUpdater>();
    if (!updater) updater = GetSceneObject()->AddComponent<velko::LuaUpdater>();
    luaUpdater = updater;
    // The updater gets a plain pointer and no ownership, which is why Dispose and OnDestroy tell
    // it to let go before the VM is closed.
    updater->OnInit(luaEnv.get());
}

// Lua's require runs a module once per VM and then answers from package.loaded, so a second call
// with the same name does not run the script again.
void LuaManager::LoadScript(const std::string& scriptName) { SafeDoString("require('" + scriptName + "')"); }

void LuaManager::ReloadScript(const std::string& scriptName) {
    // Clearing the entry makes the following require load and run the module afresh.
    SafeDoString("package.loaded['" + scriptName + "'] = nil");
    LoadScript(scriptName);
}

void LuaManager::SafeDoString(const std::string& scriptContent) {
    // Held for the call: the chunk may dispose the manager's VM.
    const std::shared_ptr<engine::LuaEnv> env = luaEnv;
    if (!env) return;
    try {
        // A Lua error is logged and not passed on, so callers continue with their next step and
        // cannot tell that the chunk failed.
        env->DoString(scriptContent, "chunk");
    } catch (const engine::LuaError& e) {
        velko::Logger::LogException("LuaEnv exception : " + e.Message(), e.Traceback());
    }
}

void LuaManager::StartHotfix(bool restart) {
    if (!luaEnv) return;
    if (restart) {
        // The running module has to be stopped before its replacement is loaded, because
        // afterwards the HotfixMain name may refer to the new one.
        StopHotfix();
        ReloadScript(hotfixMainScriptName);
    } else {
        LoadScript(hotfixMainScriptName);
    }
    SafeDoString("HotfixMain.Start()");
}

void LuaManager::StopHotfix() { SafeDoString("HotfixMain.Stop()"); }

void LuaManager::StartGame() {
    const std::string name = Name();
    velko::Logger::Log(name + " StartGame");
    if (!luaEnv) {
        velko::Logger::Log(name + " StartGame luaEnv is null");
        return;
    }
    velko::Logger::Log(name + " StartGame luaEnv is right");
    LoadScript(gameMainScriptName);
    SafeDoString("GameMain.StartUpdater()");
    // From now on scene, pause and quit events are forwarded to GameMain.
    m_hasGameStart = true;
}

void LuaManager::Restart() {
    engine::Debug::Log("Restart");
    // Only a request: a script can call this from inside the VM, and the teardown starts later
    // from Update.
    isRestart = true;
}

engine::Routine LuaManager::CoroutineRestartBody(engine::Ref<LuaManager> self) {
    // One sequence at a time: a second one waits for the first to end.
    while (self && self->m_restartRunning) co_await engine::NextFrame{};
    if (!self) co_return;
    // No await lies between the end of the waiting loop and this line, so two waiting sequences
    // cannot both get past it.
    self->m_restartRunning = true;
    // Clears the running mark when the sequence ends or is stopped with its host, unless the manager is gone.
    const engine::ScopeExit mark([self] {
        if (self) self->m_restartRunning = false;
    });

    // Stopping needs the old VM, Dispose then closes it, and the new VM is made before the assets
    // are reloaded.
    self->StopHotfix();
    self->Dispose();
    self->InitLuaEnv();

    AssetBundleMgr* mgr = AssetBundleMgr::Instance();
    co_await mgr->Cleanup();
    // The bundle manager can disappear during an await, so its pointer is taken anew each time
    // before it is used again.
    if (!self || !(mgr = AssetBundleMgr::Live())) co_return;

    double start = engine::Time::GetRealtimeSinceStartupAsDouble();
    co_await mgr->Initialize();
    if (!self || !(mgr = AssetBundleMgr::Live())) co_return;
    co_await mgr->InitAssetMap();
    if (!self) co_return;
    velko::Logger::Log("AssetBundleMgr Restart Initialize use {0}ms", ElapsedMs(start));

    // The scripts must be back in the asset cache before OnInit, whose first step is a require.
    co_await self->InitLuaAB();
    if (!self) co_return;

    start = engine::Time::GetRealtimeSinceStartupAsDouble();
    self->OnInit();
    self->StartHotfix(false);
    velko::Logger::Log(self->Name() + " StartHotfix use {0}ms", ElapsedMs(start));

    self->StartGame();
}

// Can be called repeatedly: once luaEnv is empty, further calls return at once.
void LuaManager::CloseVm() {
    if (!luaEnv) return;
    // A close asked for inside a Lua call takes effect when the call returns.
    luaEnv->Close();
    luaEnv.reset();
}

void LuaManager::Dispose() {
    // The updater and the SDK helper are released while the VM still exists, and only then is it
    // closed.
    if (velko::LuaUpdater* updater = luaUpdater.Get()) updater->OnDispose();
    if (SDKHelper* sdk = SDKHelper::Live()) sdk->Dispose();
    if (luaEnv) {
        try {
            // An exception from closing is logged, so the base class's Dispose below still runs.
            CloseVm();
        } catch (const std::exception& e) {
            velko::Logger::LogError(std::string("LuaEnv exception : ") + e.what() + "\n ");
        }
    }
    ComponentSingleton<LuaManager>::Dispose();
}

void LuaManager::Update() {
    if (luaEnv) {
        luaEnv->Tick();
        // The extra collection step runs on frames divisible by 100, so on frame 200 but not on
        // 250.
        if (engine::Time::GetFrameCount() % 100 == 0) luaEnv->GcStep(300);
    }
    // A restart asked for while one runs stays pending until that one has ended.
    if (isRestart && !m_restartRunning) {
        isRestart = false;
        // Started on this component, so the sequence stops together with it.
        StartRoutine(CoroutineRestart());
    }
}

void LuaManager::OnSceneLoaded(const engine::Scene&) {
    // The flag matters as well as the VM: before StartGame the GameMain table may not exist yet.
    if (luaEnv && m_hasGameStart) SafeDoString("GameMain.OnLevelWasLoaded()");
}

void LuaManager::OnApplicationQuit() {
    if (luaEnv && m_hasGameStart) SafeDoString("GameMain.OnApplicationQuit()");
}

void LuaManager::OnApplicationPause(bool paused) {
    if (!luaEnv || !m_hasGameStart) return;
    SafeDoString(paused ? "GameMain.OnApplicationPause(true)" : "GameMain.OnApplicationPause(false)");
}

void LuaManager::OnDestroy() {
    // Same order as in Dispose: the updater drops its pointer before the VM goes away.
    if (velko::LuaUpdater* updater = luaUpdater.Get()) updater->OnDispose();
    CloseVm();
}

}  // namespace qirn
