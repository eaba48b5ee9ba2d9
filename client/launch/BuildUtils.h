#pragma once
// The build's text-file names, the one version comparison of the client, and readers that pull single values
// out of the platform SDK script text (for build and tool scripts, reached from Lua).
//
//   qirn::BuildUtils::CheckIsNewVersion("1.9.9", "1.10.0");        // true: fields compare as numbers
//   qirn::BuildUtils::GetPackageRegion("Android");                  // "china" when the script has none
//
// The readers do not parse Lua: they take the text after the first occurrence of a function name. A reader whose
// name is followed by no double quote (or no "return"), or whose integer is not a number, throws BuildScriptError.
// A missing script counts as a script without the name, so the fallbacks apply. Main thread only.

#include <stdexcept>
#include <string>
#include <string_view>

namespace qirn {

class BuildScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BuildUtils {
public:
    BuildUtils() = delete;

    static constexpr const char* PackageNameFileName = "package_name.bytes";
    static constexpr const char* AppVersionFileName = "app_version.bytes";
    static constexpr const char* ResVersionFileName = "res_version.bytes";
    static constexpr const char* AssetBundlesSizeFileName = "assetbundls_size.bytes";
    static constexpr const char* UpdateNoticeFileName = "updatenotice.txt";
    static constexpr const char* LuaABFileName = "lualua.assetbundle";
    static constexpr const char* AssetsMapFileName = "assetsmap_bytesassetsmap_bytes.assetbundle";
    static constexpr const char* NoticeTipABName = "ui/prefabs/noticetipprefabs.assetbundle";
    static constexpr const char* StartUpFileName = "startup_backup.bytes";
    static constexpr const char* PackageRegionFileName = "package_region.bytes";

    // True when targetVersion's (major, minor, patch) is greater than sourceVersion's. Fewer than three fields:
    // false. A field that is not a signed 32-bit decimal (blanks around it allowed): one error report, false.
    static bool CheckIsNewVersion(std::string_view sourceVersion, std::string_view targetVersion);

    static std::string GetProductName(const std::string& platformName);
    static std::string GetPackageName(const std::string& platformName);
    static std::string GetResourceFolderName(const std::string& platformName);
    static std::string GetLoginBackground(const std::string& platformName);
    static std::string GetPackageRegion(const std::string& platformName);
    static std::string GetStrartupUrl(const std::string& platformName, const std::string& luaFunctionName);
    static std::string GetDefaultStrartupUrl(const std::string& luaFunctionName);
    static bool IsGooglePlay(const std::string& platformName);
    static bool IsFullPackage(const std::string& platformName);
    static int GetCodeObfuscatorType(const std::string& platformName);

    // ---- native only ----
    static std::string PlatformScriptPath(const std::string& platformName);
    static std::string PlatformBaseScriptPath();
    // A signed 32-bit decimal with optional ASCII blanks around it; throws BuildScriptError otherwise.
    static int ParseInt32(std::string_view text);
    // Trims white space (ASCII and the Unicode spaces) at both ends.
    static std::string_view Trim(std::string_view text);
};

}  // namespace qirn
