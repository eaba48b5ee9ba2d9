-- A small assertion module for the Lua test scripts.
--   local T = require("assert")
--   local tests = {}
--   function tests.adds() T.eq(1 + 1, 2) end
--   return T.run(tests)          -- runs every test (by name order), raises one error listing the failures

local T = {}

local function show(v)
    if type(v) == "string" then return string.format("%q", v) end
    if math.type(v) == "float" then return string.format("%.17g (float)", v) end
    return tostring(v)
end

local function fail(msg, level)
    error(msg, (level or 1) + 2)
end

local function deepEqual(a, b)
    if a == b then return true end
    if type(a) ~= "table" or type(b) ~= "table" then return false end
    for k, v in pairs(a) do
        if not deepEqual(v, b[k]) then return false end
    end
    for k in pairs(b) do
        if a[k] == nil then return false end
    end
    return true
end

-- Equal by ==, tables compared member by member; integers and floats of one value are equal (use T.int to tell).
function T.eq(actual, expected, msg)
    if not deepEqual(actual, expected) then
        fail((msg and msg .. ": " or "") .. "expected " .. show(expected) .. ", got " .. show(actual))
    end
end

function T.ne(actual, unexpected, msg)
    if deepEqual(actual, unexpected) then
        fail((msg and msg .. ": " or "") .. "did not expect " .. show(unexpected))
    end
end

-- Same value and an integer subtype.
function T.int(actual, expected, msg)
    if math.type(actual) ~= "integer" or actual ~= expected then
        fail((msg and msg .. ": " or "") .. "expected integer " .. show(expected) .. ", got " .. show(actual))
    end
end

function T.near(actual, expected, eps, msg)
    eps = eps or 1e-5
    if type(actual) ~= "number" or math.abs(actual - expected) > eps then
        fail((msg and msg .. ": " or "") .. "expected " .. show(expected) .. " within " .. eps ..
             ", got " .. show(actual))
    end
end

function T.truthy(v, msg)
    if not v then fail(msg or ("expected a true value, got " .. show(v))) end
end

function T.falsy(v, msg)
    if v then fail(msg or ("expected a false value, got " .. show(v))) end
end

function T.isnil(v, msg)
    if v ~= nil then fail((msg and msg .. ": " or "") .. "expected nil, got " .. show(v)) end
end

function T.same(a, b, msg)
    if not rawequal(a, b) then
        fail((msg and msg .. ": " or "") .. "expected the same value: " .. show(a) .. " vs " .. show(b))
    end
end

function T.type(v, name, msg)
    if type(v) ~= name then fail((msg and msg .. ": " or "") .. "expected a " .. name .. ", got " .. show(v)) end
end

-- fn(...) must raise an error whose message contains text (plain text, not a pattern); returns the message.
function T.raises(fn, text, ...)
    local ok, err = pcall(fn, ...)
    if ok then fail("expected an error containing " .. show(text) .. ", got none") end
    err = tostring(err)
    if text and not string.find(err, text, 1, true) then
        fail("expected an error containing " .. show(text) .. ", got " .. show(err))
    end
    return err
end

-- Runs every function of tests in name order; raises one error listing each failure with its traceback.
function T.run(tests)
    local names = {}
    for name in pairs(tests) do names[#names + 1] = name end
    table.sort(names)
    local failures = {}
    for _, name in ipairs(names) do
        local ok, err = xpcall(tests[name], debug.traceback)
        if not ok then failures[#failures + 1] = name .. ": " .. tostring(err) end
    end
    if #failures > 0 then
        error(#failures .. " of " .. #names .. " failed:\n" .. table.concat(failures, "\n\n"), 0)
    end
    return #names
end

return T
