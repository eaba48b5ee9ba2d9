-- The engine's value types: fields, construction, arithmetic, equality, text, statics, out parameters.
local T = require("assert")
local V2, V3, V4 = engine.Vector2, engine.Vector3, engine.Vector4
local Q, C, R = engine.Quaternion, engine.Color, engine.Rect
local tests = {}

local function v3eq(v, x, y, z, msg)
    T.near(v.x, x, 1e-5, msg); T.near(v.y, y, 1e-5, msg); T.near(v.z, z, 1e-5, msg)
end

function tests.construction_and_fields()
    v3eq(V3(), 0, 0, 0)
    v3eq(V3(1, 2), 1, 2, 0)
    v3eq(V3(1, 2, 3), 1, 2, 3)
    local v = V3(1, 2, 3)
    v.y = 5
    T.eq(v.y, 5)
    T.raises(function() return v.w end, "unknown member 'w' of engine.Vector3")
    T.raises(function() v.x = "a" end, "bad value for 'engine.Vector3.x' (number expected, got string)")
    local c = C(1, 0.5, 0)
    T.eq({c.r, c.g, c.b, c.a}, {1, 0.5, 0, 1})
    local r = R(1, 2, 3, 4)
    T.eq({r.x, r.y, r.width, r.height}, {1, 2, 3, 4})
    T.eq(V4(1, 2).w, 0)
end

function tests.each_push_is_a_copy()
    local zero = V3.zero
    zero.x = 9
    T.eq(V3.zero.x, 0)
end

function tests.arithmetic()
    local a, b = V3(1, 2, 3), V3(4, 5, 6)
    v3eq(a + b, 5, 7, 9)
    v3eq(b - a, 3, 3, 3)
    v3eq(a * 2, 2, 4, 6)
    v3eq(2 * a, 2, 4, 6)
    v3eq(b / 2, 2, 2.5, 3)
    v3eq(-a, -1, -2, -3)
    T.eq(V2(1, 2) * V2(3, 4), V2(3, 8))
    T.raises(function() return a + 1 end,
             "bad argument #2 to 'engine.Vector3.__add' (engine.Vector3 expected, got number)")
    T.raises(function() return a * "x" end, "no overload of 'engine.Vector3.__mul' takes (engine.Vector3, string)")
    T.eq(C(1, 1, 1, 1) * 0.5, C(0.5, 0.5, 0.5, 0.5))
end

function tests.equality_by_value()
    T.truthy(V3(1, 2, 3) == V3(1, 2, 3))
    T.falsy(V3(1, 2, 3) == V3(1, 2, 4))
    T.falsy(V3(1, 2, 0) == V2(1, 2), "different types are not equal")
    T.truthy(R(0, 0, 1, 1) == R(0, 0, 1, 1))
end

function tests.text()
    T.eq(tostring(V3(1, 2, 3)), "(1.00, 2.00, 3.00)")
    T.eq(V3(1, 2, 3):ToString("F1"), "(1.0, 2.0, 3.0)")
    T.eq(tostring(C(1, 0.5, 0, 1)), "RGBA(1.000, 0.500, 0.000, 1.000)")
end

function tests.statics_and_properties()
    T.near(V3.Dot(V3(1, 0, 0), V3(0, 1, 0)), 0)
    v3eq(V3.Cross(V3.right, V3.up), 0, 0, 1)
    T.near(V3(3, 4, 0).magnitude, 5)
    v3eq(V3(3, 0, 0).normalized, 1, 0, 0)
    local v = V3(0, 3, 0)
    v:Normalize()
    v3eq(v, 0, 1, 0)
    v3eq(Q.Euler(0, 90, 0) * V3.forward, 1, 0, 0)
    v3eq(Q.Euler(V3(0, 90, 0)) * V3.forward, 1, 0, 0, "Euler overload taking a Vector3")
    T.truthy(Q.identity == Q(0, 0, 0, 1))
    local r = R(0, 0, 2, 2)
    T.truthy(r:Contains(V2(1, 1)))
    T.falsy(r:Contains(V2(3, 1)))
    r.xMax = 5
    T.eq(r.width, 5)
end

function tests.out_and_in_out_parameters()
    local h, s, v = C.RGBToHSV(C(1, 0, 0))
    T.eq({h, s, v}, {0, 1, 1})
    local angle, axis = Q.AngleAxis(90, V3.up):ToAngleAxis()
    T.near(angle, 90, 1e-3)
    v3eq(axis, 0, 1, 0)
    local velocity = V3()
    local pos = V3.SmoothDamp(V3(), V3(10, 0, 0), velocity, 0.5, 100, 0.1)
    T.truthy(pos.x > 0 and velocity.x > 0, "SmoothDamp moves and updates the velocity in place")
end

function tests.default_arguments_of_value_types()
    local look = Q.LookRotation(V3.forward)
    T.truthy(look == Q.identity)
end

return T.run(tests)
