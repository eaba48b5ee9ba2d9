-- Cameras, lights, audio sources, renderers, materials, shaders and textures from Lua. The host registers the
-- shader "Test/Unlit" (queue 3000, colour property _Tint defaulting to red).
local T = require("assert")
local tests = {}

local SO = engine.SceneObject
local Color = engine.Color

-- Writes each value and reads it back.
local function roundTrip(object, cases)
    for _, c in ipairs(cases) do
        object[c[1]] = c[2]
        T.eq(object[c[1]], c[2], c[1])
    end
end

function tests.camera_properties()
    local cam = SO("Cam"):AddComponent("engine.Camera")
    roundTrip(cam, {
        {"depth", 3},
        {"clearFlags", engine.CameraClearFlags.SolidColor},
        {"backgroundColor", Color(0.25, 0.5, 0.75, 1)},
        {"cullingMask", 1 << 5},
        {"orthographic", true},
        {"orthographicSize", 7.5},
        {"fieldOfView", 40},
        {"nearClipPlane", 0.5},
        {"farClipPlane", 250},
        {"rect", engine.Rect(0, 0, 0.5, 1)},
        {"depthTextureMode", engine.DepthTextureMode.Depth | engine.DepthTextureMode.DepthNormals},
        {"layerCullSpherical", true},
        {"aspect", 2},
    })
    local far = {}
    for i = 1, 32 do far[i] = i end
    cam.layerCullDistances = far
    T.eq(cam.layerCullDistances, far)
    T.raises(function() cam.layerCullDistances = {1, 2} end, "needs 32 values")
    T.raises(function() cam.clearFlags = 9 end, "clearFlags must be 1 to 4")
    T.raises(function() cam.depthTextureMode = 8 end, "depth texture mode")
    T.raises(function() cam.cullingMask = 1.5 end, "engine.Camera.cullingMask")
    cam:ResetAspect()

    local rt = engine.RenderTexture(64, 32, 24)
    cam.targetTexture = rt
    T.same(cam.targetTexture, rt)
    T.int(cam.pixelWidth, 32, "half the target's width")
    T.int(cam.pixelHeight, 32)
    local p = cam:WorldToViewportPoint(cam:ViewportToWorldPoint(engine.Vector3(0.25, 0.75, 10)))
    T.near(p.x, 0.25, 1e-4)
    T.near(p.z, 10, 1e-3)
end

function tests.main_and_all_cameras()
    local before = engine.Camera.allCamerasCount
    local a = SO("Main Camera")
    a.tag = "MainCamera"
    local main = a:AddComponent(engine.Camera)
    local other = SO("Other"):AddComponent(engine.Camera)
    T.same(engine.Camera.main, main)
    T.int(engine.Camera.allCamerasCount, before + 2)
    local seen = {}
    for _, c in ipairs(engine.Camera.allCameras) do seen[c] = true end
    T.truthy(seen[main] and seen[other])
    main.enabled = false
    T.ne(engine.Camera.main, main)
end

function tests.light_and_audio()
    local go = SO("Lamp")
    local light = go:AddComponent("engine.Light")
    roundTrip(light, {
        {"type", engine.LightType.Spot},
        {"color", Color.yellow},
        {"intensity", 2.5},
        {"shadowStrength", 0.5},
        {"range", 20},
        {"spotAngle", 45},
        {"cullingMask", 3},
    })
    T.raises(function() light.type = 3 end, "type must be 0 to 2")

    local audio = go:AddComponent("engine.AudioSource")
    roundTrip(audio, {{"pitch", 1.5}, {"volume", 0.25}, {"mute", true}, {"loop", true}, {"playOnAwake", false}})
    audio.volume = 3
    T.eq(audio.volume, 1, "clamped")
    T.falsy(audio.isPlaying)
    audio:Play()
    T.truthy(audio.isPlaying)
    audio:Stop()
    T.falsy(audio.isPlaying)
end

