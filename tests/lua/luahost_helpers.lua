-- The Lua-facing helpers as the scripts use them: velko.LuaHelper, velko.LuaMessenger, velko.CoroutineRunner.
-- Bindings of the runner (tests/client/luahost/LuaHelpersTest.cpp): test.Step(n) runs n frames, test.WaitFrames(n)
-- makes a routine, test.Target has registered methods, test.Probe.Note records.

local T = require("assert")
local LuaHelper = velko.LuaHelper
local LuaMessenger = velko.LuaMessenger
local tests = {}

function tests.generic_types_by_parameter_count()
    local cases = {
        {LuaHelper.MakeGenericActionType({}), "Action"},
        {LuaHelper.MakeGenericActionType(nil), "Action"},
        {LuaHelper.MakeGenericActionType({"int", "string", "float"}), "Action<int,string,float>"},
        {LuaHelper.MakeGenericActionType({"int", "string", "float", "bool"}), "Action<int,string,float,bool>"},
        {LuaHelper.MakeGenericCallbackType({}), "Callback"},
        {LuaHelper.MakeGenericCallbackType({"long", engine.SceneObject}), "Callback<long,engine.SceneObject>"},
        {LuaHelper.MakeGenericListType("double"), "List<double>"},
        {LuaHelper.MakeGenericDictionaryType("string", LuaHelper.MakeGenericListType("int")),
         "Dictionary<string,List<int>>"},
    }
    for _, c in ipairs(cases) do T.eq(c[1].Name, c[2]) end
    T.truthy(LuaHelper.MakeGenericCallbackType({"int"}) == LuaHelper.MakeGenericCallbackType({"int"}))
    T.falsy(LuaHelper.MakeGenericCallbackType({"int"}) == LuaHelper.MakeGenericActionType({"int"}))
    T.raises(function() LuaHelper.MakeGenericActionType({"int", "int", "int", "int", "int"}) end, "no Action type with 5")
    T.raises(function() LuaHelper.MakeGenericCallbackType({"int", "int", "int", "int"}) end, "no Callback type with 4")
    T.raises(function() LuaHelper.MakeGenericListType("nosuchtype") end, "no type is named 'nosuchtype'")
end

function tests.containers_hold_values_of_their_types()
    local list = LuaHelper.CreateListInstance("int")
    T.eq(tostring(list), "List<int>")
    T.int(list:Add(1), 0)
    T.int(list:Add(2.0), 1)
    T.raises(function() list:Add(2.5) end, "cannot convert float 2.5 to int")
    T.raises(function() list:Add(2 ^ 40) end, "too large or too small for int")
    T.raises(function() list:Add("3") end, "cannot convert string to int")
    list:Insert(0, 7)
    T.int(list:Get(0), 7)
    T.eq(list.Count, 3)
    T.truthy(list:Contains(2))
    T.falsy(list:Contains("x"))
    T.eq(list:IndexOf(1), 1)
    T.truthy(list:Remove(7))
    list:RemoveAt(0)
    T.eq(list.Count, 1)
    T.raises(function() list:Get(1) end, "list index 1 is outside 0..0")
    T.raises(function() list:RemoveAt(-1) end, "outside")

    local array = LuaHelper.CreateArrayInstance("float", 3)
    T.eq(array.Length, 3)
    T.eq(array:Get(2), 0)
    array:Set(1, 0.5)
    T.eq(array:Get(1), 0.5)
    T.raises(function() array:Set(3, 1) end, "array index 3")
    T.raises(function() LuaHelper.CreateArrayInstance("int", -1) end, "negative")

    local objects = LuaHelper.CreateListInstance(engine.SceneObject)
    objects:Add(engine.SceneObject("held"))
    T.raises(function() objects:Add(LuaHelper.CreateListInstance("int")) end, "not a engine.SceneObject")
    T.eq(objects:Get(0).name, "held")

    local dict = LuaHelper.CreateDictionaryInstance("string", "bool")
    dict:Add("a", true)
    T.raises(function() dict:Add("a", false) end, "same key")
    dict:Set("a", false)
    dict:Set("b", true)
    T.eq(dict:Get("a"), false)
    T.eq({dict:TryGetValue("b")}, {true, true})
    T.eq({dict:TryGetValue("zz")}, {false})
    T.eq(dict:Keys(), {"a", "b"})
    T.raises(function() dict:Get("zz") end, "not in the dictionary")
    T.raises(function() dict:Set(nil, true) end, "must not be nil")
    T.truthy(dict:Remove("a"))
    T.eq(dict.Count, 1)
