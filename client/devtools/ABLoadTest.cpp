#include "client/devtools/ABLoadTest.h"

#include <cmath>
#include <optional>

#include "client/assetbundles/AssetAsyncLoader.h"
#include "client/assetbundles/AssetBundleMgr.h"
#include "client/assetbundles/AssetBundleUtility.h"
#include "client/assetbundles/ResourceWebRequester.h"
#include "client/core/utility/GameUtility.h"
#include "client/core/logging/Logger.h"
#include "client/core/logging/LoggerHelper.h"
#include "client/launch/BuildUtils.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Format.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/Image.h"

namespace velko {
namespace {

using AssetBundles::AssetBundleMgr;

constexpr const char* AppVersionFile = "app_version.bytes";
constexpr const char* PackageNameFile = "package_name.bytes";
constexpr const char* ShaderBundle = "shaders.assetbundle";
constexpr const char* SpriteBundle = "ui/image/packaged/common/ty55_png.assetbundle";
constexpr const char* SpriteAsset = "assets/assetspackage/ui/image/packaged/common/ty55.png";
constexpr const char* UIBundle = "ui/prefabs/uitest.assetbundle";
constexpr const char* UIAsset = "assets/assetspackage/ui/prefabs/uitest/uitestab.prefab";
constexpr const char* UIParentPath = "UIRoot/LuanchLayer";

// Whole elapsed milliseconds since a time noted with Now().
double Now() { return engine::Time::GetRealtimeSinceStartupAsDouble(); }
long long ElapsedMs(double since) { return static_cast<long long>(std::floor((Now() - since) * 1000.0)); }

// The bundle of a finished requester; an error line and null when it has none.
engine::AssetBundle* BundleOf(AssetBundles::ResourceWebRequester* requester, const std::string& name) {
    engine::AssetBundle* bundle = requester ? requester->assetbundle() : nullptr;
    if (!bundle) Logger::LogError("ABLoadTest: no assetbundle " + name);
    return bundle;
}

}  // namespace

void ABLoadTest::RegisterType() { engine::ComponentRegistry::Register<ABLoadTest>("velko.ABLoadTest").TemplateOnly(); }

void ABLoadTest::OnCreate() {
    engine::Application::SetTargetFrameRate(TargetFrameRate);
    posQueue = {2, 1, 0, -1, -2};
    engine::DebugGui::AddDrawer(*this, [this] { OnGUI(); });
}

void ABLoadTest::OnStart() { StartRoutine(Init()); }

engine::Routine ABLoadTest::Init() {
    LoggerHelper::Instance()->Startup();
    double start = Now();
    co_await InitAppVersion();
    Logger::Log("InitAppVersion use {0}ms", ElapsedMs(start));
    start = Now();
    co_await InitPackageName();
    Logger::Log("InitPackageName use {0}ms", ElapsedMs(start));
    start = Now();
    co_await AssetBundleMgr::Instance()->Initialize();
    Logger::Log("AssetBundleManager Initialize use {0}ms", ElapsedMs(start));
}

engine::Routine ABLoadTest::InitAppVersion() {
    AssetBundles::ResourceWebRequester* request = AssetBundleMgr::Instance()->RequestAssetFileAsync(AppVersionFile, true);
    co_await request;
    const std::optional<std::string> failure = request->error();
    const std::string streamingAppVersion = request->text();
    request->Dispose();
    if (failure) {
        // Writing an empty version over the persistent one would make the next run wipe the bundles.
        Logger::LogError("ABLoadTest: no packaged " + std::string(AppVersionFile) + " (" + *failure +
                         "); the persistent version is left as it is");
        co_return;
    }
    const std::string persistentPath = AssetBundles::AssetBundleUtility::GetPersistentDataPath(AppVersionFile);
    const std::string persistentAppVersion = GameUtility::SafeReadAllText(persistentPath).value_or("");
    Logger::Log("streamingAppVersion = {0}, persistentAppVersion = {1}", streamingAppVersion, persistentAppVersion);
    if (!persistentAppVersion.empty() && qirn::BuildUtils::CheckIsNewVersion(persistentAppVersion, streamingAppVersion))
        GameUtility::SafeDeleteDir(AssetBundles::AssetBundleUtility::GetPersistentDataPath());
    GameUtility::SafeWriteAllText(persistentPath, streamingAppVersion);
}

engine::Routine ABLoadTest::InitPackageName() {
    AssetBundles::ResourceWebRequester* request = AssetBundleMgr::Instance()->RequestAssetFileAsync(PackageNameFile, true);
    co_await request;
    const std::string packageName = request->text();
    request->Dispose();
    Logger::Log("packageName = {0}", packageName);
}

void ABLoadTest::OnGUI() {
    using engine::DebugGui;
    const auto size = {DebugGui::Width(ButtonWidth), DebugGui::Height(ButtonHeight)};
    DebugGui::Space(ButtonSpace);
    if (DebugGui::Button("Create1001", size)) CreateFromAssetMap();
    DebugGui::Space(ButtonSpace);
    if (DebugGui::Button("UITest", size)) LoadUITest();
    DebugGui::Space(ButtonSpace);
    if (DebugGui::Button("LoadShader", size)) LoadShaders();
    if (DebugGui::Button("ModelTest", size)) LoadModelsDirect();
}

void ABLoadTest::CreateFromAssetMap() {
    for (int id : ModelIds) {
        const std::string path = engine::Format("Models/{0}/{0}_1.prefab", id);
        // A path the asset map does not hold gives no loader (the manager says so).
        if (AssetBundles::AssetAsyncLoader* loader = AssetBundleMgr::Instance()->LoadAssetAsync(path, "GameObject"))
            m_loadList.push_back({loader, loader->Generation()});
    }
}

void ABLoadTest::Update() {
    for (std::size_t i = m_loadList.size(); i-- > 0;) {
        const PendingLoad entry = m_loadList[i];
        if (entry.loader->Generation() != entry.generation) {
            m_loadList.erase(m_loadList.begin() + static_cast<std::ptrdiff_t>(i));  // disposed by someone else
            continue;
        }
        if (!entry.loader->IsDone()) continue;
        auto* prefab = dynamic_cast<engine::ObjectTemplate*>(entry.loader->asset());
        Place(prefab, "an asset-map load");
        entry.loader->Dispose();
        m_loadList.erase(m_loadList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ABLoadTest::Place(const engine::ObjectTemplate* prefab, const std::string& what) {
    if (!prefab) {
        Logger::LogError("ABLoadTest: " + what + " yielded no object template; nothing placed");
        return;
    }
    if (posQueue.empty()) {
        Logger::LogError("ABLoadTest: every position is taken; " + what + " is not placed");
        return;
    }
    const int x = posQueue.front();
    posQueue.pop_front();
    engine::SceneObject* instance = prefab->Instantiate();
    if (!m_wujiangRoot) m_wujiangRoot = engine::SceneObject::Create("WujiangRoot");
    instance->GetTransform()->SetParent(m_wujiangRoot->GetTransform(), false);
    instance->GetTransform()->SetLocalPosition({static_cast<float>(x), 0.0f, -1.0f});
}

void ABLoadTest::LoadModelsDirect() {
    for (int id : ModelIds) StartRoutine(LoadModelDirect(id));
}

engine::Routine ABLoadTest::LoadModelDirect(int id) {
    const double start = Now();
    const std::string bundleName = engine::Format("models/{0}.assetbundle", id);
    AssetBundles::ResourceWebRequester* request = AssetBundleMgr::Instance()->RequestAssetBundleAsync(bundleName);
    co_await request;
    const std::string what = engine::Format("model {0}", id);
    if (engine::AssetBundle* bundle = BundleOf(request, bundleName)) {
        Place(bundle->LoadAsset<engine::ObjectTemplate>(
                  engine::Format("assets/assetspackage/models/{0}/{0}_1.prefab", id)),
              what);
    }
    Logger::Log(std::to_string(id) + " Load wujiangPrefab use {0}ms", ElapsedMs(start));
}

void ABLoadTest::LoadShaders() { StartRoutine(LoadShaderBody()); }

engine::Routine ABLoadTest::LoadShaderBody() {
    AssetBundles::ResourceWebRequester* request = AssetBundleMgr::Instance()->RequestAssetBundleAsync(ShaderBundle);
    co_await request;
    engine::AssetBundle* bundle = BundleOf(request, ShaderBundle);
    if (!bundle) co_return;
    AssetBundleMgr::Instance()->AddAssetBundleCache(ShaderBundle, bundle);
    AssetBundleMgr::Instance()->AddAssetbundleAssetsCache(ShaderBundle);
}

void ABLoadTest::LoadUITest() { StartRoutine(LoadUITestBody()); }

engine::Routine ABLoadTest::LoadUITestBody() {
    AssetBundleMgr* mgr = AssetBundleMgr::Instance();
    AssetBundles::ResourceWebRequester* first = mgr->RequestAssetBundleAsync(SpriteBundle);
    co_await first;
    engine::AssetBundle* sprites = BundleOf(first, SpriteBundle);
    if (!sprites) co_return;
    sprites->LoadAsset(SpriteAsset);
    sprites->Unload(false);

    AssetBundles::ResourceWebRequester* second = mgr->RequestAssetBundleAsync(SpriteBundle);
    co_await second;
    engine::Ref<engine::AssetBundle> spritesAgain = BundleOf(second, SpriteBundle);
    if (!spritesAgain) co_return;

    AssetBundles::ResourceWebRequester* ui = mgr->RequestAssetBundleAsync(UIBundle);
    co_await ui;
    engine::AssetBundle* uiBundle = BundleOf(ui, UIBundle);
    if (!uiBundle) co_return;
    engine::Ref<engine::ObjectTemplate> prefab = uiBundle->LoadAsset<engine::ObjectTemplate>(UIAsset);
    uiBundle->Unload(false);
    if (engine::AssetBundle* b = spritesAgain.Get()) b->Unload(false);
    if (!prefab) {
        Logger::LogError(std::string("ABLoadTest: no object template ") + UIAsset);
        co_return;
    }

    engine::SceneObject* instance = prefab->Instantiate();
    if (engine::Transform* button = instance->GetTransform()->Find("backBtn")) {
        const engine::Image* image = button->GetComponent<engine::Image>();
        engine::Material* material = image ? image->GetMaterial() : nullptr;
        if (engine::Shader* shader = material ? material->GetShader() : nullptr) {
            // Bundled shaders are stand-ins: take the renderer's own by name.
            if (engine::Shader* own = engine::Shader::Find(shader->GetName())) material->SetShader(own);
        }
    }
    engine::SceneObject* parent = engine::SceneObject::Find(UIParentPath);
    if (!parent) {
        Logger::LogError(std::string("ABLoadTest: no ") + UIParentPath + "; the UI test stays at the top level");
        co_return;
    }
    engine::Transform* t = instance->GetTransform();
    t->SetParent(parent->GetTransform(), false);
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    t->SetLocalPosition({});
}

}  // namespace velko
