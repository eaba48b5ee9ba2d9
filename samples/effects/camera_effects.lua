-- The camera effects one after another on the "Main Camera": each step starts an effect, runs its frames, and
-- ends it. Drive it from a frame loop:
--   local sample = require("camera_effects")
--   local run = sample.Start()          -- builds the materials; the scene needs a "Main Camera"
--   while run:Frame() do end            -- one call per frame, false once every step is done
local M = {}

local function material(shader) return engine.Material(engine.Shader.Find(shader)) end

M.steps = {
    {name = "background blur", frames = 8,
     start = function(cam) velko.BgBlurEffect.ApplyEffect(material("Hidden/SeparableBlur"), cam) end,
     stop = function() velko.BgBlurEffect.StopBgBlurEffect() end},
    {name = "motion blur", frames = 8,
     start = function(cam)
         velko.MotionBlurEffect.ApplyEffect(cam.sceneObject, material("Hidden/MotionBlur"), 0, 0.8)
     end,
     every = function(cam, i) cam.backgroundColor = engine.Color(i / 8, 0.3, 1 - i / 8, 1) end,
     stop = function() velko.MotionBlurEffect.StopEffect() end},
    {name = "inversion", frames = 16,  -- 0.5 s full, then the 1 s fade back; it ends by itself
     start = function() velko.ColorInvertEffect.ApplyEffect(material("Hidden/ColorInvert"), 0.5, 21) end},
    {name = "greyscale", frames = 8,
     start = function() velko.GrayscaleEffect.ApplyEffect(material("Hidden/Grayscale")) end,
     stop = function(cam)
         local grey = cam.sceneObject:GetComponent("velko.GrayscaleEffect")
         if grey then grey.enabled = false end
     end},
    {name = "close-up", frames = 8,
     start = function(cam)
         velko.CloseUpEffect.ApplyCloseUpEffect(material("Hidden/ScreenColor"))
         velko.CloseUpEffect.AdjustBGColor(cam, engine.Color(0.6, 0, 0, 0.6), 0.3)
     end,
     stop = function() velko.CloseUpEffect.StopCloseUpEffect() end},
    {name = "fog", frames = 8,
     start = function(cam)
         local fog = cam.sceneObject:AddComponent("velko.FogWithNoise")
         fog.fogMaterial = material("Hidden/FogWithNoise")
         fog.fogColor = engine.Color(0.8, 0.8, 0.9, 1)
         fog.fogEnd = 50
     end,
     stop = function(cam) engine.Object.Destroy(cam.sceneObject:GetComponent("velko.FogWithNoise")) end},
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
        if current.every then current.every(cam, current.frames - self.left) end
        self.left = self.left - 1
        return true
    end
    return run
end

return M
