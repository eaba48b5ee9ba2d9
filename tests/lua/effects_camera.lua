-- The camera effects from Lua: velko.BgBlurEffect, MotionBlurEffect, ColorInvertEffect, GrayscaleEffect,
-- CloseUpEffect, NewCloseUpEffect, GhostingEffect, MatcapMaker and FogWithNoise. The host has a "Main Camera"; host.Step(n) runs n frames.
local T = require("assert")
local tests = {}

local mainObject = engine.SceneObject.Find("Main Camera")
local camera = mainObject:GetComponent("engine.Camera")

local function material(shader) return engine.Material(engine.Shader.Find(shader)) end

function tests.background_blur_applies_and_stops_twice()
    velko.BgBlurEffect.ApplyEffect(material("Hidden/SeparableBlur"), camera)
    local blur = mainObject:GetComponent("velko.BgBlurEffect")
    T.eq(blur.iterations, 1)
    T.eq(blur.blurSpread, 3.0)
    T.eq(blur.downSample, 2)
    blur.downSample = 0  -- guarded: the filter treats it as 1
    host.Step(1)
    velko.BgBlurEffect.StopBgBlurEffect()
    velko.BgBlurEffect.StopBgBlurEffect()
    host.Step(1)
    T.eq(mainObject:GetComponent("velko.BgBlurEffect"), nil)
end

function tests.motion_blur_needs_an_object_and_ends_after_its_duration()
    T.raises(function() velko.MotionBlurEffect.ApplyEffect(nil, material("Hidden/MotionBlur"), 1, 0.8) end,
             "camera object")
    velko.MotionBlurEffect.ApplyEffect(mainObject, material("Hidden/MotionBlur"), 0.25, 0.5)
    local blur = mainObject:GetComponent("velko.MotionBlurEffect")
    T.eq(blur.m_blurAmount, 0.5)
    T.eq(blur.m_duration, 0.25)
    host.Step(2)
    T.eq(mainObject:GetComponent("velko.MotionBlurEffect"), nil)
    velko.MotionBlurEffect.StopEffect()
end

function tests.inversion_checks_its_layer_and_grey_replaces_itself()
    T.raises(function() velko.ColorInvertEffect.ApplyEffect(material("Hidden/ColorInvert"), 1, 32) end, "0-31")
    velko.ColorInvertEffect.ApplyEffect(material("Hidden/ColorInvert"), 0, 9)
    T.truthy(engine.SceneObject.Find("ColorInvertCamera"))
    T.near(mainObject:GetComponent("velko.ColorInvertEffect").m_blurAmount, 0.8, 1e-6)
    host.Step(9)  -- one second of fading at 0.125 s a frame
    T.eq(engine.SceneObject.Find("ColorInvertCamera"), nil)

    velko.GrayscaleEffect.ApplyEffect(material("Hidden/Grayscale"))
    velko.GrayscaleEffect.ApplyEffect(material("Hidden/Grayscale"))
    host.Step(1)
    local grey = mainObject:GetComponent("velko.GrayscaleEffect")
    T.truthy(grey)
    grey.enabled = false
    host.Step(1)
    T.eq(mainObject:GetComponent("velko.GrayscaleEffect"), nil)
end

function tests.close_up_colours_and_default_time()
    T.eq(velko.CloseUpEffect.instance, nil)
    velko.CloseUpEffect.ApplyCloseUpEffect(material("Hidden/ScreenColor"))
    local effect = velko.CloseUpEffect.instance
    T.truthy(effect)
    T.eq(velko.CloseUpEffect.MaskBGColor.a, 0.5)
    velko.CloseUpEffect.SetCloseUpEffectColor(engine.Color(0.2, 0.4, 0.6, 0.8))
    T.near(effect.maskFGColor.b, 0.3, 1e-6)
    T.near(effect.maskFGColor.a, 0.4, 1e-6)
    velko.CloseUpEffect.AdjustBGColor(nil, engine.Color(1, 0, 0, 1))  -- 0.1 s by default
    T.eq(effect.maskBGColor.r, 1.0)
    host.Step(1)
    T.eq(effect.maskBGColor.r, 0.0)
    velko.CloseUpEffect.StopCloseUpEffect()
    velko.CloseUpEffect.StopCloseUpEffect()
    host.Step(1)
    T.eq(velko.CloseUpEffect.instance, nil)
end

