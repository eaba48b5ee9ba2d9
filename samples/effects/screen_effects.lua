-- The screen effects one after another on "Main Camera" and "UIRoot/UICamera": a red flash that fades in and
-- out, a black overlay over the UI, the summon curtain sliding through, a freeze frame of the scene fading away,
-- an eye blink, and the eye-vision window moving across the picture. Drive it from a frame loop:
--   local sample = require("screen_effects")
--   local run = sample.Start()          -- builds the materials; the scene needs both cameras
--   while run:Frame() do end            -- one call per frame, false once every step is done
local M = {}

local Color = engine.Color
local SCE = velko.ScreenColorEffect

local function material(shader) return engine.Material(engine.Shader.Find(shader)) end

-- A vertical opacity ramp for the curtain's soft edges.
local function ramp()
    local t = engine.Texture2D(1, 16)
    for y = 0, 15 do t:SetPixel(0, y, Color(1, 1, 1, y / 15)) end
    t:Apply()
    t.wrapMode = engine.TextureWrapMode.Clamp
    return t
end

M.steps = {
    {name = "flash", frames = 12,
     start = function() SCE.ApplyScreenColorEffect(material("Hidden/ScreenColor"), 0.5, Color(1, 0, 0, 1)) end,
     at = {[6] = function() SCE.StopScreenColorEffect(0.5) end}},
    {name = "over the UI", frames = 8,
     start = function() SCE.ApplyScreenColorEffect(material("Hidden/ScreenColor"), -1, Color(0, 0, 0, 0.5), true, 3) end,
     stop = function() SCE.StopScreenColorEffect(-1, 3) end},
    {name = "summon curtain", frames = 20,
     start = function()
         local m = material("Hidden/SummonCurtain")
         m:SetTexture("_AlphaTex", ramp())
         velko.ScreenSummonEffect.ApplyScreenColorEffect(m, 1, Color(1, 0.8, 0.2, 1))
     end,
     at = {[10] = function() velko.ScreenSummonEffect.StopScreenColorEffect(1) end}},
    {name = "freeze frame", frames = 10,
     start = function(cam)
         velko.ScreenShotEffect.ApplyScreenShotEffect(material("Hidden/ScreenShot"), 1)
         cam.backgroundColor = Color(0.2, 0.6, 0.2, 1)
     end},
    {name = "eye blink", frames = 12,
     start = function() velko.EyeBlinkEffect.ApplyBlinkEffect(material("Hidden/EyeBlink"), 0.25, 1, nil) end,
     stop = function() velko.EyeBlinkEffect.StopBlinkEffect() end},
    {name = "eye vision", frames = 12,
     start = function()
         velko.EyeVisionEffect.ApplyEyeVisionEffect(material("Hidden/EyeVision"), 0.25)
         local e = velko.EyeVisionEffect.instance
         e.TargetVector = engine.Vector3(-3, 0, 10)
         e:Blink(500, 300, 0.5)
         e:ChangeBlur(1, 0.5)
     end,
     every = function(_, i)
         local e = velko.EyeVisionEffect.instance
         if e then e.TargetVector = engine.Vector3(-3 + i * 0.5, 0, 10) end
     end,
     stop = function() velko.EyeVisionEffect.StopEyeVisionEffect(0) end},
}

function M.Start()
    local cam = engine.SceneObject.Find("Main Camera"):GetComponent("engine.Camera")
    local run = {step = 0, left = 0, done = {}}
    function run:Frame()
        if self.left == 0 then
            local current = M.steps[self.step]
            if current and current.stop then current.stop(cam) end
            if current then self.done[#self.done + 1] = current.name end
            self.step = self.step + 1
            local nextStep = M.steps[self.step]
            if not nextStep then return false end
            nextStep.start(cam)
            self.left = nextStep.frames
        end
        local current = M.steps[self.step]
        local i = current.frames - self.left
        if current.every then current.every(cam, i) end
        if current.at and current.at[i] then current.at[i](cam) end
        self.left = self.left - 1
        return true
    end
    return run
end

return M
