-- fixmath: 16.16 fixed point. Results are checked as raw integers: against exact values, against the
-- correctly rounded mathematical value, or by the property that defines the rounding.
local T = require("assert")
local fm = require("fixmath")

local raw = fm.fromraw
local ONE = 65536
local MAX, MIN = 0x7FFFFFFF, -0x80000000

-- A fixed sequence of raw values spread over the whole range (and small ones).
local function sample(n, limit)
    local out, state = {}, 12345
    for i = 1, n do
        state = (state * 1103515245 + 12345) % 2147483648
        local v = state % (2 * limit + 1) - limit
        out[i] = v
    end
    return out
end

-- Round half away from zero, on a float that holds the exact value.
local function nearest(x)
    if x >= 0 then return math.floor(x + 0.5) else return -math.floor(-x + 0.5) end
end

local tests = {}

function tests.construction()
    local cases = {
        {3, 3 * ONE}, {-2, -2 * ONE}, {1.5, 98304}, {-0.5, -32768},
        {0.1, 6554}, {-0.1, -6554},          -- 6553.6 rounds to nearest
        {2 ^ -17, 1}, {-(2 ^ -17), -1},      -- exact halves go away from zero
        {32767, 32767 * ONE}, {-32768, MIN}, {32767.99998, MAX},
    }
    for _, c in ipairs(cases) do T.int(fm.new(c[1]):raw(), c[2], "new(" .. tostring(c[1]) .. ")") end
    T.int(fm.new(raw(7)):raw(), 7)
    T.int(raw(MIN):raw(), MIN)
    T.int(fm.one:raw(), ONE)
    T.int(fm.zero:raw(), 0)
    T.int(fm.pi:raw(), 205887)
    T.int(fm.maxvalue:raw(), MAX)
    T.int(fm.minvalue:raw(), MIN)
    T.truthy(fm.isfixed(fm.one) and not fm.isfixed(1) and not fm.isfixed({}))
end

function tests.construction_rejects_bad_values()
    for _, v in ipairs({32768, -32769, 40000.0, 1e300, 32767.999995}) do
        T.raises(fm.new, "outside the fixed-point range", v)
    end
    for _, v in ipairs({math.huge, -math.huge, 0 / 0}) do T.raises(fm.new, "nan or infinity", v) end
    T.raises(fm.new, "fixed or number expected, got string", "1")
    T.raises(fm.new, "fixed or number expected, got table", {})
    T.raises(fm.fromraw, "out of range", MAX + 1)
    T.raises(fm.fromraw, "no integer representation", 1.5)
end

function tests.exact_arithmetic()
    local f = fm.new
    local cases = {
        {f(1.5) + f(2.25), 3.75 * ONE},
        {f(1.5) - 4, -2.5 * ONE},
        {2 * f(-1.5), -3 * ONE},
        {f(-3) / f(-0.5), 6 * ONE},
        {-f(2.5), -2.5 * ONE},
        {f(5.5) % 2, 1.5 * ONE},
        {f(-5.5) % 2, 0.5 * ONE},            -- floored, like Lua's %
        {f(5.5) % -2, -0.5 * ONE},
        {f(1) / 3, 21845},                   -- 21845.33
        {f(2) / 3, 43691},                   -- 43690.67
        {f(-2) / 3, -43691},
        {raw(1) * raw(32768), 1},            -- 0.5 raw: away from zero
        {raw(-1) * raw(32768), -1},
    }
    for i, c in ipairs(cases) do T.int(c[1]:raw(), math.tointeger(c[2]), "case " .. i) end
end

function tests.overflow_saturates()
    local cases = {
        {fm.maxvalue + raw(1), MAX}, {fm.minvalue - raw(1), MIN},
        {fm.new(200) * 200, MAX}, {fm.new(-200) * 200, MIN},
        {fm.new(30000) / 0.5, MAX}, {fm.new(30000) / -0.5, MIN},
        {-fm.minvalue, MAX}, {fm.abs(fm.minvalue), MAX}, {fm.ceil(fm.maxvalue), MAX},
        {fm.minvalue % -1, 0},
    }
    for i, c in ipairs(cases) do T.int(c[1]:raw(), c[2], "case " .. i) end
    T.raises(function() return fm.one / 0 end, "fixmath.div: fixed-point division by zero")
    T.raises(function() return fm.one % fm.zero end, "fixmath.mod: fixed-point modulo by zero")
end

-- The product is the nearest raw value to a*b/65536, ties away from zero (checked in exact integers).
function tests.multiplication_rounds_to_nearest()
    local a, b = sample(300, 0x7FFFFFFF), sample(300, 0xFFFF)  -- no saturation
    for i = 1, #a do
        local p = a[i] * b[i]
        local r = (raw(a[i]) * raw(b[i])):raw()
        local err = r * 65536 - p
        T.truthy(math.abs(err) <= 32768, "product " .. a[i] .. "*" .. b[i])
        if math.abs(err) == 32768 then T.truthy(math.abs(r * 65536) > math.abs(p), "tie away from zero") end
    end
end

-- The quotient is the nearest raw value to a*65536/b, ties away from zero (checked in exact integers).
function tests.division_rounds_to_nearest()
    local a, b = sample(300, 0x7FFFFF), sample(300, 0x7FFFFFFF)
    for i = 1, #a do
        local n = a[i] * 65536
        if b[i] ~= 0 and math.abs(n) < 0x7FFFFFFF * math.abs(b[i]) then  -- skip saturated quotients
            local r = (raw(a[i]) / raw(b[i])):raw()
            local err = 2 * (r * b[i] - n)           -- twice the error, times b
            T.truthy(math.abs(err) <= math.abs(b[i]), "quotient " .. a[i] .. "/" .. b[i])
            if math.abs(err) == math.abs(b[i]) then T.truthy(math.abs(r * b[i]) > math.abs(n), "tie away from zero") end
        end
    end
