-- rapidjson: JSON text <-> Lua values.
local T = require("assert")
local json = require("rapidjson")

local null = json.null

local tests = {}

function tests.decode_values()
    local cases = {
        {'{"a":1,"b":[true,false,null],"c":"x"}', {a = 1, b = {true, false, null}, c = "x"}},
        {'[1, 2.5, -3, "\\u00e9\\n"]', {1, 2.5, -3, "é\n"}},
        {'"plain"', "plain"},
        {'null', null},
        {' 42 ', 42},
        {'[[[]]]', {{{}}}},
        {'{"nested":{"deep":{"v":[{}]}}}', {nested = {deep = {v = {{}}}}}},
        {'{"a":1,"a":2}', {a = 2}},                       -- the last duplicate wins
        {'[null, null]', {null, null}},                  -- nulls keep their places
    }
    for _, c in ipairs(cases) do T.eq(json.decode(c[1]), c[2], c[1]) end
end

function tests.decode_keeps_integers_apart_from_floats()
    local v = json.decode('[1, 1.0, -0, 9223372036854775807, -9223372036854775808, 1e2, 18446744073709551615]')
    T.int(v[1], 1)
    T.eq(math.type(v[2]), "float")
    T.int(v[3], 0)
    T.int(v[4], math.maxinteger)
    T.int(v[5], math.mininteger)
    T.eq(math.type(v[6]), "float")
    T.eq(v[7], 18446744073709551615.0, "beyond the integer range: a float, not wrapped")
    T.eq(math.type(v[7]), "float")
end

function tests.decode_errors()
    local cases = {
        {'{"a":}', "parse error"},
        {'[1, 2', "parse error"},
        {'', "parse error"},
        {'[1] x', "parse error"},              -- trailing text
        {'{}\0garbage', "parse error"},         -- trailing bytes after a NUL
        {'["a\0b"]', "parse error"},            -- a NUL is no JSON text anywhere
        {'{a:1}', "parse error"},
        {'"\xff"', "parse error"},             -- not UTF-8
        {'[1e400]', "rapidjson.decode"},
        {string.rep("[", 1001) .. string.rep("]", 1001), "nesting deeper than 1000 levels"},
    }
    for _, c in ipairs(cases) do
        local err = T.raises(json.decode, c[2], c[1])
        T.truthy(err:find("rapidjson.decode: ", 1, true), err)
    end
    T.raises(json.decode, "string expected, got number", 12)
    T.eq(#json.decode(string.rep("[", 1000) .. string.rep("]", 1000)), 1, "1000 levels are fine")
end

function tests.encode_values()
    local cases = {
        {{1, 2, 3}, "[1,2,3]"},
        {{a = 1, b = "x"}, '{"a":1,"b":"x"}'},
        {{}, "{}"},                                    -- an unmarked empty table is an object
        {json.array(), "[]"},
        {json.object(), "{}"},
        {json.array({}), "[]"},
        {{list = json.array(), map = json.object()}, '{"list":[],"map":{}}'},
        {{1, null, 3}, "[1,null,3]"},
        {{[1] = "a", [3] = "c"}, '{"1":"a","3":"c"}'},   -- keys not exactly 1..n: an object
        {{1, 2, x = 3}, '{"1":1,"2":2,"x":3}'},
        {{[-1] = true}, '{"-1":true}'},
        {2.5, "2.5"}, {2.0, "2.0"}, {7, "7"}, {math.mininteger, "-9223372036854775808"},
        {"é\"\\\n", '"é\\"\\\\\\n"'},
        {null, "null"}, {nil, "null"}, {true, "true"},
        {{z = 1, a = 2, m = 3}, '{"a":2,"m":3,"z":1}'},   -- members sorted by key
    }
    for i, c in ipairs(cases) do T.eq(json.encode(c[1]), c[2], "case " .. i) end
    T.eq(json.encode({a = {1}}, true), '{\n  "a": [\n    1\n  ]\n}', "pretty")
end

function tests.round_trip()
    local texts = {
        '{"a":[1,2.5,"x",null,true,{},[]],"b":{"c":{"d":[]}},"e":-7}',
        '[[],{},[{}],[null]]',
        '"just text"',
        '[0.1,1e-07,123456789012,-0.5]',
    }
    for _, text in ipairs(texts) do
        T.eq(json.encode(json.decode(text)), text, text)
    end
    local shared = {1, 2}
    T.eq(json.encode({a = shared, b = shared}), '{"a":[1,2],"b":[1,2]}', "a table used twice is not a cycle")
end

function tests.encode_errors()
    local cyclic = {}
    cyclic.self = cyclic
    local deep = {}
    local t = deep
    for _ = 1, 1000 do t[1] = {}; t = t[1] end
    local cases = {
        {{f = print}, "cannot encode a function (at .f)"},
        {{1, {2, coroutine.create(print)}}, "cannot encode a thread (at [2][2])"},
        {{0 / 0}, "cannot encode NaN or infinity"},
        {{x = math.huge}, "cannot encode NaN or infinity (at .x)"},
        {cyclic, "cannot encode a cyclic table (at .self)"},
        {{[1.5] = 1}, "table key of type float"},
        {{[true] = 1}, "table key of type boolean"},
        {{"\xff"}, "not valid UTF-8"},
        {{["\xfe"] = 1}, "key is not valid UTF-8"},
        {json.array({1, nil, 3}), "array table has a hole"},
        {json.array({x = 1}), "not an index"},
        {deep, "nesting deeper than 1000 levels"},
        {{[1] = "a", ["1"] = "b"}, "both as a string and as an integer (at .1)"},
        {{u = require("fixmath").one}, "cannot encode a userdata (at .u)"},
    }
    for i, c in ipairs(cases) do
        local err = T.raises(json.encode, c[2], c[1])
        T.truthy(err:find("rapidjson.encode: ", 1, true), "case " .. i .. ": " .. err)
    end
    T.raises(json.encode, "bad argument #1")
    T.raises(json.encode, "boolean expected", {}, "yes")
end

function tests.markers()
    local t = json.array({1, 2})
    T.same(json.object(t), t, "marking returns the table; re-marking switches")
    T.eq(json.encode(t), '{"1":1,"2":2}')
    T.raises(json.array, "table already has a metatable", setmetatable({}, {}))
    T.raises(json.object, "table expected", 5)
    T.eq(tostring(null), "null")
    T.eq(getmetatable(null), false, "the sentinel's metatable is protected")
    T.eq(json.decode("[]")[1], nil)
    T.eq(json.encode(json.decode("[]")), "[]", "decoded empty arrays stay arrays")
    T.eq(json.encode(json.decode("{}")), "{}")
end

return T.run(tests)
