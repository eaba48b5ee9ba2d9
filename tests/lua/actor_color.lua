-- Actor colouring from Lua, in a VM built by the player's installer. The host gives test.Step(dt) (one frame).
local T = require("assert")
local tests = {}

local SO = engine.SceneObject
local Color = engine.Color

-- An actor with one renderer whose material carries the colouring properties; returns the actor and renderer.
local function actor(name, props)
    local go = SO(name)
    local part = SO(name .. "Body")
    part.transform:SetParent(go.transform, false)
    local r = part:AddComponent("engine.MeshRenderer")
    local m = engine.Material("Custom/Actor")
    for key, value in pairs(props) do
        if type(value) == "number" then m:SetFloat(key, value) else m:SetVector(key, value) end
    end
    r.sharedMaterial = m
    return go, r
end

local function steps(n)
    for _ = 1, n do test.Step(0.125) end
end

function tests.tints_power_and_alpha_through_the_component()
    local go, r = actor("Hero", {_EffectColor = engine.Vector4(0, 0, 0, 0), _power = 1, _AlphaPower = 1})
    local tint = go:AddComponent("Battle_Actor.ActorColor")
    T.same(go:GetComponent("Battle_Actor.ActorColor"), tint)
    local low = tint:AddColorFactor(Color.green, 1, 10, 0, 0)
    local high = tint:AddColorFactor(Color.red, 5, 10, 0, 0)
    T.int(low, 1)
    T.int(high, 2)
    steps(1)
    T.eq(r.material:GetColor("_EffectColor"), Color.red)
    tint:RemoveColorFactorByKey(high)
    T.eq(r.material:GetColor("_EffectColor"), Color.green, "refreshed at once")

    tint:AddColorPowerFactor(2, 0.25)
    T.near(r.material:GetFloat("_power"), 2)
    steps(2)
    T.near(r.material:GetFloat("_power"), 1)

    tint:AddAlphaFactor(0.5, 0.25)              -- alpha, time
    T.near(tint:GetActorAlpha(), 0.5)
    steps(2)
    T.near(tint:GetActorAlpha(), 1)
    tint:AddAlphaFactor(0, 0.5, 2)              -- alpha, change time, time
    steps(2)
    T.near(r.material:GetFloat("_AlphaPower"), 0.5)
    tint:Pause()
    steps(4)
    T.near(r.material:GetFloat("_AlphaPower"), 0.5, 1e-6, "paused")
    tint:Resume()
    tint:ClearAlphaFactor()
    T.near(tint:GetActorAlpha(), 1)
    tint:ClearColor()
    T.eq(r.material:GetColor("_EffectColor"), Color(0, 0, 0, 0))
    tint:SetActorColor(Color.blue)
    T.eq(r.material:GetColor("_EffectColor"), Color.blue)
    tint:Clear()
    T.int(tint:AddColorFactor(Color.red, 1, 1, 1, 1), 3, "keys keep counting after Clear")
end

function tests.translucent_actors_take_the_same_calls()
    local go, r = actor("Ghost", {_TintColor = engine.Vector4(0.25, 0.5, 0.75, 0.8)})
    local fade = go:AddComponent("Battle_Actor.ActorTranslucentColor")
    T.int(fade:AddColorFactor(Color.red, 1, 1, 1, 1), 0)
    fade:RemoveColorFactorByKey(0)
    fade:AddColorPowerFactor(2, 1)
    fade:SetActorColor(Color.red)
    fade:AddAlphaFactor(0.1, 1)                 -- does nothing here
    T.near(fade:GetActorAlpha(), 0.8)
    fade:AddAlphaFactor(0.2, 0.5, 1)
    steps(3)
    T.near(r.material:GetVector("_TintColor").w, 0.35)
    steps(1)
    T.near(r.material:GetVector("_TintColor").w, 0.35, 1e-6, "the last step of a change is not written")
    T.near(r.material:GetVector("_TintColor").x, 0.25, 1e-6, "the tint's colour stays")
    steps(4)
    T.near(fade:GetActorAlpha(), 0.8, 1e-6, "back to the alpha read at the call")
end

function tests.bad_calls_are_lua_errors()
    local go = actor("Bad", {_EffectColor = engine.Vector4(0, 0, 0, 0)})
    local tint = go:AddComponent("Battle_Actor.ActorColor")
    T.raises(function() tint:AddColorFactor(Color.red, 1, 0 / 0, 0, 0) end, "not a number")
    T.raises(function() tint:AddColorFactor(Color.red, 1.5, 1, 1, 1) end)
    T.raises(function() tint:AddAlphaFactor(1) end, "no overload")
    T.raises(function() tint.newestKey = 5 end)
end

return T.run(tests)
