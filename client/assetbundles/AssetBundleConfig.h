#pragma once
// Names of the bundle subsystem's folders and files, the build tool's paths, and the two editor switches kept as
// flag files in the packaged bundle root. Every member is reachable from Lua by the same name; the two flags are
// read-write properties (IsEditorMode / SetIsEditorMode on this side). Main thread only.

#include <string>

namespace AssetBundles {

class AssetBundleConfig {
public:
    AssetBundleConfig() = delete;

    static constexpr const char* localSvrAppPath = "Editor/AssetBundle/LocalServer/AssetBundleServer.exe";
    static constexpr const char* AssetBundlesOutputFolderName = "../AssetBundles";
    static constexpr const char* AssetBundlesFolderName = "AssetBundles";
    static constexpr const char* AssetBundlesCommitFolderName = "Commit";
    static constexpr const char* AssetBundleSuffix = ".assetbundle";
    static constexpr const char* AssetsFolderName = "AssetsPackage";
    static constexpr const char* AssetsFolderPrefix = "Assets/AssetsPackage/";
    static constexpr const char* AssetsPathMapFileName = "AssetsMap.bytes";
    static constexpr const char* VariantsMapFileName = "VariantsMap.bytes";
    static constexpr const char* AssetBundleServerUrlFileName = "AssetBundleServerUrl.txt";
    static constexpr const char* VariantMapParttren = "Variant";
    static constexpr const char* CommonMapPattren = ",";
    static constexpr const char* EditorModeFileName = "EditorMode.bytes";
    static constexpr const char* SimulateModeFileName = "SimulateMode.bytes";
    static constexpr const char* ExcludeFormApkFileName = "ExcludeFormApk.bytes";
    static constexpr const char* ABDownloadFileName = "ab_download.bytes";
    static constexpr const char* ABHotfixFileName = "ab_hotfix.bytes";
    static constexpr const char* CompressKeyFileName = "compresskey.bytes";
    static constexpr const char* CompressNameMap = "KeyWujiangName.bytes";
    static constexpr const char* CSVariablesFile = "CSVariable.bytes";
    static constexpr const char* TotalCSVariablesFile = "TotalCSVariable.lua";
    static constexpr const char* DefaultAssetbundleName = "KRVDOP";
    static constexpr const char* ScriptsInPrefabFileName = "ScriptsInPrefab.txt";

    // The bundles that are always fetched whole, never through the versioned bundle cache; each name has this one
    // definition (the naming rule gives the first two from "Assets/AssetsPackage/Lua" and ".../AssetsMap.bytes").
    static constexpr const char* LuaBundleName = "lualua.assetbundle";
    static constexpr const char* AssetsMapBundleName = "assetsmap_bytesassetsmap_bytes.assetbundle";
    static constexpr const char* NoticeTipBundleName = "ui/prefabs/noticetipprefabs.assetbundle";

    // The current directory combined with "../AssetBundles"; the folder is created when missing.
    static std::string AssetBundlesBuildOutputPath();
    static std::string AssetBundlesCommitPath();
    static std::string LocalSvrAppPath();
    static std::string LocalSvrAppWorkPath();

    // Read once from their flag files (a missing file is written with the default: "0" for the editor flag, "1"
    // for the simulate flag); setting one of them true sets the other false.
    static bool IsEditorMode();
    static void SetIsEditorMode(bool value);
    static bool IsSimulateMode();
    static void SetIsSimulateMode(bool value);

    // Native only: forgets the flags read so far, so the next read goes to the files again (a fresh process).
    static void ResetModeFlags();

private:
    static inline int mIsEditorMode = -1;
    static inline int mIsSimulateMode = -1;
};

}  // namespace AssetBundles