function tests.materials_by_shader_and_by_copy()
    local shader = engine.Shader.Find("Test/Unlit")
    T.eq(shader.name, "Test/Unlit")
    T.isnil(engine.Shader.Find("No/Such"))
    local m = engine.Material(shader)
    T.same(m.shader, shader)
    T.int(m.renderQueue, engine.RenderQueue.Transparent, "the shader's queue")
    m.renderQueue = 2500
    T.int(m.renderQueue, 2500)

    T.truthy(m:HasProperty("_Tint"), "declared by the shader")
    T.eq(m:GetColor("_Tint"), Color(1, 0, 0, 1), "the declared default")
    T.falsy(m:HasProperty("_Cutoff"))
    m:SetFloat("_Cutoff", 0.5)
    T.truthy(m:HasProperty("_Cutoff"))
    T.near(m:GetFloat("_Cutoff"), 0.5)
    local id = engine.Shader.PropertyToID("_Cutoff")
    T.int(id, engine.Shader.PropertyToID("_Cutoff"))
    T.near(m:GetFloat(id), 0.5)
    m:SetFloat(id, 0.75)
    T.near(m:GetFloat("_Cutoff"), 0.75)
    m:SetColor("_Tint", Color.green)
    T.eq(m:GetColor("_Tint"), Color.green)
    T.eq(m:GetVector("_Tint"), engine.Vector4(0, 1, 0, 1), "colours and vectors share a store")
    m:SetVector("_Offset", engine.Vector4(1, 2, 3, 4))
    T.eq(m:GetVector(engine.Shader.PropertyToID("_Offset")), engine.Vector4(1, 2, 3, 4))

    local tex = engine.Texture2D(4, 4)
    m:SetTexture("_MainTex", tex)
    T.same(m:GetTexture("_MainTex"), tex)
    T.same(m.mainTexture, tex)
    m:SetTexture("_MainTex", nil)
    T.isnil(m:GetTexture("_MainTex"))

    m:EnableKeyword("FOG_ON")
    T.truthy(m:IsKeywordEnabled("FOG_ON"))
    T.eq(m.shaderKeywords, {"FOG_ON"})
    m:DisableKeyword("FOG_ON")
    T.falsy(m:IsKeywordEnabled("FOG_ON"))

    local copy = engine.Material(m)
    T.ne(copy, m)
    T.near(copy:GetFloat("_Cutoff"), 0.75)
    copy:SetFloat("_Cutoff", 0.1)
    T.near(m:GetFloat("_Cutoff"), 0.75, 1e-6, "the copy is independent")

    local byName = engine.Material("Later/Registered")
    T.isnil(byName.shader)
    T.eq(byName.shaderName, "Later/Registered")
    T.raises(function() engine.Material(nil) end, "no overload")
    T.raises(function() m:SetFloat("_Cutoff", "half") end,
             "no overload of 'engine.Material.SetFloat' takes (string, string)")
end

