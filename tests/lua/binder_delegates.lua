-- Delegates: Lua functions as std::function members and parameters, C++ functions seen from Lua.
local T = require("assert")
local Counter = velko.Counter
local tests = {}

function tests.lua_function_becomes_a_delegate()
    local c = Counter()
    T.int(c:Fire(1), -1)
    local seen = {}
    c.onChange = function(v) seen[#seen + 1] = v; return v * 10 end
    T.int(c:Fire(4), 40)
    T.eq(seen, {4})
    c.onChange = nil
    T.int(c:Fire(4), -1)
end

function tests.a_delegate_reads_back_as_the_same_function()
    local c = Counter()
    local f = function(v) return v end
    c.onChange = f
    T.same(c.onChange, f)
end

function tests.cpp_delegates_are_callable_and_keep_their_identity()
    local add3 = Counter.MakeAdder(3)
    T.type(add3, "function")
    T.int(add3(4), 7)
    local c = Counter()
    c.onChange = add3
    T.int(c:Fire(1), 4)
    T.raises(add3, "bad argument #1", "x")
end

function tests.typed_lua_function_parameter()
    T.int(Counter.CallTwice(function(v) return v + 1 end, 1), 3)
    T.raises(Counter.CallTwice, "bad result #1 from LuaFunction (number expected, got string)",
             function() return "no" end, 1)
end

function tests.errors_inside_a_delegate_reach_the_caller()
    local c = Counter()
    c.onChange = function() error("inside") end
    T.raises(function() c:Fire(1) end, "inside")
end

function tests.only_registered_delegate_types_convert()
    T.raises(Counter.Namer, "is registered for Lua functions", function() return "n" end)
    T.eq(Counter.Namer(nil), "")
    T.raises(Counter.CallTwice, "function expected, got number", 5, 1)
end

return T.run(tests)
