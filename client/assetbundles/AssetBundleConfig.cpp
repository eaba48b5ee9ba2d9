#include "client/assetbundles/AssetBundleConfig.h"

#include <filesystem>

#include "client/assetbundles/AssetBundleUtility.h"
#include "client/core/utility/GameUtility.h"
#include "engine/runtime/Application.h"

namespace AssetBundles {

namespace {

int ReadFlag(const char* fileName, bool defaultValue) {
    const std::string path = AssetBundleUtility::GetStreamingAssetsDataPath(fileName);
    const std::optional<std::string> text = velko::GameUtility::SafeReadAllText(path);
    if (!text) {
        velko::GameUtility::SafeWriteAllText(path, defaultValue ? "1" : "0");
        return defaultValue ? 1 : 0;
    }
    return *text == "1" ? 1 : 0;
}

void WriteFlag(const char* fileName, bool value) {
    velko::GameUtility::SafeWriteAllText(AssetBundleUtility::GetStreamingAssetsDataPath(fileName), value ? "1" : "0");
}

}  // namespace

std::string AssetBundleConfig::AssetBundlesBuildOutputPath() {
    const std::string path = (std::filesystem::current_path() / AssetBundlesOutputFolderName).string();
    velko::GameUtility::CheckDirAndCreateWhenNeeded(path);
    return path;
}

std::string AssetBundleConfig::AssetBundlesCommitPath() {
    return (std::filesystem::path(AssetBundlesBuildOutputPath()) / AssetBundlesCommitFolderName).string();
}

std::string AssetBundleConfig::LocalSvrAppPath() {
    return (std::filesystem::path(engine::Application::DataPath()) / localSvrAppPath).string();
}

std::string AssetBundleConfig::LocalSvrAppWorkPath() { return AssetBundlesBuildOutputPath(); }

bool AssetBundleConfig::IsEditorMode() {
    if (mIsEditorMode == -1) mIsEditorMode = ReadFlag(EditorModeFileName, false);
    return mIsEditorMode == 1;
}

void AssetBundleConfig::SetIsEditorMode(bool value) {
    const int next = value ? 1 : 0;
    if (next == mIsEditorMode) return;
    mIsEditorMode = next;
    WriteFlag(EditorModeFileName, value);
    if (value) SetIsSimulateMode(false);
}

bool AssetBundleConfig::IsSimulateMode() {
    if (mIsSimulateMode == -1) mIsSimulateMode = ReadFlag(SimulateModeFileName, true);
    return mIsSimulateMode == 1;
}

void AssetBundleConfig::SetIsSimulateMode(bool value) {
    const int next = value ? 1 : 0;
    if (next == mIsSimulateMode) return;
    mIsSimulateMode = next;
    WriteFlag(SimulateModeFileName, value);
    if (value) SetIsEditorMode(false);
}

void AssetBundleConfig::ResetModeFlags() {
    mIsEditorMode = -1;
    mIsSimulateMode = -1;
}

}  // namespace AssetBundles
