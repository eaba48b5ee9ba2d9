#pragma once
// Where bundle files live and how bundles are named. Two roots: the packaged one (the read-only package data
// folder + "/AssetBundles") and the persistent one (the persistent data folder + "/AssetBundles", computed once).
// A bundle or package file is fetched from the persistent copy when there is one ("file://" address), else from
// the packaged path (no scheme).
//
//   AssetBundleUtility::AssetBundlePathToAssetBundleName("Assets/AssetsPackage/Lua", true);   // "lualua.assetbundle"
//   AssetBundleUtility::GetAssetBundleFileUrl("lualua.assetbundle");   // "file:///.../AssetBundles/lualua.assetbundle"
//
// Every public member except those marked "native only" is reachable from Lua by the same name; null texts from
// Lua arrive as "" and null answers are std::nullopt. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/Application.h"

namespace AssetBundles {

class AssetBundleUtility {
public:
    AssetBundleUtility() = delete;

    // The packaged root for an empty path, else the root combined with the path.
    static std::string GetStreamingAssetsFilePath(std::string_view path = {});
    static std::string GetStreamingAssetsDataPath(std::string_view path = {});
    // The persistent root for an empty path, else the root combined with the path.
    static std::string GetPersistentDataPath(std::string_view path = {});
    static std::string GetPersistentFilePath(std::string_view path = {});
    static bool CheckPersistentFileExsits(std::string_view path);
    // The persistent copy's "file://" address when it exists, else the packaged path.
    static std::string GetAssetBundleFileUrl(std::string_view path);

    static std::string PackagePathToAssetsPath(std::string_view path);
    static bool IsPackagePath(std::string_view path);
    // Logs "Asset path is not a package path!" and answers the path unchanged when it lacks the prefix.
    static std::string AssetsPathToPackagePath(std::string_view path);
    static std::string PackagePathToDataPath(std::string_view path);

    // The naming rule; null for an empty path.
    static std::optional<std::string> AssetBundlePathToAssetBundleName(std::string_view assetPath, bool fix);
    static std::string FinalFixABName(std::string_view text);

    // "iOS", "Android", or null (with an error report) for any other platform.
    static std::optional<std::string> GetPlatformName(engine::RuntimePlatform platform);

    // Native only: a bundle or stored file name that may be joined to a bundle root (not absolute, no "..").
    static bool IsSafeBundleName(std::string_view name);
    // Native only: forgets the persistent root, as a new process would.
    static void ResetPersistentPath();

private:
    static inline std::string m_persistentPath;
};

}  // namespace AssetBundles
