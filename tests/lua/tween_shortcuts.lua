-- Shortcuts through the facade on a transform and a material, frames stepped by the player.
local T = require("assert")
local tests = {}

local TS = velko.TweenShortcuts
local TO = velko.TweenOptions
local TK = velko.TweenControls
local V3 = engine.Vector3
local Color = engine.Color

local function nearV(a, b, what)
    T.near((a - b).magnitude, 0, 1e-4, (what or "vector") .. " " .. tostring(a))
end

local function nearColor(a, b, what)
    for _, k in ipairs({"r", "g", "b", "a"}) do T.near(a[k], b[k], 1e-4, (what or "colour") .. "." .. k) end
end

function tests.transform_moves_and_scales_by_overload()
    local tr = engine.SceneObject("Mover").transform
    local move = TS.DOMove(tr, V3(4, 0, 0), 1)
    T.eq(TO.SetEase(move, 1), move, "options return the handle")
    host.Step(2, 0.25)
    nearV(tr.position, V3(2, 0, 0), "halfway, linear")
    host.Step(2, 0.25)
    nearV(tr.position, V3(4, 0, 0), "at the end")
    T.falsy(TK.IsActive(move), "killed once complete")

    local cases = {
        {2, V3(2, 2, 2)},
        {V3(1, 2, 3), V3(1, 2, 3)},
    }
    for _, c in ipairs(cases) do
        TS.DOScale(tr, c[1], 0.5)
        host.Step(2, 0.25)
        nearV(tr.localScale, c[2], "scale to " .. tostring(c[1]))
    end

    local x = TS.DOLocalMoveX(tr, 10, 1)
    T.int(TS.DOKill(tr), 1, "one tween of that target")
    T.falsy(x:IsActive())
    host.Step(1, 0.5)
    T.near(tr.localPosition.x, 4, 1e-4, "a killed tween writes no more")

    -- Typed options by the handle's kind: an axis constraint on a vector tween, none on a sequence.
    TO.SetOptions(TS.DOMove(tr, V3(8, 5, 5), 0.5), 2)
    host.Step(2, 0.25)
    nearV(tr.position, V3(8, 0, 0), "only x moves")
    T.raises(function() TO.SetOptions(velko.TweenCalls.NewSequence(), true) end, "does not apply")
end

function tests.material_colours_by_main_and_named_property()
    local m = engine.Material("Test/Plain")
    m.color = Color(0, 0, 0, 1)
    m:SetColor("_Tint", Color(1, 1, 1, 1))
    TO.SetEase(TS.DOColor(m, Color(1, 0.5, 0, 1), 1), 1)
    TO.SetEase(TS.DOFade(m, 0, "_Tint", 1), 1)
    host.Step(1, 0.5)
    nearColor(m.color, Color(0.5, 0.25, 0, 1), "main colour halfway")
    nearColor(m:GetColor("_Tint"), Color(1, 1, 1, 0.5), "only the alpha fades")
    T.int(TS.DOComplete(m), 2, "both tweens have the material as target")
    nearColor(m.color, Color(1, 0.5, 0, 1), "completed")
    T.raises(function() TS.DOColor(nil, Color(1, 1, 1, 1), 1) end, "")
end

function tests.rigid_body_forms_move_the_body()
    local go = engine.SceneObject("TweenBody")
    go:AddComponent("engine.BoxCollider")
    local body = go:AddComponent("engine.Rigidbody")
    body.useGravity = false
    body.isKinematic = true
    TS.DOMove(body, V3(3, 0, 0), 0.2)
    host.Step(15, 0.02)
    nearV(body.position, V3(3, 0, 0), "the body")
    nearV(go.transform.position, V3(3, 0, 0), "its transform")
    TS.DOMoveY(body, 2, 0.2)
    TS.DORotate(body, V3(0, 90, 0), 0.2)
    host.Step(15, 0.02)
    nearV(body.position, V3(3, 2, 0), "after DOMoveY")
    nearV(go.transform.forward, V3(1, 0, 0), "after DORotate")
end

function tests.trail_widths_and_time()
    local trail = engine.SceneObject("TweenTrail"):AddComponent("engine.TrailRenderer")
    trail.startWidth = 1
    trail.endWidth = 1
    trail.time = 1
    TO.SetEase(TS.DOResize(trail, 0.5, 0, 1), 1)
    TO.SetEase(TS.DOTime(trail, 0.2, 1), 1)
    host.Step(1, 0.5)
    T.near(trail.startWidth, 0.75, 1e-5, "start width halfway")
    T.near(trail.endWidth, 0.5, 1e-5, "end width halfway")
    T.near(trail.time, 0.6, 1e-5, "time halfway")
    T.int(TS.DOComplete(trail), 2, "both tweens have the trail as target")
    T.near(trail.time, 0.2, 1e-6)
    T.raises(function() TS.DOTime(trail, -1, 1) end, "negative")
    T.raises(function() TS.DOResize(nil, 1, 1, 1) end, "")
end

return T.run(tests)
