#include "app/bundletool/BundleNaming.h"

#include "client/assetbundles/AssetBundleUtility.h"

namespace bundletool {

// The packed names must be exactly the ones the client computes, so the tool asks the client's rule.
std::string FinalFixABName(std::string_view text) { return AssetBundles::AssetBundleUtility::FinalFixABName(text); }

std::optional<std::string> BundleNameFor(std::string_view assetPath, bool fix) {
    return AssetBundles::AssetBundleUtility::AssetBundlePathToAssetBundleName(assetPath, fix);
}

}  // namespace bundletool
