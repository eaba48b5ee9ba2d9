-- Animators and particle systems from Lua. The host gives test.Controller(json) (a controller asset) and
-- test.Step(dt) (one frame) and test.Leg() (a two-bone glTF model with a one-second "Bend" clip moving the hip
-- to (-2, 0, 0) at its end).
local T = require("assert")
local tests = {}

local SO = engine.SceneObject
local Animator = engine.Animator

local CONTROLLER = [[{
  "clips": [{"name": "idle", "length": 2}, {"name": "run_fast", "length": 1}, {"name": "run", "length": 0.5}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "idle", "loop": true},
    {"name": "run", "clip": "run_fast", "loop": true}
  ]}]
}]]

local function newAnimator()
    local a = SO("Hero"):AddComponent("engine.Animator")
    a.runtimeAnimatorController = test.Controller(CONTROLLER)
    return a
end

function tests.play_is_pending_until_update()
    local a = newAnimator()
    a:Play("run")
    T.truthy(a:GetCurrentAnimatorStateInfo(0):IsName("Base Layer.idle"))
    a:Update(0)
    local info = a:GetCurrentAnimatorStateInfo(0)
    T.truthy(info:IsName("run"))
    T.eq(info.fullPathHash, Animator.StringToHash("Base Layer.run"))
    T.eq(info.shortNameHash, Animator.StringToHash("run"))
    T.eq(info.nameHash, info.fullPathHash)
    T.eq(info.length, 1)
    T.eq(info.loop, true)
    T.int(a.layerCount, 1)
end

function tests.cross_fade_by_fraction_of_the_source()
    local a = newAnimator()
    a:CrossFade("run", 0.25)          -- a quarter of idle's 2 s
    T.falsy(a:IsInTransition(0))
    test.Step(0.25)
    T.truthy(a:IsInTransition(0))
    T.truthy(a:GetNextAnimatorStateInfo(0):IsName("run"))
    test.Step(0.25)
    T.falsy(a:IsInTransition(0))
    T.eq(a:GetNextAnimatorStateInfo(0).fullPathHash, 0)
    T.near(a:GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-6)
end

function tests.play_by_hash_with_layer_and_time_and_speed()
    local a = newAnimator()
    a.speed = 2
    a:Play(Animator.StringToHash("run"), 0, 0.5)
    test.Step(0.125)
    T.near(a:GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75, 1e-6)
    T.eq(a.speed, 2)
end

function tests.controller_clips()
    local a = newAnimator()
    local clips = a.runtimeAnimatorController.animationClips
    T.eq(#clips, 3)
    T.eq(clips[2].name, "run_fast")
    T.eq(clips[2].length, 1)
    a.runtimeAnimatorController = nil
    T.isnil(a.runtimeAnimatorController)
    T.eq(a:GetCurrentAnimatorStateInfo(0).fullPathHash, 0)
end

function tests.bad_numbers_raise()
    local a = newAnimator()
    T.raises(function() a:Update(-1) end, "finite number at least 0")
    T.raises(function() a:CrossFade("run", 0 / 0) end, "normalizedDuration")
    T.raises(function() a.speed = 0 / 0 end, "finite")
    a:Play("nowhere")          -- a console warning, nothing else
    a:Update(0)
    T.truthy(a:GetCurrentAnimatorStateInfo(0):IsName("idle"))
end

function tests.gltf_clips_bound_from_a_model_and_by_name()
    local model = test.Leg()
    local root = model:Instantiate()
    local hip = root.transform:Find("Root/Hip")
    local a = root:AddComponent("engine.Animator")
    a.runtimeAnimatorController = test.Controller([[{
      "clips": [{"name": "Bend", "length": 9}, {"name": "knee", "length": 9}],
      "states": [{"name": "bend", "clip": "Bend"}, {"name": "hold", "clip": "knee"}]}]])
    T.int(a:BindClips(model), 1)
    T.eq(a:GetCurrentAnimatorStateInfo(0).length, 1, "the bound clip's length")
    test.Step(1)
    T.near(hip.localPosition.x, -2, 1e-5)
    a:SetClip("knee", model:FindClip("Bend"))
    a:Play("hold")
    a:Update(0)
    T.eq(a:GetCurrentAnimatorStateInfo(0).length, 1)
    a:SetClip("knee", nil)
    T.eq(a:GetCurrentAnimatorStateInfo(0).length, 9, "unbound: the listed length")
end

function tests.trail_renderer()
    local go = SO("Sword")
    local trail = go:AddComponent("engine.TrailRenderer")
    trail.time = 0.5
    trail.startWidth = 0.25
    trail.endWidth = 0
    trail.minVertexDistance = 0.5
    T.eq(trail.startWidth, 0.25)
    for i = 1, 4 do
        go.transform.position = engine.Vector3(i * 0.25, 0, 0)
        test.Step(0.1)
    end
    T.int(trail.positionCount, 2, "a point every half unit")
    trail:Clear()
    T.int(trail.positionCount, 0)
    T.raises(function() trail.time = -1 end, "cannot be negative")
    T.raises(function() trail.startWidth = 0 / 0 end, "finite")
end

function tests.particle_system()
    local p = SO("Fx"):AddComponent("engine.ParticleSystem")
    p.rateOverTime = 8
    p.startLifetime = 1
    T.truthy(p.isPlaying)
    test.Step(0.125)
    test.Step(0.125)
    T.int(p.particleCount, 2)
    p.simulationSpeed = 2
    test.Step(0.125)
    T.int(p.particleCount, 4)
    p:Pause()
    T.truthy(p.isPaused)
    test.Step(0.125)
    T.int(p.particleCount, 4)
    p:Stop()
    T.falsy(p.isPlaying)
    T.falsy(p.isEmitting)
    p:Clear()
    T.int(p.particleCount, 0)
    p:Play()
    test.Step(0.125)
    T.int(p.particleCount, 2)
    T.raises(function() p.simulationSpeed = -1 end, "at least 0")
end

return T.run(tests)
