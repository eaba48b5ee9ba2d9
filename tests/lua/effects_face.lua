-- The screen effects from Lua. The host builds "Main Camera" (clears to blue) and "UIRoot/UICamera" on a 64x36
-- screen; host.Step(n) runs n frames of 0.125 s, host.Pixel(x, y) reads the screen.
local T = require("assert")
local tests = {}

local Color = engine.Color
local SCE = velko.ScreenColorEffect

local function material(shader) return engine.Material(shader) end

function tests.overlay_slots_defaults_and_range()
    SCE.ApplyScreenColorEffect(material("Hidden/ScreenColor"), -1, Color(1, 0, 0, 1))  -- coverUI false, slot 0
    T.truthy(SCE.instance[0], "slot 0 taken")
    T.isnil(SCE.instance[3])
    T.eq(#SCE.instance, 4)
    T.eq(SCE.instance[0].priority, 0)
    T.eq(SCE.instance[0].coverUI, false)
    host.Step(1)
    T.near(host.Pixel(5, 5).r, 1, 0.02)
    SCE.TweenScreenColorAlpha(-1, 0, 0.5)  -- slot 0 by default
    T.near(SCE.instance[0].alpha, 0.5, 1e-6)
    for _, slot in ipairs({-1, 4}) do
        T.raises(function() return SCE.instance[slot] end, "outside 0 to 3")
        T.raises(function() SCE.ApplyScreenColorEffect(material("Hidden/ScreenColor"), -1, Color(0, 1, 0, 1), false, slot) end,
            "outside 0 to 3")
        T.raises(function() SCE.StopScreenColorEffect(-1, slot) end, "outside 0 to 3")
        T.raises(function() SCE.instance[0].priority = slot end, "outside 0 to 3")
    end
    T.raises(function() SCE.instance[0] = false end, "read-only")
    SCE.StopScreenColorEffect(-1)
    T.isnil(SCE.instance[0])
    SCE.StopScreenColorEffect(-1)  -- stopping twice does nothing
    host.Step(1)
    T.near(host.Pixel(5, 5).b, 1, 0.02)
end

function tests.overlay_camera_destroyed_mid_effect()
    SCE.ApplyScreenColorEffect(material("Hidden/ScreenColor"), 1, Color(1, 1, 1, 1), false, 2)
    host.Step(2)
    engine.Object.Destroy(engine.SceneObject.Find("Main Camera"))
    host.Step(1)
    T.isnil(SCE.instance[2])
    SCE.StopScreenColorEffect(1, 2)
    -- The next tests get their camera back.
    local main = engine.SceneObject("Main Camera")
    main.tag = "MainCamera"
    local cam = main:AddComponent("engine.Camera")
    cam.clearFlags = engine.CameraClearFlags.SolidColor
    cam.backgroundColor = Color(0, 0, 1, 1)
    cam.cullingMask = ~(1 << 5)
end

function tests.chain_from_lua()
    local cam = engine.SceneObject.Find("Main Camera"):GetComponent("engine.Camera")
    local post = velko.CameraPostRender.Get(cam.sceneObject)
    T.eq(velko.CameraPostRender.Get(cam.sceneObject), post)
    SCE.ApplyScreenColorEffect(material("Hidden/ScreenColor"), -1, Color(0, 1, 0, 1))
    local overlay = SCE.instance[0]
    overlay:DelPostRenderEffect()
    host.Step(1)
    T.near(host.Pixel(5, 5).g, 0, 0.02)  -- unregistered: not drawn
    overlay:AddPostRenderEffect(cam, 5)  -- the priority as an integer
    host.Step(1)
    T.near(host.Pixel(5, 5).g, 1, 0.02)
    T.raises(function() velko.CameraPostRender.AddHandler(nil, overlay, 5) end, "live camera")
    SCE.StopScreenColorEffect(-1)
end

function tests.render_texture_manager()
    local mgr = velko.RenderTextureMgr.GetInstance()
    T.eq(velko.RenderTextureMgr.GetInstance(), mgr)
    local rt = mgr:CreateScreenRT()
    T.eq(rt.width, 42)
    T.eq(mgr:CreateScreenRT(), rt)
    T.eq(mgr:CreateScreenBlurRT().height, 18)
    local made = mgr:CreateRT(nil, 8, 4, 24)
    T.eq(made.width, 8)
    local again = mgr:CreateRT(made, 2, 2, 0)
    T.eq(again.width, 2)
    T.raises(function() return made.width end, "destroyed")
    T.raises(function() mgr:CreateRT(again, 0, 2, 0) end, "below 1")
    T.eq(again.width, 2)
    mgr:Clear()
end

function tests.curtain_and_freeze()
    local S = velko.ScreenSummonEffect
    local m = material("Hidden/SummonCurtain")
    m:SetTexture("_AlphaTex", engine.Texture2D(1, 4))
    S.ApplyScreenColorEffect(m, 0.5, Color(1, 1, 1, 1))
    T.truthy(S.instance)
    T.eq(S.instance.startTime, 0.5)
    S.StopScreenColorEffect(-1)
    T.isnil(S.instance)
    S.StopScreenColorEffect(-1)
    velko.ScreenShotEffect.ApplyScreenShotEffect(material("Hidden/ScreenShot"), 1)
    host.Step(1)
    velko.ScreenShotEffect.StopScreenShotEffect()
    velko.ScreenShotEffect.StopScreenShotEffect()
end

function tests.blink_callback_runs_once_and_errors_are_logged()
    local calls = 0
    velko.EyeBlinkEffect.ApplyBlinkEffect(material("Hidden/EyeBlink"), 0, 0.25, function() calls = calls + 1 end)
    local blink = velko.EyeBlinkEffect.instance
    T.eq(blink.m_totalDuration, 0.25)
    host.Step(4)
    T.eq(calls, 1)
    T.isnil(velko.EyeBlinkEffect.instance)
    velko.EyeBlinkEffect.ApplyBlinkEffect(material("Hidden/EyeBlink"), 0, 0.25, function() error("blink boom") end)
    host.Step(4)
    T.truthy(host.Logged("blink boom"), "the error reached the console")
    T.isnil(velko.EyeBlinkEffect.instance)
    velko.EyeBlinkEffect.ApplyBlinkEffect(material("Hidden/EyeBlink"), -1, -1, nil)
    T.eq(velko.EyeBlinkEffect.instance.m_delay, 1)
    velko.EyeBlinkEffect.StopBlinkEffect()
    velko.EyeBlinkEffect.StopBlinkEffect()
end

function tests.eye_vision_faces()
    local V = velko.EyeVisionEffect
    V.ApplyEyeVisionEffect(material("Hidden/EyeVision"), 0)
    local e = V.instance
    e.SizeX = 400
    e.SizeY = 200
    T.eq(e.m_sizeX, 400)
    e.TargetVector = engine.Vector3(0, 0, 10)
    T.eq(e.m_targetVector, engine.Vector3(0, 0, 10))
    e:Blink(100, 50, -1)
    T.eq(e.SizeY, 50)
    e:ChangeBlur(0.5, -1)
    T.eq(e.m_blur, 0.5)
    T.truthy(e.m_camera)
    host.Step(1)
    V.StopEyeVisionEffect(0)
    T.isnil(V.instance)
end

function tests.sample_runs_every_step()
    local sample = require("screen_effects")
    local run = sample.Start()
    local frames = 0
    local flashSeen = false
    while run:Frame() do
        host.Step(1)
        frames = frames + 1
        if run.step == 1 and host.Pixel(5, 5).r > 0.9 then flashSeen = true end
        T.truthy(frames < 200, "the sample ends")
    end
    T.truthy(flashSeen, "the flash reached full red")
    T.eq(#run.done, #sample.steps)
    host.Step(2)
    for slot = 0, 3 do T.isnil(SCE.instance[slot]) end
    T.isnil(velko.ScreenSummonEffect.instance)
    T.isnil(velko.EyeBlinkEffect.instance)
    T.isnil(velko.EyeVisionEffect.instance)
end

return T.run(tests)
