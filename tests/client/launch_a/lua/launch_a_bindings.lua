-- The launcher's Lua face: qirn.StartupParam and qirn.BuildUtils.
local T = require("assert")
local P = qirn.StartupParam
local B = qirn.BuildUtils

local tests = {}

function tests.params_add_get_remove()
    P.AddParam("a", "1")
    T.eq(P.GetParam("a"), "1")
    P.AddParam("a", "2")
    T.eq(P.GetParam("a"), "2")
    P.RemoveParam("a")
    P.RemoveParam("never there")
    T.eq(P.GetParam("a"), "")
end

function tests.cached_values_read_as_text()
    P.CacheParams({flag = true, off = false, n = 616, f = 1.5, s = "x", list = {1, 2}, obj = {k = "v"}, e = ""})
    T.eq(P.GetParam("flag"), "True")
    T.eq(P.GetParam("off"), "False")
    T.eq(P.GetParam("n"), "616")
    T.eq(P.GetParam("f"), "1.5")
    T.eq(P.GetParam("s"), "x")
    T.eq(P.GetParam("list"), "[1,2]")
    T.eq(P.GetParam("obj"), '{"k":"v"}')
    T.eq(P.GetParam("e"), "")
end

function tests.two_replies_merge()
    P.CacheParams({first = "1", both = "old"})
    P.CacheParams({both = "new", second = "2"})
    T.eq(P.GetParam("first"), "1")
    T.eq(P.GetParam("both"), "new")
    T.eq(P.GetParam("second"), "2")
end

function tests.scripts_replace_the_whole_table()
    P.AddParam("gone", "1")
    local t = P.paramCaches
    T.eq(t.gone, "1")
    P.paramCaches = {mine = 7}
    T.eq(P.GetParam("gone"), "")
    T.eq(P.GetParam("mine"), "7")
    P.paramCaches = nil
    T.eq(P.paramCaches, nil)
    T.eq(P.GetParam("mine"), "")
    P.AddParam("fresh", "y")            -- a write starts a new table
    T.eq(P.paramCaches, {fresh = "y"})
end

function tests.bad_values_are_lua_errors()
    local ok = pcall(P.CacheParams, {f = function() end})
    T.eq(ok, false)
    local loop = {}
    loop.self = loop
    T.eq((pcall(P.CacheParams, {loop = loop})), false)
    T.eq((pcall(function() P.paramCaches = "text" end)), false)
end

function tests.build_utils()
    T.eq(B.CheckIsNewVersion("1.9.9", "1.10.0"), true)
    T.eq(B.CheckIsNewVersion("1.2.3", "1.2.3"), false)
    T.eq(B.AssetBundlesSizeFileName, "assetbundls_size.bytes")
    T.eq(B.StartUpFileName, "startup_backup.bytes")
    T.eq(B.GetPackageRegion("NoSuchPlatform"), "china")
end

return T.run(tests)
