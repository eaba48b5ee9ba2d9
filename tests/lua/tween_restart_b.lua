-- Runs in a new VM after tween_restart_a: the old tweens run on, their Lua functions do nothing.
local T = require("assert")
local tests = {}

function tests.old_callbacks_stay_silent()
    local updates = 0
    local mine = velko.TweenCalls.To(function() end, 0, 1, 0.5)
    mine:OnUpdate(function() updates = updates + 1 end)
    host.Step(4, 0.25)
    T.isnil(stale)
    T.isnil(staleUpdates)
    T.isnil(staleComplete)
    T.int(updates, 2, "only this VM's callback, once a frame")
    T.falsy(mine:IsActive())
end

return T.run(tests)
