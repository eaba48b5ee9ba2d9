-- cutil: clock, split, trim and bit helpers.
local T = require("assert")
local cutil = require("cutil")

local tests = {}

function tests.ms_is_a_monotonic_integer()
    local a = cutil.ms()
    local b = cutil.ms()
    T.int(a, a)
    T.truthy(b >= a, "the clock went back")
end

function tests.split_keeps_empty_fields()
    local cases = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a,", ",", {"", "a", ""}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {"a::b::", "::", {"a", "b", ""}},
        {"a.b", ".", {"a", "b"}},          -- plain text, not a pattern
        {"a%b", "%", {"a", "b"}},
        {"x\0y", "\0", {"x", "y"}},
    }
    for _, c in ipairs(cases) do
        T.eq(cutil.split(c[1], c[2]), c[3], string.format("split(%q, %q)", c[1], c[2]))
    end
end

function tests.split_rejects_bad_arguments()
    T.raises(cutil.split, "separator must not be empty", "a", "")
    T.raises(cutil.split, "string expected, got number", 12, ",")
    T.raises(cutil.split, "string expected, got no value", "a")
    T.raises(cutil.split, "string expected, got nil", nil, ",")
end

function tests.trim_strips_ascii_space()
    local cases = {{"  a b \t\r\n", "a b"}, {"", ""}, {" \n ", ""}, {"x", "x"}, {"\v\fx\f", "x"}}
    for _, c in ipairs(cases) do T.eq(cutil.trim(c[1]), c[2], string.format("trim(%q)", c[1])) end
end

function tests.bit_helpers()
    local cases = {
        {cutil.band(0xF0F0, 0xFF00), 0xF000},
        {cutil.band(7, 3, 1), 1},
        {cutil.band(), -1},
        {cutil.bor(1, 2, 4), 7},
        {cutil.bor(), 0},
        {cutil.bxor(0xFF, 0x0F), 0xF0},
        {cutil.bnot(0), -1},
        {cutil.lshift(1, 0), 1},
        {cutil.lshift(1, 62), 1 << 62},
        {cutil.lshift(1, 63), math.mininteger},
        {cutil.rshift(-1, 60), 0xF},          -- logical shift
        {cutil.rshift(math.mininteger, 63), 1},
        {cutil.band(6.0, 3), 2},              -- integral floats are integers
    }
    for i, c in ipairs(cases) do T.int(c[1], c[2], "case " .. i) end
end

function tests.shift_counts_are_range_checked()
    for _, n in ipairs({-1, 64, 100}) do
        T.raises(cutil.lshift, "out of range 0..63", 1, n)
        T.raises(cutil.rshift, "out of range 0..63", 1, n)
    end
    T.raises(cutil.band, "no integer representation", 1.5)
    T.raises(cutil.bor, "integer expected, got string", "1")
end

return T.run(tests)
