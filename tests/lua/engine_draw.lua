-- Drawing from Lua on 64x36 targets: a camera rendering into its target texture, fog, blits, temporaries and
-- read-back into a Texture2D. Pixels are compared within a few levels.
local T = require("assert")
local tests = {}

local SO = engine.SceneObject
local Color, V3 = engine.Color, engine.Vector3
local W, H = 64, 36

local function near(got, want, what)
    for _, k in ipairs({"r", "g", "b"}) do T.near(got[k], want[k], 0.03, what .. " " .. k) end
end

-- The pixels of a render texture as a Texture2D, read back through RenderTexture.active.
local function readBack(rt)
    local previous = engine.RenderTexture.active
    engine.RenderTexture.active = rt
    local tex = engine.Texture2D(rt.width, rt.height)
    tex:ReadPixels(engine.Rect(0, 0, rt.width, rt.height), 0, 0)
    engine.RenderTexture.active = previous
    return tex
end

-- A 2 x 2 quad facing a camera at the origin, 5 units ahead, drawn with `shader` in `color`; the camera draws
-- into a new target over blue when asked (Render), not by the frame loop. The previous test's scene goes first.
local last = {}
local function scene(shader, color)
    for _, o in ipairs(last) do SO.DestroyNow(o) end
    local mesh = engine.Mesh()
    mesh.vertices = {V3(-1, -1, 5), V3(-1, 1, 5), V3(1, 1, 5), V3(1, -1, 5)}
    mesh.triangles = {0, 1, 2, 0, 2, 3}
    local quad = SO("Quad")
    quad:AddComponent("engine.MeshFilter").sharedMesh = mesh
    local material = engine.Material(engine.Shader.Find(shader))
    material.color = color
    local renderer = quad:AddComponent("engine.MeshRenderer")
    renderer.sharedMaterial = material
    local cam = SO("Cam"):AddComponent("engine.Camera")
    cam.enabled = false
    cam.clearFlags = engine.CameraClearFlags.SolidColor
    cam.backgroundColor = Color.blue
    local target = engine.RenderTexture(W, H, 24)
    cam.targetTexture = target
    last = {quad, cam.sceneObject}
    return cam, target, quad, renderer
end

function tests.camera_renders_into_its_target()
    local cam, target, quad = scene("Unlit/Color", Color.red)
    cam:Render()
    local frame = readBack(target)
    near(frame:GetPixel(W // 2, H // 2), Color.red, "the quad in the middle")
    near(frame:GetPixel(1, 1), Color.blue, "the clear colour in a corner")
    -- A part of the target read into a corner of a smaller texture.
    engine.RenderTexture.active = target
    local part = engine.Texture2D(8, 8)
    part:ReadPixels(engine.Rect(W // 2 - 4, H // 2 - 4, 8, 8), 0, 0)
    engine.RenderTexture.active = nil
    near(part:GetPixel(4, 4), Color.red, "the read part")
    -- Inactive, or outside the camera's culling mask, the quad is not drawn.
    quad:SetActive(false)
    cam:Render()
    near(readBack(target):GetPixel(W // 2, H // 2), Color.blue, "inactive")
    quad:SetActive(true)
    cam.cullingMask = 0
    cam:Render()
    near(readBack(target):GetPixel(W // 2, H // 2), Color.blue, "masked out")
end

function tests.fog_tints_the_lit_shader()
    local cam, target = scene("Standard", Color.white)
    engine.RenderSettings.fog = false
    cam:Render()
    local clear = readBack(target):GetPixel(W // 2, H // 2)
    T.truthy(clear.g > 0.3 and clear.b > 0.3, "white, lit by the ambient light only")
    engine.RenderSettings.fog = true
    engine.RenderSettings.fogColor = Color.red
    engine.RenderSettings.fogDensity = 10
    T.truthy(engine.RenderSettings.fog)
    T.eq(engine.RenderSettings.fogColor, Color.red)
    cam:Render()
    near(readBack(target):GetPixel(W // 2, H // 2), Color.red, "thick fog 5 units away")
    engine.RenderSettings.fog = false
end

function tests.blits_and_temporaries()
    local cam, target = scene("Unlit/Color", Color(1, 0.5, 0, 1))
    cam:Render()
    local copy = engine.RenderTexture.GetTemporary(W, H)
    engine.Graphics.Blit(target, copy)
    near(readBack(copy):GetPixel(W // 2, H // 2), Color(1, 0.5, 0, 1), "copied")
    local gray = engine.Material(engine.Shader.Find("Hidden/Grayscale"))
    engine.Graphics.Blit(target, copy, gray, 0)
    local p = readBack(copy):GetPixel(W // 2, H // 2)
    T.near(p.r, p.g, 0.01, "gray")
    T.near(p.g, p.b, 0.01, "gray")
    T.truthy(p.r > 0.2 and p.r < 0.9, "orange's luminance")
    T.raises(function() engine.Graphics.Blit(target, copy, gray, 3) end, "no pass 3")
    engine.RenderTexture.ReleaseTemporary(copy)
    T.same(engine.RenderTexture.GetTemporary(W, H), copy, "a released temporary of the same size is handed out again")
    T.truthy(engine.RenderTexture.GetTemporary(W, H) ~= copy, "a held one is not")
    T.raises(function() engine.RenderTexture.GetTemporary(0, H) end, "RenderTexture.GetTemporary")
end

return T.run(tests)