end

function tests.delegates_bind_registered_methods_only()
    local sum = LuaHelper.CreateActionDelegate(test.Target, "Sum", {"int", "int"})
    T.eq(tostring(sum), "Action<int,int>")
    sum(2, 3.0)
    T.eq(test.Target.last, 5)
    T.raises(function() sum(2) end, "parameter count mismatch")
    T.raises(function() sum(2, 0.5) end, "cannot convert float 0.5 to int")

    local target = test.Target.New(10)
    local add = LuaHelper.CreateCallbackDelegate(target, "Add", {"int"})
    add(5)
    T.eq(target.value, 15)
    local four = LuaHelper.CreateActionDelegate(test.Target, "Four", {"int", "int", "int", "int"})
    four(1, 2, 3, 4)
    T.eq(test.Target.last, 1234)
    -- By name alone: the plain action, so the method must take nothing.
    LuaHelper.CreateActionDelegate(target, "Reset")()
    T.eq(target.value, 0)
    T.raises(function() LuaHelper.CreateActionDelegate(target, "Add") end, "method 'Add' taking 0 arguments")

    T.raises(function() LuaHelper.CreateActionDelegate(test.Target, "Hidden", {}) end, "no registered static function 'Hidden'")
    T.raises(function() LuaHelper.CreateActionDelegate(test.Target, "Sum", {"int"}) end, "taking 1 arguments")
    T.raises(function() LuaHelper.CreateActionDelegate(target, "Sum", {"int", "int"}) end, "no registered method 'Sum'")
    T.raises(function() LuaHelper.CreateActionDelegate("int", "Sum", {}) end, "int has no registered methods")
end

