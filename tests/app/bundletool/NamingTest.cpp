/*
 * Pins down how asset paths become bundle names, and how the suffix added in fix mode is chosen.
 * Both tests run tables of input and exact expected output, so a changed naming rule fails on the
 * row it affects.
 */
#include <gtest/gtest.h>

#include "app/bundletool/BundleNaming.h"

using bundletool::BundleNameFor;
using bundletool::FinalFixABName;

TEST(BundleNaming, FollowsTheClientRule) {
    struct Case {
        std::string path;
        bool fix;
        const char* name;
    };
    // With fix set, the second to last part is appended before the extension: "ui/atlas/main"
    // gains "atlas", while a lone "lua" gains itself and becomes "lualua". Dots inside the path
    // turn into underscores.
    const Case cases[] = {
        {"Assets/AssetsPackage/Lua", true, "lualua.assetbundle"},
        {"Assets/AssetsPackage/Lua", false, "lua.assetbundle"},
        {"Assets/AssetsPackage/AssetsMap.bytes", true, "assetsmap_bytesassetsmap_bytes.assetbundle"},
        {"Assets/AssetsPackage/UI/Atlas/Main", true, "ui/atlas/mainatlas.assetbundle"},
        {"Assets/AssetsPackage/UI/Prefabs/NoticeTip", true, "ui/prefabs/noticetipprefabs.assetbundle"},
        {"Assets/AssetsPackage/UI/My Atlas/a.b.png", false, "ui/myatlas/a_b_png.assetbundle"},
        {"Assets/AssetsPackage/Models/1001/body.mat", false, "models/1001/body_mat.assetbundle"},
        // One pass: what a removal brings together is not removed again.
        {"Assets/Assets" "Assets/AssetsPackage/" "Package/x", false, "assets/assetspackage/x.assetbundle"},
        // Only U+0020 goes, and only ASCII letters are lowered.
        {"Assets/AssetsPackage/a\tb", false, "a\tb.assetbundle"},
        {"Assets/AssetsPackage/\xc3\x84/X", false, "\xc3\x84/x.assetbundle"},
        {"Shaders", true, "shadersshaders.assetbundle"},
    };
    for (const Case& c : cases) EXPECT_EQ(BundleNameFor(c.path, c.fix), c.name) << c.path << " fix " << c.fix;
    // An empty path has no name at all, rather than a bare ".assetbundle".
    EXPECT_EQ(BundleNameFor("", true), std::nullopt);
    EXPECT_EQ(BundleNameFor("", false), std::nullopt);
}

TEST(BundleNaming, FinalFixTakesTheSecondToLastPart) {
    // Empty parts count. "a/" ends in an empty part, so "a" is second to last, and "a//b" gives
    // the empty part between its slashes.
    const std::pair<const char*, const char*> cases[] = {
        {"ui/atlas/main", "atlas"}, {"lua", "lua"}, {"a/", "a"}, {"/a", ""}, {"", ""}, {"a//b", ""},
    };
    for (const auto& [text, fix] : cases) EXPECT_EQ(FinalFixABName(text), fix) << text;
}
