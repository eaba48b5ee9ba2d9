-- Colliders, bodies, ray casts, overlaps and layer names from Lua; frames through test.Step.
local T = require("assert")
local tests = {}

local SO = engine.SceneObject
local V3 = engine.Vector3
local Physics = engine.Physics
local LayerMask = engine.LayerMask

local function box(name, position, size)
    local go = SO(name)
    go.transform.position = position
    local c = go:AddComponent(engine.BoxCollider)
    c.size = size or V3(1, 1, 1)
    return go, c
end

function tests.raycast_returns_the_hit_and_respects_the_mask()
    local go, floor = box("Floor", V3(0, 0, 0), V3(10, 1, 10))
    go.layer = LayerMask.NameToLayer("Water")
    local ok, hit = Physics.Raycast(V3(1, 5, 2), V3(0, -1, 0), 100, LayerMask.GetMask("Water", "Nowhere"))
    T.truthy(ok)
    T.near(hit.point.y, 0.5, 1e-4)
    T.near(hit.point.x, 1, 1e-4)
    T.near(hit.distance, 4.5, 1e-4)
    T.near(hit.normal.y, 1, 1e-4)
    T.same(hit.collider, floor)
    T.same(hit.sceneObject, go)
    T.same(hit.transform, go.transform)
    T.isnil(hit.rigidbody)
    local missed, none = Physics.Raycast(V3(1, 5, 2), V3(0, -1, 0), 100, LayerMask.GetMask("UI"))
    T.falsy(missed)
    T.isnil(none)
    T.truthy(Physics.Raycast(V3(1, 5, 2), V3(0, -1, 0)), "default distance and layers")
    T.eq(#Physics.RaycastAll(V3(1, 5, 2), V3(0, -1, 0)), 1)
    T.raises(function() Physics.Raycast(V3(0 / 0, 0, 0), V3(0, -1, 0)) end, "must be finite")
    SO.DestroyNow(go)
end

function tests.layer_names()
    T.int(LayerMask.NameToLayer("UI"), 5)
    T.int(LayerMask.NameToLayer("Nowhere"), -1)
    T.eq(LayerMask.LayerToName(0), "Default")
    T.int(LayerMask.GetMask("Default", "UI"), 1 | (1 << 5))
    T.int(Physics.DefaultRaycastLayers, ~(1 << 2))
end

function tests.bodies_fall_and_explode()
    local go = box("Crate", V3(0, 10, 0))
    local body = go:AddComponent(engine.Rigidbody)
    body.mass = 2
    body.drag = 0
    T.eq(body.mass, 2)
    T.same(go:GetComponent(engine.BoxCollider).attachedRigidbody, body)
    for _ = 1, 10 do test.Step(0.02) end
    T.truthy(go.transform.position.y < 10, "fell")
    T.truthy(body.velocity.y < 0)

    body.useGravity = false
    body.velocity = V3(0, 0, 0)
    body:AddExplosionForce(10, go.transform.position + V3(-1, 0, 0), 5, 0, engine.ForceMode.Impulse)
    T.truthy(body.velocity.x > 0, "pushed away from the centre")
    T.raises(function() body.mass = -1 end, "mass must be a positive finite number")
    T.raises(function() body:AddForce(V3(0 / 0, 0, 0)) end, "must be finite")
    T.raises(function() body:AddForce(V3(1, 0, 0), 3) end, "unknown force mode")

    body.isKinematic = true
    body:MovePosition(V3(3, 3, 3))
    test.Step(0.02)
    T.near(go.transform.position.x, 3, 1e-4)
    SO.DestroyNow(go)
end

function tests.overlap_sphere_and_gravity()
    local a = box("A", V3(0, 0, 0))
    local b = SO("B")
    b.transform.position = V3(3, 0, 0)
    b:AddComponent(engine.SphereCollider).radius = 1
    local found = Physics.OverlapSphere(V3(1.5, 0, 0), 1.1)
    T.eq(#found, 2)
    T.eq(#Physics.OverlapSphere(V3(1.5, 0, 0), 0.4), 0)
    T.eq(#Physics.OverlapSphere(V3(0, 0, 0), 1, LayerMask.GetMask("UI")), 0)
    local g = Physics.gravity
    Physics.gravity = V3(0, -1, 0)
    T.near(Physics.gravity.y, -1, 1e-6)
    Physics.gravity = g
    SO.DestroyNow(a)
    SO.DestroyNow(b)
end

return T.run(tests)