function tests.broadcast_converts_arguments_to_the_listeners_types()
    LuaMessenger.MessageNameTypeMap:Set("IntEvent", LuaHelper.MakeGenericCallbackType({"int"}))
    local got = {}
    local listener = LuaMessenger.CreateDelegate("IntEvent", function(n) got[#got + 1] = n end)
    LuaMessenger.AddListener("IntEvent", listener)
    for _, v in ipairs({3.0, 2.5, 3.5, "12"}) do LuaMessenger.Broadcast("IntEvent", v) end
    T.eq(got, {3, 2, 4, 12})
    for _, n in ipairs(got) do T.int(n, n) end
    T.raises(function() LuaMessenger.Broadcast("IntEvent", 2 ^ 40) end, "too large or too small for int")
    T.raises(function() LuaMessenger.Broadcast("IntEvent", {}) end, "cannot convert reference to int")
    T.raises(function() LuaMessenger.Broadcast("IntEvent", 1, 2) end, "parameter count mismatch")
    T.raises(function() LuaMessenger.Broadcast("IntEvent") end, "one to three arguments")
    T.eq(LuaMessenger.CastType("long", 7.0), 7)
    T.eq(LuaMessenger.CastType("string", 1.5), "1.5")
    T.eq(LuaMessenger.CastType("bool", "true"), true)
    T.eq(LuaMessenger.CastType(engine.SceneObject, 2.5), 2.5)

    LuaMessenger.RemoveListener("IntEvent", LuaMessenger.CreateDelegate("IntEvent", function() end))
    LuaMessenger.Broadcast("IntEvent", 1)
    T.eq(#got, 5, "a delegate of another function removes nothing")
    local f = function(n) got[#got + 1] = -n end
    LuaMessenger.AddListener("IntEvent", LuaMessenger.CreateDelegate("IntEvent", f))
    LuaMessenger.RemoveListener("IntEvent", LuaMessenger.CreateDelegate("IntEvent", f))
    LuaMessenger.Broadcast("IntEvent", 9)
    T.eq(got[#got], 9, "removed by a second delegate of the same function")
    LuaMessenger.RemoveListener("IntEvent", listener)
    LuaMessenger.Broadcast("IntEvent", 10)  -- the C++ listener still hears it
    T.eq(#got, 6)

    -- Events whose listener type is not registered, or is not a delegate type.
    T.isnil(LuaMessenger.CreateDelegate("Unregistered", function() end))
    LuaMessenger.MessageNameTypeMap:Set("NotDelegate", "int")
    T.raises(function() LuaMessenger.CreateDelegate("NotDelegate", function() end) end, "int is not a delegate type")
    LuaMessenger.MessageNameTypeMap:Set("FourAction", LuaHelper.MakeGenericActionType({"int", "int", "int", "int"}))
    T.raises(function() LuaMessenger.CreateDelegate("FourAction", function() end) end, "at most 3 parameters")
    -- Any delegate type listens; a listener of another delegate type than the event's is refused.
    LuaMessenger.MessageNameTypeMap:Set("ActionEvent", LuaHelper.MakeGenericActionType({"int"}))
    local acted = {}
    LuaMessenger.AddListener("ActionEvent", LuaMessenger.CreateDelegate("ActionEvent", function(n) acted[#acted + 1] = n end))
    LuaMessenger.Broadcast("ActionEvent", 4.0)
    T.eq(acted, {4})
    T.int(acted[1], 4)
    T.raises(function()
        LuaMessenger.AddListener("ActionEvent", LuaMessenger.CreateDelegate("IntEvent", function() end))
    end, "inconsistent signature for event type ActionEvent")
    T.raises(function()
        LuaMessenger.AddListener("IntEvent", LuaMessenger.CreateDelegate("ActionEvent", function() end))
    end, "inconsistent signature for event type IntEvent")
    T.raises(function() LuaMessenger.AddListener("IntEvent", nil) end, "handler is nil")
    LuaMessenger.MessageNameTypeMap:Set("TwoArgs", LuaHelper.MakeGenericCallbackType({"string", "double"}))
    local pair
    LuaMessenger.AddListener("TwoArgs", LuaMessenger.CreateDelegate("TwoArgs", function(s, d) pair = {s, d} end))
    LuaMessenger.Broadcast("TwoArgs", 5, 2)
    T.eq(pair, {"5", 2.0})
    T.eq(math.type(pair[2]), "float")
end

function tests.message_name_type_map_is_shared_and_replaceable()
    local map = LuaHelper.CreateDictionaryInstance("string", "Type")
    map:Add("Replaced", LuaHelper.MakeGenericCallbackType({}))
    LuaMessenger.MessageNameTypeMap = map
    T.truthy(rawequal(LuaMessenger.MessageNameTypeMap, map))
    T.truthy(LuaMessenger.CreateDelegate("Replaced", function() end))
    T.raises(function() LuaMessenger.MessageNameTypeMap = LuaHelper.CreateDictionaryInstance("int", "Type") end,
        "must be a Dictionary<string,Type>")
end

function tests.coroutine_runner_waits_then_calls_back()
    local go = engine.SceneObject("Runner")
    local runner = go:AddMissingComponent(velko.CoroutineRunner)
    T.truthy(rawequal(go:AddMissingComponent("velko.CoroutineRunner"), runner))
    T.raises(function() go:AddMissingComponent("int") end, "int is not a component type")
    -- However it is reached, the runner is itself and a component.
    T.truthy(rawequal(go:GetComponent(velko.CoroutineRunner), runner))
    T.truthy(rawequal(velko.LuaHelper.AddMissingComponent(go, velko.CoroutineRunner), runner))
    T.truthy(rawequal(runner.sceneObject, go))
    T.eq(runner.enabled, true)
    local other = engine.SceneObject("Other"):AddComponent(velko.CoroutineRunner)
    T.eq(type(other.YieldAndCallback), "function")

    local calls = {}
    runner:YieldAndCallback(nil, function() calls[#calls + 1] = "next frame" end)
    runner:YieldAndCallback(test.WaitFrames(3), function() calls[#calls + 1] = "after routine" end)
    runner:YieldAndCallback(engine.WaitSeconds(0.05), function() calls[#calls + 1] = "after wait" end)
    T.eq(calls, {})
    test.Step(1)
    T.eq(calls, {"next frame"})
    test.Step(1)
    T.eq(calls, {"next frame"})
    test.Step(1)
    table.sort(calls)
    T.eq(calls, {"after routine", "after wait", "next frame"})
    T.raises(function() runner:YieldAndCallback(nil, nil) end, "callback must not be nil")
    T.raises(function() runner:YieldAndCallback(nil) end, "callback must not be nil")
    runner:YieldAndCallback(nil, function() error("callback broke") end)
    test.Step(1)  -- logged by the engine, not raised here
end

function tests.host_components_have_their_engine_members()
    for _, class in ipairs({qirn.SDKHelper, qirn.LuaManager}) do
        local go = engine.SceneObject("Host")
        local c = go:AddComponent(class)
        T.truthy(rawequal(c.sceneObject, go))
        T.truthy(rawequal(go:GetComponent(class), c))
        T.truthy(rawequal(c:GetComponent(class), c))
        c.enabled = false
        T.eq(c.enabled, false)
        engine.Object.DestroyNow(go)
    end
end

return T.run(tests)
