#pragma once
// Owns the one Lua VM in which the game logic runs: creates it with a module loader over the Lua bundle and the
// five native modules, runs the main script, starts the hot-fix layer and the game, ticks the VM every frame
// (an incremental collection step of 300 on every 100th frame), forwards scene loads, pause and quit to "GameMain"
// once the game has started, and rebuilds everything when the scripts ask for a restart.
//
//   LuaManager* lua = LuaManager::Instance();            // "LuaManager" under "Boot"; Init builds the VM
//   co_await lua->InitLuaAB();                           // the Lua bundle (kept resident) and "CSVariable.bytes"
//   lua->OnInit();  lua->StartHotfix(false);  lua->StartGame();
//
// Module "A.B" is the script "Lua/A/B.lua.bytes" of the Lua bundle, loaded as "@A/B.lua"; "Global.CSVariable" is
// the content of "CSVariable.bytes". Nothing is ever loaded from the file system, and only text chunks load.
// A restart asked for while one runs is carried out after it ends. Closing the VM from inside a Lua call waits
// until the call returns. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/utility/ComponentSingleton.h"
#include "engine/base/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {
class LuaEnv;
class Scene;
}  // namespace engine

namespace velko {
class LuaUpdater;
}

namespace qirn {

class LuaManager final : public ComponentSingleton<LuaManager> {
public:
    static constexpr const char* ClassName = "LuaManager";

    static constexpr const char* luaAssetbundleAssetName = "Lua";
    static constexpr const char* luaScriptsFolder = "LuaScripts";
    static constexpr const char* commonMainScriptName = "Common.Main";
    static constexpr const char* gameMainScriptName = "GameMain";
    static constexpr const char* hotfixMainScriptName = "LuaSupport.HotfixMain";
    static constexpr const char* csvariablesModuleName = "Global.CSVariable";
    static constexpr const char* csvariablesFileName = "CSVariable.bytes";

    LuaManager();
    ~LuaManager() override;

    bool HasGameStart() const { return m_hasGameStart; }
    const std::string& AssetbundleName() const { return m_assetbundleName; }

    void Init() override;
    void InitLuaEnv();
    // Null before Init and after Dispose.
    engine::LuaEnv* GetLuaEnv() const { return luaEnv.get(); }
    std::shared_ptr<engine::LuaEnv> GetLuaEnvShared() const { return luaEnv; }

    engine::Routine InitLuaAB();
    engine::Routine LoadEncrptyLuaAssetBundle();
    void OnInit();
    void LoadScript(const std::string& scriptName);
    void ReloadScript(const std::string& scriptName);
    // Runs the text as the chunk "chunk"; a Lua error is logged, never thrown. Without a VM does nothing.
    void SafeDoString(const std::string& scriptContent);
    void StartHotfix(bool restart);
    void StopHotfix();
    void StartGame();
    // The restart runs from the next frame.
    void Restart();
    engine::Routine CoroutineRestart();
    void Dispose() override;

    // The module loader: the chunk's bytes (the name rewritten to the chunk name), or nothing when the module is
    // not in the Lua bundle.
    static std::optional<std::vector<std::uint8_t>> CustomLoader(std::string& filepath);

    // Engine callbacks.
    void Update() override;
    void OnSceneLoaded(const engine::Scene& scene) override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // ---- native only ----

    // The check key of the signed Lua bundle (the luaPublicKey setting).
    static std::string luaPublicKey();
    // The instance when one is alive; never creates one.
    static LuaManager* Live() { return mInstance.Get(); }
    // CustomLoader's answer as chunk text (what the VM's loader hands to the chunk loader).
    static std::optional<std::string> LoadChunkText(std::string& filepath);
    // Whether InitLuaAB takes the signed load: the platform's Lua-encryption switch, unless set here.
    void SetSignedLoad(std::optional<bool> signedLoad) { m_signedLoad = signedLoad; }
    bool IsRestartRunning() const { return m_restartRunning; }
    bool IsRestartRequested() const { return isRestart; }
    const std::optional<std::vector<std::uint8_t>>& CSVariablesData() const { return csvariablesData; }

    // What every new VM gets after its loader and native modules: the Lua bindings. The default installs the
    // engine's bindings and this folder's; the application replaces it with the whole client's.
    using BindingsInstaller = std::function<void(engine::LuaEnv&)>;
    static void SetBindingsInstaller(BindingsInstaller installer);
    static void InstallDefaultBindings(engine::LuaEnv& env);
    // What every new VM of the manager gets besides its script loader: the native modules ("pb", "fixmath",
    // "pathing", "cutil", "rapidjson") and the installed bindings.
    static void PrepareLuaEnv(engine::LuaEnv& env);

    static void RegisterType();

private:
    // The routines' bodies take the manager as a handle, made when the routine is made: a routine that the scripts
    // keep unstarted may outlive the manager.
    static engine::Routine InitLuaABBody(engine::Ref<LuaManager> self);
    static engine::Routine LoadEncrptyLuaAssetBundleBody(engine::Ref<LuaManager> self);
    static engine::Routine CoroutineRestartBody(engine::Ref<LuaManager> self);
    // LoadChunkText's answer read in place: valid until the asset cache or CSVariables data changes.
    static std::optional<std::string_view> FindChunkText(std::string& filepath);

    std::string Name() const;
    void CloseVm();

    std::string m_assetbundleName;
    std::shared_ptr<engine::LuaEnv> luaEnv;
    engine::Ref<velko::LuaUpdater> luaUpdater;
    bool m_hasGameStart = false;
    bool isRestart = false;
    bool m_restartRunning = false;
    std::optional<bool> m_signedLoad;
    std::optional<std::vector<std::uint8_t>> csvariablesData;
};

}  // namespace qirn
