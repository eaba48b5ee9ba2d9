-- Bundle names and paths, the asset map and the configuration names, as scripts reach them.
local T = require("assert")
local U = AssetBundles.AssetBundleUtility
local tests = {}

function tests.naming_rule()
    local cases = {
        {"Assets/AssetsPackage/AssetsMap.bytes", true, "assetsmap_bytesassetsmap_bytes.assetbundle"},
        {"Assets/AssetsPackage/Lua", true, "lualua.assetbundle"},
        {"Assets/AssetsPackage/Lua", false, "lua.assetbundle"},
        {"Assets/AssetsPackage/UI/Atlas/Main", true, "ui/atlas/mainatlas.assetbundle"},
        {"Assets/AssetsPackage/Models/1001/body.mat", false, "models/1001/body_mat.assetbundle"},
        {"Assets/AssetsPackage/UI/My Atlas/a.b.png", false, "ui/myatlas/a_b_png.assetbundle"},
        {"", true, nil},
        {nil, false, nil},
    }
    for i, c in ipairs(cases) do
        T.eq(U.AssetBundlePathToAssetBundleName(c[1], c[2]), c[3], "case " .. i)
    end
    -- The shipped names come from the same rule.
    local C = AssetBundles.AssetBundleConfig
    T.eq(U.AssetBundlePathToAssetBundleName(C.AssetsFolderPrefix .. "Lua", true), C.LuaBundleName)
    T.eq(U.FinalFixABName("ui/atlas/main"), "atlas")
    T.eq(U.FinalFixABName("single"), "single")
end

function tests.package_paths()
    T.eq(U.PackagePathToAssetsPath("UI/x.prefab"), "Assets/AssetsPackage/UI/x.prefab")
    T.truthy(U.IsPackagePath("Assets/AssetsPackage/UI/x.prefab"))
    T.falsy(U.IsPackagePath("UI/x.prefab"))
    T.eq(U.AssetsPathToPackagePath("Assets/AssetsPackage/UI/x.prefab"), "UI/x.prefab")
    -- Packaged files are fetched from the package root without a scheme while no persistent copy exists.
    local root = U.GetStreamingAssetsFilePath()
    T.eq(U.GetAssetBundleFileUrl("KRVDOP"), U.GetStreamingAssetsFilePath("KRVDOP"))
    T.truthy(string.find(U.GetStreamingAssetsFilePath("KRVDOP"), root, 1, true) == 1)
    T.falsy(U.CheckPersistentFileExsits("KRVDOP"))
    T.eq(U.GetPersistentFilePath("a.bytes"), "file://" .. U.GetPersistentDataPath("a.bytes"))
    T.eq(U.GetPlatformName(engine.RuntimePlatform.Android), "Android")
end

function tests.map_out_parameters_are_extra_results()
    local map = AssetBundles.AssetsPathMapping()
    T.eq(map.AssetbundleName, "assetsmap_bytesassetsmap_bytes.assetbundle")
    T.eq(map.AssetName, "Assets/AssetsPackage/AssetsMap.bytes")
    map:Initialize("ui/a.assetbundle,UI/a/one.png\r\nui/a.assetbundle,UI/a/two.png\n\nshared/b.assetbundle,B/x.bytes,extra\n")
    local found, bundle, asset = map:MapAssetPath("UI/a/two.png")
    T.eq({found, bundle, asset}, {true, "ui/a.assetbundle", "UI/a/two.png"})
    found, bundle, asset = map:MapAssetPath("ui/a/two.png")  -- keys are case-sensitive
    T.falsy(found)
    T.isnil(bundle)
    T.isnil(asset)
    T.eq(select("#", map:MapAssetPath("nowhere")), 3)
    T.eq(map:GetAllAssetNames("ui/a.assetbundle"), {"UI/a/one.png", "UI/a/two.png"})
    T.eq(map:GetAllAssetNames("unknown.assetbundle"), {})
    T.eq(map:GetAssetBundleName("B/x.bytes"), "shared/b.assetbundle")
    T.isnil(map:GetAssetBundleName("B/y.bytes"))
    T.raises(function() map.AssetName = "x" end)
end

function tests.manifest_without_a_bundle_answers_empty()
    local m = AssetBundles.Manifest()
    T.eq(m.AssetbundleName, "KRVDOP")
    m.AssetbundleName = "other"
    T.eq(m.AssetbundleName, "other")
    T.eq(AssetBundles.Manifest.assetName, "AssetBundleManifest")
    T.isnil(m.assetbundleManifest)
    T.eq(m.Length, 0)
    T.raises(function() m.Length = 1 end, "read-only")
    T.eq(m:GetAllAssetBundleNames(), {})
    T.eq(m:GetAllDependencies("x"), {})
    T.falsy(m:GetAssetBundleHash("x").isValid)
    T.eq(m:GetAssetBundleHash("x"), engine.Hash128(0, 0, 0, 0))
end

function tests.configuration_names()
    local C = AssetBundles.AssetBundleConfig
    T.eq(C.DefaultAssetbundleName, "KRVDOP")
    T.eq(C.AssetBundleSuffix, ".assetbundle")
    T.eq(C.ExcludeFormApkFileName, "ExcludeFormApk.bytes")
    T.type(C.IsEditorMode, "boolean")
    T.raises(function() C.DefaultAssetbundleName = "x" end)
    T.eq(C.DefaultAssetbundleName, "KRVDOP")
    T.eq(AssetBundles.AssetsPathMapping.PATTREN, ",")
end

return T.run(tests)
