-- Options of one tween and sequences, built from Lua.
local T = require("assert")
local tests = {}

local TC = velko.TweenCalls
local TO = velko.TweenOptions
local TK = velko.TweenControls

function tests.ease_loops_and_complete_chain()
    local v, peak, completes = 0, 0, 0
    local t = TC.To(function(x) v = x; peak = math.max(peak, x) end, 0, 10, 1)
    t:SetEase(27):SetLoops(2, 1):OnComplete(function() completes = completes + 1 end)
    host.Step(4, 0.25)
    T.truthy(peak > 10, "out-back overshoots: " .. peak)
    T.near(v, 10, 1e-4, "first loop ends at the end value")
    host.Step(4, 0.25)
    T.near(v, 0, 1e-4, "the yoyo loop runs back")
    T.int(completes, 1)
    T.falsy(TK.IsActive(t))
end

function tests.bad_numbers_and_lua_made_native_delegates_raise()
    local t = TC.To(function() end, 0, 1, 1)
    local cases = {
        {function() TO.SetEase(t, 32) end, "32"},
        {function() TO.SetEase(t, -1) end, "-1"},
        {function() TO.SetEase(t, 2.5) end, ""},
        {function() TO.SetLoops(t, 2, 3) end, "unknown loop type"},
        {function() TO.SetUpdate(t, 5) end, "unknown update type"},
        {function() TO.SetEase(t, function() return 0 end) end, "Lua function"},
        {function() TO.OnWaypointChange(t, function() end) end, "Lua function"},
        {function() TO.Append(t, TC.To(function() end, 0, 1, 1)) end, "not a sequence"},
    }
    for _, c in ipairs(cases) do T.raises(c[1], c[2]) end
    T.truthy(TK.IsActive(t), "a refused option loses nothing")
end

function tests.a_sequence_places_its_parts()
    local a, b, c, calls = 0, 0, 0, {}
    local s = TC.NewSequence()
    s:Append(TO.SetEase(TC.To(function(x) a = x end, 0, 1, 1), 1))
     :Join(TO.SetEase(TC.To(function(x) b = x end, 0, 1, 0.5), 1))
     :AppendInterval(1)
     :AppendCallback(function() calls[#calls + 1] = "mid" end)
    TO.Append(s, TO.SetEase(TC.To(function(x) c = x end, 0, 1, 1), 1))
    TO.OnComplete(s, function() calls[#calls + 1] = "done" end)
    T.near(TK.Duration(s), 3, 1e-4, "1 s, joined 0.5 s, 1 s interval, 1 s")
    host.Step(2, 0.25)
    T.near(a, 0.5, 1e-4)
    T.near(b, 1, 1e-4, "joined: starts with the first")
    host.Step(8, 0.25)
    T.near(c, 0.5, 1e-4, "the last starts at 2 s")
    T.eq(calls, {"mid"})
    host.Step(2, 0.25)
    T.near(c, 1, 1e-4)
    T.eq(calls, {"mid", "done"})
end

return T.run(tests)
