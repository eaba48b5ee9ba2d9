-- Leaves tweens running with Lua setters and callbacks; the VM closes after this script.
local T = require("assert")
local tests = {}

function tests.tweens_left_running()
    local t = velko.TweenCalls.To(function(x) stale = x end, 0, 1, 1)
    t:OnUpdate(function() staleUpdates = (staleUpdates or 0) + 1 end)
     :OnComplete(function() staleComplete = true end)
    host.Step(1, 0.25)
    T.eq(staleUpdates, 1)
end

return T.run(tests)
