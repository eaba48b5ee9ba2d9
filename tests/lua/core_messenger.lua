-- The event messenger from Lua: Lua functions as listeners, removal by the same function, the signature check
-- shared with native listeners, permanent names.
local T = require("assert")
local M = velko.Messenger
local tests = {}

function tests.listeners_run_in_order_and_removal_finds_the_same_function()
    local seen = {}
    local a = function() seen[#seen + 1] = "a" end
    local b = function() seen[#seen + 1] = "b" end
    M.AddListener("E", a)
    M.AddListener("E", b)
    M.AddListener("E", a)
    M.Broadcast("E")
    T.eq(seen, {"a", "b", "a"})
    M.RemoveListener("E", a)
    M.RemoveListener("E", function() end)  -- another function: nothing to remove
    seen = {}
    host.BroadcastNative("E")
    T.eq(seen, {"a", "b"})
    M.RemoveListener("E", a)
    M.RemoveListener("E", b)
    T.falsy(host.HasEvent("E"))
    M.Broadcast("E")  -- an absent name does nothing
    T.eq(seen, {"a", "b"})
end

function tests.a_lua_listener_must_match_the_signature_of_the_name()
    host.AddIntListener("Gold")
    T.raises(function() M.AddListener("Gold", function() end) end,
             "Attempting to add listener with inconsistent signature for event type Gold. Current listeners " ..
             "have type Callback<int> and listener being added has type Callback")
    T.raises(function() M.Broadcast("Gold") end,
             'Broadcasting message "Gold" but listeners have a different signature than the broadcaster.')
    T.int(host.ListenerCount("Gold"), 1)
end

function tests.an_error_in_a_listener_stops_the_broadcast()
    local after = false
    M.AddListener("Boom", function() error("kaboom") end)
    M.AddListener("Boom", function() after = true end)
    T.raises(function() M.Broadcast("Boom") end, "kaboom")
    T.falsy(after)
end

function tests.a_nil_listener_leaves_an_empty_entry()
    M.AddListener("Empty", nil)
    T.truthy(host.HasEvent("Empty"))
    T.raises(function() M.Broadcast("Empty") end, "different signature than the broadcaster")
    T.raises(function() M.AddListener("Empty", 5) end, "function expected")
end

function tests.cleanup_keeps_only_permanent_names()
    local hits = 0
    M.MarkAsPermanent("Keep")
    M.AddListener("Keep", function() hits = hits + 1 end)
    M.AddListener("Drop", function() hits = hits + 100 end)
    M.Cleanup()
    M.Broadcast("Keep")
    M.Broadcast("Drop")
    T.eq(hits, 1)
    M.RemovedUIMgrOnBroad("Keep")
    T.falsy(host.HasEvent("Keep"))
end

function tests.message_names()
    T.eq(velko.MessageName.MN_TEST_MSG, "TestMsg")
end

return T.run(tests)
