#pragma once
// The client's bundle naming rule (AssetBundles::AssetBundleUtility), as the packed file names must follow it:
//   drop every "Assets/AssetsPackage/", drop every space, "." -> "_", with `fix` append FinalFixABName of the text
//   so far, append ".assetbundle", lower-case (ASCII).
//   "Assets/AssetsPackage/Lua" (fix)               -> "lualua.assetbundle"
//   "Assets/AssetsPackage/UI/Atlas/Main" (fix)     -> "ui/atlas/mainatlas.assetbundle"
//   "Assets/AssetsPackage/UI/My Atlas/a.b.png"     -> "ui/myatlas/a_b_png.assetbundle"

#include <optional>
#include <string>
#include <string_view>

namespace bundletool {

inline constexpr std::string_view AssetsFolderPrefix = "Assets/AssetsPackage/";
inline constexpr std::string_view AssetBundleSuffix = ".assetbundle";

// None for an empty path.
std::optional<std::string> BundleNameFor(std::string_view assetPath, bool fix);
// The second-to-last "/"-separated part (empty parts kept) when there are at least two, else the text itself.
std::string FinalFixABName(std::string_view text);

}  // namespace bundletool
