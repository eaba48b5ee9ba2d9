-- Members of a plain bound class (velko.Counter): construction, statics, methods, overloads, properties,
-- constants, enums, defaults, out parameters, byte arrays, numbers, errors.
local T = require("assert")
local Counter = velko.Counter
local tests = {}

function tests.namespaces_are_global_tables()
    T.type(velko, "table")
    T.eq(tostring(velko.Counter), "class velko.Counter")
    T.eq(GlobalThing.Hello(), "hello")
end

function tests.constructors_by_call_and_new()
    T.eq(Counter().value, 0)
    T.eq(Counter(5).value, 5)
    T.eq(Counter.New(7).value, 7)
    T.raises(function() return Counter("x") end, "no overload of 'velko.Counter' takes (string)")
end

function tests.methods_and_properties()
    local c = Counter(1)
    T.eq(c:Add(2), 3)
    c.value = 10
    T.eq(c.value, 10)
    T.eq(c.sets, 1)
    T.raises(function() c.sets = 5 end, "velko.Counter.sets' is read-only")
    c.secret = "s3"
    T.eq(c:GetSecret(), "s3")
    T.raises(function() return c.secret end, "velko.Counter.secret' is write-only")
    T.raises(function() c.Add = 1 end, "cannot assign to method 'Add'")
end

function tests.method_called_with_dot_names_the_problem()
    local c = Counter(1)
    T.raises(function() return c.Add(2) end, "bad self for 'velko.Counter.Add'")
end

function tests.unknown_members_raise()
    local c = Counter()
    T.raises(function() return c.nope end, "unknown member 'nope' of velko.Counter")
    T.raises(function() c.nope = 1 end, "cannot set unknown member 'nope' of velko.Counter")
    T.raises(function() return Counter.Nope end, "unknown static member 'Nope' of velko.Counter")
    T.raises(function() Counter.Nope = 1 end, "cannot set unknown static member 'Nope'")
end

function tests.static_properties()
    Counter.created = 4
    T.int(Counter.created, 4)
    T.eq(Counter.version, "1.0")
    T.raises(function() Counter.version = "2" end, "read-only")
end

function tests.constants_and_enums()
    T.int(Counter.MAX, 99)
    T.eq(Counter.LABEL, "counter")
    T.int(Counter.Mode.Fast, 5)
    local c = Counter()
    c.mode = Counter.Mode.Slow
    T.int(c.mode, 1)
    T.raises(function() return Counter.Mode.Medium end, "unknown value 'Medium' of enum velko.Counter.Mode")
    T.raises(function() Counter.Mode.Off = 3 end, "enum velko.Counter.Mode is read-only")
    local names = {}
    for name, value in pairs(Counter.Mode) do names[name] = value end
    T.eq(names, {Off = 0, Slow = 1, Fast = 5})
    T.raises(function() c.mode = 2.5 end, "no integer representation")
end

function tests.overloads_by_count_then_type()
    local cases = {
        {{3}, "integer"},
        {{3.5}, "float"},
        {{3.0}, "float"},       -- a float subtype stays a float, even when integral
        {{"x"}, "string"},
        {{1, 2}, "two"},
    }
    for _, case in ipairs(cases) do
        T.eq(Counter.Describe(table.unpack(case[1])), case[2], "Describe(" .. tostring(case[1][1]) .. ")")
    end
    T.raises(function() return Counter.Describe(true) end, "no overload of 'velko.Counter.Describe' takes (boolean)")
    T.raises(function() return Counter.Describe(1, 2, 3) end, "takes (integer, integer, integer)")
end

function tests.default_arguments()
    local c = Counter()
    T.eq(c:Scale(5), 10)
    T.eq(c:Scale(5, 3), 15)
    T.eq(c:Scale(5, nil), 10)
    T.raises(function() return c:Scale() end,
             "bad argument #1 to 'velko.Counter.Scale' (number expected, got no value)")
    T.raises(function() return c:Scale(1, 2, 3) end,
             "bad argument #3 to 'velko.Counter.Scale' (no more than 2 arguments expected)")
