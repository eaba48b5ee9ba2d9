-- Loading through the bundle manager from a fixture package: the script steps frames through host.Step.
local T = require("assert")
local M = AssetBundles.AssetBundleMgr.Instance
local tests = {}

-- Steps frames until the handle (or routine) is done; bounded so a stuck load fails instead of hanging.
local function await(handle)
    for _ = 1, 100 do
        if handle.isDone then return handle end
        host.Step(1)
    end
    error("not done after 100 frames", 2)
end

local function contains(lines, text)
    for _, line in ipairs(lines) do
        if string.find(line, text, 1, true) then return true end
    end
    return false
end

local started = false
local function start()
    if started then return end
    started = true
    T.same(AssetBundles.AssetBundleMgr.Instance, M)
    await(M:Initialize())
    await(M:InitAssetMap())
end

function tests.a_template_loads_instantiates_and_the_loader_is_disposed()
    start()
    local loader = M:LoadAssetAsync("UI/panel.prefab")
    T.eq(loader.AssetName, "UI/panel.prefab")
    T.falsy(loader:IsDone())
    T.truthy(loader.progress < 1)
    await(loader)
    T.eq(loader:Progress(), 1)
    local template = loader.asset
    T.truthy(template ~= nil, "the template loaded")
    local copy = engine.SceneObject.Instantiate(template)
    T.eq(copy.name, "Panel(Clone)")
    T.eq(template:Instantiate().name, "Panel(Clone)")
    T.truthy(M:IsAssetLoaded("UI/panel.prefab"))
    T.same(M:GetAssetCache("UI/panel.prefab"), template)
    T.truthy(M:IsAssetBundleLoaded("ui/panel.assetbundle"))
    loader:Dispose()
    -- The loader went back to its pool: using it is an error, disposing it again is not.
    T.raises(function() return loader.asset end, "handle used after Dispose")
    T.raises(function() loader:Update() end, "handle used after Dispose")
    loader:Dispose()
    -- The asset stays cached after the loader has gone.
    T.same(M:GetAssetCache("UI/panel.prefab"), template)
end

function tests.a_text_asset_and_the_manifest()
    start()
    local loader = await(M:LoadAssetAsync("UI/readme.txt"))
    T.eq(loader.asset.text, "hello")
    T.eq(loader.asset.bytes, "hello")
    loader:Dispose()
    local manifest = M.curManifest
    T.eq(manifest:GetAllDependencies("ui/panel.assetbundle"), {"shared/dep.assetbundle"})
    T.eq(manifest:GetAllAssetBundleNames(), {"ui/panel.assetbundle", "shared/dep.assetbundle"})
    T.eq(manifest:GetAssetBundleHash("shared/dep.assetbundle"), engine.Hash128(1, 2, 3, 2))
    T.eq(manifest.Length, 2)
end

function tests.map_asset_path_gives_extra_results()
    start()
    T.eq({M:MapAssetPath("UI/readme.txt")}, {true, "ui/panel.assetbundle", "UI/readme.txt"})
    local found, bundle, asset = M:MapAssetPath("UI/missing.prefab")
    T.eq(found, false)
    T.isnil(bundle)
    T.isnil(asset)
end

function tests.a_missing_path_logs_and_gives_nil()
    start()
    T.isnil(M:LoadAssetAsync("UI/missing.prefab"))
    T.truthy(contains(host.Reports(), "No assetbundle at asset path :UI/missing.prefab"))
end

function tests.a_bundle_loader_and_a_request()
    start()
    local bl = M:LoadAssetBundleAsync("shared/dep.assetbundle")
    T.eq(bl.assetbundleName, "shared/dep.assetbundle")
    await(bl)
    local bundle = bl.assetbundle
    T.eq(bundle:GetAllAssetNames(), {"Assets/AssetsPackage/Shared/d.bytes"})
    T.eq(bundle:LoadAsset("Assets/AssetsPackage/Shared/d.bytes").text, "dep")
    T.same(M:GetAssetBundleCache("shared/dep.assetbundle"), bundle)
    local r = M:RequestAssetFileAsync("KRVDOP")
    T.eq(r.url, AssetBundles.AssetBundleUtility.GetAssetBundleFileUrl("KRVDOP"))
    await(r)
    T.isnil(r.error)
    T.eq(r.assetbundle:GetAllAssetNames(), {"AssetBundleManifest"})
    r:Dispose()
    T.raises(function() return r.url end, "handle used after Dispose")
    -- A requester of its own, driven by hand.
    local own = AssetBundles.ResourceWebRequester.Get()
    T.type(own.Sequence, "number")
    own:Init("nothing", host.packageDir .. "/AssetBundles/absent.bytes", true)
    local routine = own:Start()
    T.truthy(routine.isDone)
    own:Update()
    T.truthy(own.isDone)
    T.type(own.error, "string")
    own:Dispose()
end

function tests.encrypted_loader_refuses_and_reports()
    start()
    local cases = {
        {"../outside.assetbundle", "unsafe bundle name refused : ../outside.assetbundle"},
        {"absent.assetbundle", nil},  -- a missing packaged file: done, with the reader's error
    }
    for _, c in ipairs(cases) do
        local loader = velko.EncryptedABLoader(c[1])
        T.truthy(loader.isDone, c[1])
        T.ne(loader.error, "", c[1])
        if c[2] then T.eq(loader.error, c[2]) end
        T.isnil(loader.assetBundle, c[1])
        loader:Dispose()
        loader:Dispose()
    end
end

function tests.download_url_reads_back()
    start()
    M.DownloadUrl = "http://127.0.0.1:1/res/"
    T.eq(M.DownloadUrl, "http://127.0.0.1:1/res/")
    T.raises(function() return M.NoSuchMember end)
end

return T.run(tests)
