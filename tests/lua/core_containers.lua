-- The pooled containers' Lua face: type-name clean-up and the caching string builder.
local T = require("assert")
local CDS = CustomDataStruct
local tests = {}

function tests.type_names_lose_their_assembly_parts()
    local cases = {
        {"Game.Item", "Game.Item"},
        {"Game.Item, Assembly-Main", "Game.Item"},
        {"Game.VersionInfo", ""},
        {"Game.Pool[[Game.Item, Assembly-Main, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]], " ..
         "Assembly-Main, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", "Game.Pool[[Game.Item]]"},
    }
    for _, c in ipairs(cases) do T.eq(CDS.Helper.HandleTypeFullName(c[1]), c[2], c[1]) end
end

function tests.the_string_builder_chains_formats_and_caches()
    local sb = CDS.BetterStringBuilder(CDS.BetterStringBuilderBufferType.Both)
    T.same(sb:Append("n="):Append(5):Append(5.0):Append(true), sb)
    T.eq(sb:ToString(), "n=55True")
    sb:Clear():AppendFormat("{0}-{1:F2}", "x", 0.125):Insert(0, "<"):Replace("x", "y")
    T.eq(tostring(sb), "<y-0.13")
    T.int(sb:Length(), 7)
    T.isnil(sb:TryGetFromBuffer())
    sb:SaveToBuffer("<y-0.13")
    T.eq(sb:TryGetFromBuffer(), "<y-0.13")
    T.raises(function() CDS.BetterStringBuilder(7) end, "bufferType must be 0 to 3")
    T.raises(function() sb:Remove(5, 9) end, "")
    T.eq(CDS.BetterStringBuilder():AppendLine():Length(), 1)
end

function tests.the_helper_starts_and_cleans()
    CDS.Helper.Startup()
    CDS.Helper.Startup()
    CDS.Helper.Cleanup()
end

return T.run(tests)