function tests.renderer_materials()
    local go = SO("Mesh")
    local r = go:AddComponent("engine.MeshRenderer")
    T.isnil(r.sharedMaterial)
    local shared = engine.Material(engine.Shader.Find("Test/Unlit"))
    r.sharedMaterial = shared
    T.same(r.sharedMaterial, shared)
    T.int(r.materialCount, 1)
    local own = r.material
    T.ne(own, shared, "the renderer's own copy")
    T.same(r.material, own, "made once")
    T.same(r.sharedMaterial, own, "and put into the slot")
    local second = engine.Material(shared)
    r.sharedMaterials = {shared, second}
    T.int(r.materialCount, 2)
    local mats = r.materials
    T.eq(#mats, 2)
    T.ne(mats[1], shared)
    roundTrip(r, {{"sortingOrder", 4}, {"receiveShadows", false}, {"castShadows", false}})

    local line = SO("Line"):AddComponent(engine.LineRenderer)
    line.positionCount = 2
    line:SetPosition(1, engine.Vector3(1, 2, 3))
    T.eq(line:GetPosition(1), engine.Vector3(1, 2, 3))
    line:SetPositions({engine.Vector3.zero, engine.Vector3.one, engine.Vector3.up})
    T.int(line.positionCount, 3)
    T.raises(function() line:SetPosition(3, engine.Vector3.zero) end, "outside 0..2")
end

function tests.textures()
    local tex = engine.Texture2D(4, 2)
    T.int(tex.width, 4)
    T.int(tex.height, 2)
    T.int(tex.format, engine.TextureFormat.RGBA32)
    tex:SetPixel(1, 1, Color.red)
    T.eq(tex:GetPixel(1, 1), Color.red)
    tex.filterMode = engine.FilterMode.Point
    T.int(tex.filterMode, engine.FilterMode.Point)
    T.raises(function() tex.wrapMode = 5 end, "wrapMode must be 0 to 2")
    local png = tex:EncodeToPNG()
    T.type(png, "string")
    local back = engine.Texture2D(1, 1)
    T.truthy(back:LoadImage(png))
    T.int(back.width, 4)
    T.eq(back:GetPixel(1, 1), Color.red)
    T.falsy(back:LoadImage("not an image"))
    T.int(back.width, 4, "a failed load keeps the texture")
    T.raises(function() engine.Texture2D(0, 4) end, "Texture2D")
    T.raises(function() engine.Texture2D(4, 4, 7) end, "unknown texture format")
    T.raises(function() tex.width = 8 end, "read-only")

    local rt = engine.RenderTexture(16, 8, 0, engine.RenderTextureFormat.ARGBHalf)
    T.int(rt.format, engine.RenderTextureFormat.ARGBHalf)
    rt.width = 32
    T.int(rt.width, 32)
    T.truthy(rt:Create())
    T.truthy(rt:IsCreated())
    rt:Release()
    T.falsy(rt:IsCreated())
    T.raises(function() rt.depth = 8 end, "depth")
    T.raises(function() rt.format = 3 end, "unknown render texture format")
    T.raises(function() rt.antiAliasing = 3 end, "anti-aliasing")

    engine.Object.Destroy(tex)
    T.truthy(engine.IsNull(tex), "assets are destroyed at once")
    T.raises(function() return tex.width end, "object destroyed")
end

function tests.meshes_and_filters()
    local V3 = engine.Vector3
    local mesh = engine.Mesh()
    mesh.vertices = {V3(0, 0, 0), V3(0, 1, 0), V3(2, 0, 0)}
    mesh.uv = {engine.Vector2(0, 0), engine.Vector2(0, 1), engine.Vector2(1, 0)}
    mesh.colors = {Color.red, Color.red, Color.blue}
    mesh.triangles = {0, 1, 2}
    T.int(mesh.vertexCount, 3)
    T.eq(mesh.vertices[3], V3(2, 0, 0))
    T.eq(mesh.colors[3], Color.blue)
    T.int(#mesh.triangles, 3)
    T.eq(mesh.bounds.max, V3(2, 1, 0), "bounds follow the triangles")
    mesh:RecalculateNormals()
    T.int(#mesh.normals, 3)
    T.near(math.abs(mesh.normals[1].z), 1, 1e-5, "a flat triangle faces along z")
    T.raises(function() mesh.triangles = {0, 1, 5} end, "outside")
    T.raises(function() mesh.normals = {V3(0, 0, 1)} end, "normals")
    T.int(#mesh.triangles, 3, "a refused change keeps the triangles")
    mesh.vertices = {V3(5, 5, 5)}
    mesh:RecalculateBounds()
    T.eq(mesh.bounds.center, V3(5, 5, 5))

    local obj = SO("Box")
    local filter = obj:AddComponent("engine.MeshFilter")
    T.truthy(engine.IsNull(filter.sharedMesh))
    filter.sharedMesh = mesh
    T.same(filter.sharedMesh, mesh)
    local own = filter.mesh
    T.truthy(own ~= mesh, "mesh is the filter's own copy")
    own.vertices = {V3(1, 1, 1), V3(2, 2, 2)}
    T.int(mesh.vertexCount, 1, "the shared mesh is untouched")

    local skinned = SO("Skin"):AddComponent("engine.SkinnedMeshRenderer")
    local bone = SO("Bone")
    skinned.sharedMesh = mesh
    skinned.bones = {bone.transform}
    skinned.rootBone = bone.transform
    skinned.updateWhenOffscreen = true
    T.truthy(skinned.updateWhenOffscreen)
    T.same(skinned.bones[1], bone.transform)
    T.same(skinned.rootBone, bone.transform)
    local baked = engine.Mesh()
    skinned:BakeMesh(baked)
    T.eq(baked.vertices[1], V3(5, 5, 5), "unweighted vertices stay")
end

return T.run(tests)
