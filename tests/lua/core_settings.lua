-- Settings and build switches from Lua: defaults, write-through fields, the startup strands, and the signing key
-- that scripts may read but never replace.
local T = require("assert")
local Setting = velko.Setting
local P = velko.PlatformConfig
local tests = {}

function tests.fields_read_their_defaults_and_the_applied_settings()
    T.eq(Setting.packageID, "ANXXX")
    T.eq(Setting.platformName, "TEST")
    T.eq(Setting.compressName, "KeyWujiangName")
    T.eq(Setting.framedataadd, host.reportBase .. "/frame/ZD/report")
    T.eq(Setting.isWhiteList, false)
    T.eq(Setting.resbanben, "")
    T.int(Setting.startupSplitStartPos, 4)
    T.eq(velko.Logger.errorReportUri, host.reportUri)
end

function tests.startup_addresses_decode_from_their_strands()
    T.eq(Setting.GetStartUpAdd1(), "https://one.example.test/startup")
    T.eq(Setting.GetStartUpAdd2(), "https://two.example.test/s")
    T.int(#Setting.StartupUrl1, host.startupSplitCount)
    local strands = StringHelper.EncodeStringToArray("https://four.example.test/", host.startupSplitCount,
                                                     Setting.startupSplitStartPos)
    Setting.StartupUrl3 = strands
    T.eq(Setting.StartupUrl3, strands)
    T.eq(Setting.GetStartUpAdd3(), "https://four.example.test/")
end

function tests.the_signing_key_is_readable_and_never_writable()
    T.eq(Setting.API_KEY, host.apiKey)
    T.raises(function() Setting.API_KEY = "x" end, "read-only")
    T.eq(Setting.API_KEY, host.apiKey)
end

function tests.the_strand_counts_are_not_reachable()
    T.raises(function() return Setting.startupSplitCount end, "unknown static member")
    T.raises(function() return Setting.ABNameMapSplitCount end, "unknown static member")
end

function tests.the_white_list_flag_reaches_the_logger()
    host.ClearConsole()
    Setting.isWhiteList = true
    T.eq(Setting.isWhiteList, true)
    velko.Logger.LogError("shown")
    Setting.isWhiteList = false
    velko.Logger.LogError("hidden")
    T.eq(host.Console("Error"), {"shown"})
end

function tests.fields_take_only_their_own_type()
    Setting.resbanben = "1.2.3"
    T.eq(Setting.resbanben, "1.2.3")
    Setting.iscut = true
    T.eq(Setting.iscut, true)
    local cases = {
        {function() Setting.forbidden = "yes" end, "boolean expected"},
        {function() Setting.startupSplitStartPos = 2.5 end, "no integer representation"},
        {function() Setting.packageID = nil end, "string expected"},
        {function() Setting.StartupUrl1 = {1, 2} end, "string expected"},
    }
    for _, c in ipairs(cases) do T.raises(c[1], c[2]) end
end

function tests.every_build_switch_is_off()
    T.eq({P.REGION_CHINA, P.REGION_SOUTHEASTASIA, P.REGION_CHINA2}, {"china", "SoutheastAsia", "china2"})
    local A = velko.AB_COMPRESS_TYPE
    T.eq({A.NONE, A.XOR, A.STATEGY1, A.STATEGY2}, {0, 1, 2, 3})
    T.int(P.GetABCompressType("x"), A.NONE)
    T.int(P.GetABCompressType(nil), A.NONE)
    T.eq({P.IsVietnamVersion(), P.IsZdIOSVersion(), P.IsVietnamIOSVersion(), P.IsEncrptyLua(Setting.platformName)},
         {false, false, false, false})
end

return T.run(tests)
