-- Controls and queries of one tween, kills by id and target, and kept handles of killed tweens.
local T = require("assert")
local tests = {}

local TC = velko.TweenCalls
local TO = velko.TweenOptions
local TK = velko.TweenControls

local function linear(duration, sink)
    return TO.SetEase(TC.To(function(x) sink.v = x end, 0, 1, duration), 1)
end

function tests.controls_and_queries()
    local sink = {v = 0}
    local t = linear(2, sink)
    local done = TK.WaitForCompletion(t)
    host.Step(2, 0.25)
    T.near(TK.Elapsed(t), 0.5, 1e-4)
    T.near(TK.ElapsedPercentage(t), 0.25, 1e-4)
    T.truthy(TK.IsPlaying(t))
    TK.Pause(t)
    host.Step(2, 0.25)
    T.near(TK.Elapsed(t), 0.5, 1e-4, "paused")
    TK.TogglePause(t)
    T.truthy(t:IsPlaying())
    TK.Goto(t, 1.5, true)
    T.near(sink.v, 0.75, 1e-4, "goto sets the value")
    T.falsy(done.isDone)
    TK.Complete(t)
    T.near(sink.v, 1, 1e-4)
    T.truthy(done:IsDone())
    T.falsy(TK.IsActive(t))
end

function tests.kills_by_id_and_target()
    local sink = {}
    local tr = engine.SceneObject("Target").transform
    TO.SetId(linear(1, sink), "fx")
    TO.SetId(linear(1, sink), 7)
    TO.SetTarget(linear(1, sink), tr)
    local cases = {{"fx", 1}, {7, 1}, {tr, 1}, {"none", 0}}
    for _, c in ipairs(cases) do T.int(TC.Kill(c[1]), c[2], "kill " .. tostring(c[1])) end
end

function tests.a_kept_handle_of_a_killed_tween_does_nothing()
    local old, new = {v = 0}, {v = 0}
    local t = linear(1, old)
    t:Kill()
    local fresh = linear(1, new)
    T.ne(t, fresh, "a new tween is a new handle")
    t:Complete()
    t:Goto(0.5)
    TK.Kill(t)
    T.falsy(t:IsActive())
    T.eq(TK.Duration(t), 0)
    T.truthy(fresh:IsActive(), "the old handle does not reach the new tween")
    host.Step(2, 0.25)
    T.near(new.v, 0.5, 1e-4)
    T.eq(old.v, 0)
end

return T.run(tests)