end

function tests.out_parameters_are_extra_results()
    local ok, v = Counter.TryParse("42")
    T.eq(ok, true)
    T.int(v, 42)
    ok = Counter.TryParse("x")
    T.eq(ok, false)
    local q, r = Counter.DivMod(17, 5)
    T.eq({q, r}, {3, 2})
end

function tests.integer_parameters()
    local cases = {
        {Counter.Int32, 7, 7},
        {Counter.Int32, 2.0, 2},
        {Counter.Int32, -2147483648, -2147483648},
        {Counter.Byte, 255, 255},
        {Counter.Int64, math.maxinteger, math.maxinteger},
    }
    for i, case in ipairs(cases) do T.int(case[1](case[2]), case[3], "case " .. i) end
    local failing = {
        {Counter.Int32, 2.5, "number has no integer representation"},
        {Counter.Int32, 2 ^ 40, "out of range [-2147483648, 2147483647]"},
        {Counter.Int32, 2147483648, "out of range"},
        {Counter.Byte, 256, "out of range [0, 255]"},
        {Counter.Byte, -1, "out of range [0, 255]"},
        {Counter.Int64, 2 ^ 63, "out of range"},
        {Counter.Int32, 0 / 0, "no integer representation"},
        {Counter.Int32, "5", "number expected, got string"},
    }
    for _, case in ipairs(failing) do T.raises(case[1], case[3], case[2]) end
end

function tests.other_value_conversions()
    T.near(Counter.Float(1.5), 1.5)
    T.eq(math.type(Counter.Float(2)), "float")
    T.eq(Counter.Bool(false), true)
    T.raises(Counter.Bool, "boolean expected, got nil", nil)
    T.eq(Counter.Maybe(), "none")
    T.eq(Counter.Maybe(nil), "none")
    T.eq(Counter.Maybe(8), "8")
    T.eq(Counter.Range(3), {1, 2, 3})
    T.eq(Counter.Total({4, 5, 6}), 15)
    T.raises(Counter.Total, "element [2]: number expected, got string", {1, "x"})
end

function tests.byte_arrays_are_strings()
    T.eq(Counter.Reverse("ab\0c"), "c\0ba")
    T.eq(Counter.Reverse(""), "")
end

function tests.variadic_and_raw_functions()
    T.eq(Counter.Sum(), 0)
    T.eq(Counter.Sum(1, 2, 3.5), 6.5)
    T.eq(Counter.CountArgs(1, 2), 202)
    local n, tag = Counter.Raw(1, 2, 3)
    T.eq({n, tag}, {3, "raw"})
end

function tests.cpp_exceptions_become_lua_errors()
    local err = T.raises(Counter.Fail, "boom", "boom")
    T.truthy(err:find("binder_members.lua:%d+: boom") or err:find("boom"), err)
    T.raises(Counter.DivMod, "division by zero", 1, 0)
    -- the error is an ordinary Lua error: pcall catches it and Lua goes on
    local ok, msg = pcall(Counter.Fail, "again")
    T.eq(ok, false)
    T.truthy(msg:find("again", 1, true))
end

function tests.shared_objects_keep_identity()
    local a = Counter.Make(3)
    T.eq(a.value, 3)
    T.truthy(Counter.Same(a, a))
    T.falsy(Counter.Same(a, Counter.Make(3)))
    local keyed = {[a] = "a"}
    T.eq(keyed[a], "a")
end

function tests.value_types_pass_by_reference_when_the_function_takes_one()
    local v = engine.Vector3(1, 2, 3)
    Counter.Nudge(v)
    T.eq(v.x, 2)
end

function tests.bound_calls_inside_coroutines()
    local co = coroutine.wrap(function(start)
        local c = Counter(start)
        coroutine.yield(c:Add(1))
        T.raises(Counter.Fail, "in a coroutine", "in a coroutine")
        return c:Add(1)
    end)
    T.eq(co(1), 2)
    T.eq(co(), 3)
end

function tests.metamethods()
    T.eq(#Counter(4), 4)
end

return T.run(tests)