function tests.new_close_up_from_a_list_with_a_none_entry()
    local hero = engine.SceneObject("Hero")
    velko.NewCloseUpEffect.ApplyCloseUpEffect(material("Hidden/ScreenColor"), {hero, nil, hero}, 20, 21, 1,
                                              material("Hidden/SeparableBlur"))
    local effect = velko.NewCloseUpEffect.instance
    T.truthy(effect)
    T.eq(effect.iterations, 3)
    T.near(effect.blurSpread, 0.6, 1e-6)
    T.eq(effect.downSample, 2)
    velko.NewCloseUpEffect.AdjustBGColor(nil, engine.Color(1, 0, 0, 1))
    T.eq(effect.maskFGColor.r, 0.5)
    effect:DoEffect()
    host.Step(1)
    T.eq(effect.maskBGColor.r, 0.0)
    velko.NewCloseUpEffect.StopCloseUpEffect()
    velko.NewCloseUpEffect.StopCloseUpEffect()
    host.Step(1)
    T.eq(velko.NewCloseUpEffect.instance, nil)
    engine.Object.DestroyNow(hero)
end

function tests.ghosting_takes_a_list_or_one_object()
    local a, b = engine.SceneObject("A"), engine.SceneObject("B")
    a:AddComponent("engine.MeshRenderer")
    b:AddComponent("engine.MeshRenderer")
    local ghost = material("Hidden/Ghost")
    velko.GhostingEffect.ApplyGhostingEffect({a, b}, ghost, 2, 1, 5, engine.Color(0, 0, 0, 0.7))
    velko.GhostingEffect.ApplyGhostingEffect(a, ghost, 3, 1, 0, engine.Color(1, 0, 0, 1), 4, false)
    local effects = a:GetComponents("velko.GhostingEffect")
    T.eq(#effects, 2)
    T.eq(effects[1].m_ghostingEffectTime, 1000.0)
    T.eq(effects[1].m_ignoreTimeScale, true)
    T.eq(effects[2].m_ghostingLife, 3.0)
    T.eq(effects[2].m_ignoreTimeScale, false)
    T.truthy(b:GetComponent("velko.GhostingEffect"))
    effects[1]:Pause()
    effects[1]:Resume()
    effects[1]:Stop()
    host.Step(1)
    T.eq(#a:GetComponents("velko.GhostingEffect"), 1)
    engine.Object.DestroyNow(a)
    engine.Object.DestroyNow(b)
end

function tests.matcap_prepare_defaults_and_fog_fields()
    local ball = engine.SceneObject("Ball")
    local maker = engine.SceneObject("Matcap"):AddComponent("velko.MatcapMaker")
    maker:Prepare("Ball")
    host.Step(1)
    local cameras = maker.sceneObject:GetComponents("engine.Camera")
    T.eq(#cameras, 1)
    T.eq(cameras[1].cullingMask, 256)
    T.near(cameras[1].orthographicSize, 0.36, 1e-6)
    T.truthy(engine.Shader.GetGlobalTexture("_SceneMatcap"))

    local fog = mainObject:AddComponent("velko.FogWithNoise")
    T.eq(fog.fogEnd, 2.0)
    T.near(fog.fogXSpeed, 0.1, 1e-6)
    T.eq(fog.thisCamera, camera)
    T.eq(fog.cameraTransform, mainObject.transform)
    fog.fogMaterial = material("Hidden/FogWithNoise")
    fog.fogColor = engine.Color(0.5, 0.5, 0.5, 1)
    fog.fogStart = 1
    host.Step(1)
    T.eq(fog.enabled, true)
    T.eq(camera.depthTextureMode, engine.DepthTextureMode.Depth)
    engine.Object.DestroyNow(fog)
    engine.Object.DestroyNow(ball)
end

function tests.sample_runs_every_step()
    local sample = require("camera_effects")
    local run = sample.Start()
    local frames = 0
    while run:Frame() do
        host.Step(1)
        frames = frames + 1
        T.truthy(frames < 200, "the sample ends")
    end
    T.eq(#run.done, #sample.steps)
    host.Step(1)
    T.eq(velko.CloseUpEffect.instance, nil)
    T.eq(mainObject:GetComponent("velko.FogWithNoise"), nil)
    T.eq(mainObject:GetComponent("velko.GrayscaleEffect"), nil)
end

return T.run(tests)