end

function tests.comparison()
    local f = fm.new
    T.truthy(f(1) < f(2) and f(2) <= f(2) and f(-1) > f(-2) and not (f(2) < f(2)))
    T.truthy(f(1.5) < 2 and 1 < f(1.5) and f(2) <= 2.0, "plain numbers compare too")
    T.truthy(f(1.5) == f(1.5) and f(1) ~= f(2) and raw(1) ~= fm.zero)
end

function tests.tostring_is_the_shortest_round_trip_text()
    local cases = {
        {98304, "1.5"}, {6554, "0.1"}, {-6554, "-0.1"}, {-32768, "-0.5"}, {0, "0"}, {3 * ONE, "3"},
        {1, "0.00002"}, {65535, "0.99998"}, {MAX, "32767.99998"}, {MIN, "-32768"}, {-1, "-0.00002"},
    }
    for _, c in ipairs(cases) do
        T.eq(tostring(raw(c[1])), c[2], "raw " .. c[1])
        T.eq(fm.tostring(raw(c[1])), c[2])
    end
    for _, r in ipairs(sample(500, 0x7FFFFFFF)) do
        local text = tostring(raw(r))
        T.int(fm.new(tonumber(text)):raw(), r, "reading back " .. text)
        T.eq(raw(r):tonumber(), r / 65536)
    end
end

function tests.sqrt_is_correctly_rounded()
    local cases = {{4 * ONE, 2 * ONE}, {2 * ONE, 92682}, {1, 256}, {0, 0}, {MAX, 11863283}}
    for _, c in ipairs(cases) do T.int(fm.sqrt(raw(c[1])):raw(), c[2], "sqrt raw " .. c[1]) end
    for _, r in ipairs(sample(300, 0x7FFFFFFF)) do
        r = math.abs(r)
        T.int(raw(r):sqrt():raw(), nearest(math.sqrt(r * 65536)), "sqrt raw " .. r)
    end
    T.raises(fm.sqrt, "fixmath.sqrt: square root of a negative", -1)
end

-- Correctly rounded values of the functions (computed from the exact mathematical values); the integer-only
-- algorithm must give exactly these on every machine.
function tests.trig_golden_values()
    local sincos = {
        {65536, 55147, 35409}, {-65536, -55147, 35409}, {205887, 0, -65536}, {102944, 65536, 0},
        {32768, 31420, 57513}, {196608, 9248, -64880}, {6553600, -33185, 56513}, {65536000, 54190, 36856},
        {-1310720000, -38141, 53294}, {MAX, 60808, 24442}, {0, 0, ONE},
    }
    for _, c in ipairs(sincos) do
        T.int(fm.sin(raw(c[1])):raw(), c[2], "sin raw " .. c[1])
        T.int(fm.cos(raw(c[1])):raw(), c[3], "cos raw " .. c[1])
    end
    local atan2 = {
        {ONE, ONE, 51472}, {0, -ONE, 205887}, {-ONE, -ONE, -154416}, {ONE, 0, 102944}, {-ONE, 0, -102944},
        {ONE, 2 * ONE, 30386}, {-3 * ONE, ONE, -81857}, {1, MIN, 205887}, {0, 0, 0}, {0, ONE, 0},
    }
    for _, c in ipairs(atan2) do
        T.int(fm.atan2(raw(c[1]), raw(c[2])):raw(), c[3], "atan2 raw " .. c[1] .. ", " .. c[2])
    end
end

function tests.trig_within_one_raw_step()
    for _, r in ipairs(sample(400, 0x7FFFFFFF)) do
        local a = r / 65536
        T.truthy(math.abs(fm.sin(raw(r)):raw() - nearest(math.sin(a) * 65536)) <= 1, "sin raw " .. r)
        T.truthy(math.abs(fm.cos(raw(r)):raw() - nearest(math.cos(a) * 65536)) <= 1, "cos raw " .. r)
    end
    local ys, xs = sample(400, 0x7FFFFFFF), sample(400, 0xFFFF)
    for i = 1, #ys do
        local got = fm.atan2(raw(ys[i]), raw(xs[i])):raw()
        T.truthy(math.abs(got - nearest(math.atan(ys[i], xs[i]) * 65536)) <= 1, "atan2 " .. ys[i] .. ", " .. xs[i])
    end
end

function tests.rounding_helpers_and_extremes()
    local f = fm.new
    local cases = {
        {fm.floor(f(1.5)), ONE}, {fm.floor(f(-1.5)), -2 * ONE}, {fm.floor(f(-2)), -2 * ONE},
        {fm.ceil(f(1.25)), 2 * ONE}, {fm.ceil(f(-1.5)), -ONE}, {fm.ceil(f(3)), 3 * ONE},
        {fm.abs(f(-2.5)), 2.5 * ONE}, {f(-2.5):abs(), 2.5 * ONE},
        {fm.min(3, f(1.5), 2), 1.5 * ONE}, {fm.max(3, f(1.5), 2), 3 * ONE}, {fm.min(f(-1)), -ONE},
    }
    for i, c in ipairs(cases) do T.int(c[1]:raw(), math.tointeger(c[2]), "case " .. i) end
    T.raises(fm.min, "fixed or number expected")
end

function tests.operators_reject_other_types()
    T.raises(function() return fm.one + "1" end, "fixed or number expected, got string")
    T.raises(function() return fm.one * {} end, "fixed or number expected, got table")
    T.raises(function() return fm.one < "x" end, "fixed or number expected")
end

return T.run(tests)
