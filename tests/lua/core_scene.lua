-- GameUtility's scene, render, animator and string helpers from Lua.
local T = require("assert")
local G = velko.GameUtility
local SO = engine.SceneObject
local V3 = engine.Vector3
local tests = {}

local function nearV(a, b, what)
    T.near((a - b).magnitude, 0, 1e-5, (what or "vector") .. " " .. tostring(a))
end

function tests.fog_without_density_switches_off_only()
    local RS = engine.RenderSettings
    G.SetFog(3, 0.25, 2, 30, engine.Color(0.5, 0.5, 0.5, 1))
    T.eq({RS.fog, RS.fogDensity, RS.fogEndDistance}, {true, 0.25, 30})
    G.SetFog(1, 0, 9, 99, engine.Color(1, 1, 1, 1))
    T.eq({RS.fog, RS.fogDensity, RS.fogEndDistance}, {false, 0.25, 30})
    G.OpenFog(true)
    T.truthy(RS.fog)
    G.OpenFog(false)
end

function tests.rotate_around_y()
    nearV(G.RotateAroundY(V3(1, 0, 0), 90), V3(0, 0, 1))
    nearV(G.RotateAroundY(V3(0, 0, 1), 90), V3(-1, 0, 0))
end

function tests.string_lengths()
    T.eq({G.GetNameLength("ab中文"), G.GetNameLength(""), G.GetNameLength("😀")}, {6, 0, 4})
    T.eq({G.GetStringLength(nil), G.GetStringLength(""), G.GetStringLength("ab中😀")}, {0, 0, 5})
    T.raises(function() G.GetNameLength(nil) end, "string expected")
end

function tests.regulate_test()
    T.truthy(G.RegulateTest("张三", "^[\\u4e00-\\u9fa5]+$"))
    T.falsy(G.RegulateTest("张3", "^[\\u4e00-\\u9fa5]+$"))
    T.truthy(G.RegulateTest("ABC", "b"))
    T.falsy(G.RegulateTest("ABC", "b", false))
    T.raises(function() G.RegulateTest("abc", "[a-") end, "missing terminating ]")
end

function tests.transforms_and_layers()
    local root = SO("LRoot")
    local child = SO("LChild")
    child.transform.parent = root.transform
    child:AddComponent("engine.MeshRenderer")
    G.SetLayer(root, 4)
    T.eq({root.layer, child.layer}, {0, 4})
    G.RecursiveSetLayer(root, 6)
    T.eq({root.layer, child.layer}, {6, 6})
    T.raises(function() G.RecursiveSetLayer(root, 32) end, "outside 0-31")
    G.SetPosition(child.transform, 1, 2, 3)
    nearV(child.transform.position, V3(1, 2, 3))
    G.SetLocalScale(child.transform, 2, 2, 2)
    nearV(child.transform.localScale, V3(2, 2, 2))
    G.ActiveTransform(child.transform, false)
    T.falsy(child.activeSelf)
    G.SetPosition(nil, 1, 1, 1)
end

function tests.child_look_ups_fill_the_found_slots()
    local root = SO("CRoot")
    local a = SO("a")
    a.transform.parent = root.transform
    local found = G.GetChildTransforms(root.transform, {"a", "missing", "a"})
    T.same(found[1], a.transform)
    T.isnil(found[2])
    T.same(found[3], a.transform)
    T.raises(function() G.GetChildTransforms(nil, {"a"}) end, "parent is null")
    T.raises(function() G.GetChildTransforms(root.transform, nil) end, "names is null")
end

function tests.destroy_child()
    local root = SO("DRoot")
    for i = 1, 3 do SO("k" .. i).transform.parent = root.transform end
    G.DestroyChild(root)
    T.falsy(root.transform:GetChild(0).sceneObject.activeSelf)
    host.Step(0.02)
    T.eq(root.transform.childCount, 0)
end

function tests.fly_curve_and_explosion_from_lua()
    local coin = SO("LCoin")
    local fly = velko.FlyCurve.Begin(coin, V3(0, 0, 0), V3(0, 1, 0), V3(2, 0, 0), 0.2)
    T.falsy(fly:IsNull())
    for _ = 1, 4 do host.Step(0.1) end
    nearV(coin.transform.position, V3(2, 0, 0))
    T.truthy(fly:IsNull(), "removed at the end")
    T.raises(function() velko.FlyCurve.Begin(nil, V3(0, 0, 0), V3(0, 0, 0), V3(0, 0, 0), 1) end, "go is null")
    G.ObjectExploded(nil, V3(0, 0, 0), 5, 500, 3, 1)
    local crate = SO("LCrate")
    local part = SO("LPart")
    part.transform.parent = crate.transform
    part.transform.localPosition = V3(1, 0, 0)
    part:AddComponent("engine.MeshFilter")
    G.ObjectExploded(crate, V3(0, 0, 0), 5, 50, 0, 0.3)
    T.falsy(part:GetComponent("engine.Rigidbody"):IsNull())
    for _ = 1, 6 do host.Step(0.1) end
    T.truthy(crate:IsNull(), "cleared")
end

function tests.tween_alpha_from_lua()
    local img = SO("LImg"):AddComponent("engine.Image")
    local done = 0
    local t = velko.TweenAlpha.Begin(img, function() done = done + 1 end, 0.2, 1, 0, 1, 0)
    T.truthy(t ~= nil)
    for _ = 1, 3 do host.Step(0.1) end
    T.near(img.color.a, 0, 1e-5)
    T.eq(done, 1)
    T.isnil(velko.TweenAlpha.Begin(nil, nil, 1, 0, 1, 1, 0))
    T.raises(function() velko.TweenAlpha.Begin(img, nil, 1, 0, 1, 1, 3) end, "loop type")
    velko.TweenAlpha.DOKill(nil)
end

local function uiNode(name, parent, w, h)
    local o = SO(name)
    local rt = o:AddComponent("engine.RectTransform")
    if parent then rt:SetParent(parent, false) end
    rt.sizeDelta = engine.Vector2(w, h)
    return rt
end

function tests.effect_helpers()
    local cam = SO("LMainCam")
    cam.tag = "MainCamera"
    local camera = cam:AddComponent("engine.Camera")
    G.OpenMainCameraDepthTexture(true)
    T.eq(camera.depthTextureMode, 1)
    G.OpenMainCameraDepthTexture(false)
    T.eq(camera.depthTextureMode, 0)
    cam:SetActive(false)

    local sun = SO("LSun")
    local light = sun:AddComponent("engine.Light")
    G.SetLightAttr(sun.transform, 0, 90, 0, 1, 0, 0, 3)
    nearV(sun.transform.forward, V3(1, 0, 0), "turned")
    T.eq({light.intensity, light.color.r, light.color.g, light.color.a}, {3, 1, 0, 1})
    T.raises(function() G.SetLightAttr(SO("LNoLight").transform, 0, 0, 0, 1, 1, 1, 1) end, "no light")
    G.SetLightAttr(nil, 0, 0, 0, 1, 1, 1, 1)

    local line = SO("LLine"):AddComponent("engine.LineRenderer")
    line.positionCount = 3
    G.SetLineRendererPositionByIndex(line, 1, 2, 3, 4, 5, 6)
    nearV(line:GetPosition(1), V3(4, 5, 6))
    T.eq(line.positionCount, 3)
    line.positionCount = 1
    T.raises(function() G.SetLineRendererPositionByIndex(line, 1, 2, 3, 4, 5, 6) end, "2 are needed")

    local fx = SO("LFx")
    local blade = SO("LBlade")
    blade.transform.parent = fx.transform
    local trail = blade:AddComponent("engine.TrailRenderer")
    G.SetWeaponTrailLayer(fx, 8)
    T.eq({fx.layer, blade.layer}, {0, 8})
    T.raises(function() G.SetWeaponTrailLayer(fx, 40) end, "outside 0-31")
    G.UseWeaponTrail(fx, false)
    T.falsy(trail.enabled)
    local ps = blade:AddComponent("engine.ParticleSystem")
    G.SetParticleSystemSpeed(fx, 2)
    T.eq(ps.simulationSpeed, 2)
    ps:Stop()
    fx:SetActive(false)
    G.PlayEffectGo(fx)
    T.truthy(fx.activeSelf)
    T.truthy(ps.isPlaying)
end

function tests.ui_helpers()
    local root = uiNode("LUIRoot", nil, 100, 100)
    G.SetUISortingOrder(root.sceneObject, true, 5)
    local canvas = root.sceneObject:GetComponent("engine.Canvas")
    T.eq({canvas.overrideSorting, canvas.sortingOrder}, {true, 5})
    T.falsy(root.sceneObject:GetComponent("engine.GraphicRaycaster"):IsNull())
    T.raises(function() G.SetUISortingOrder(nil, true, 1) end, "go is null")
    T.raises(function() G.SetUIGray(nil, true) end, "go is null")

    local icon = uiNode("icon", root, 10, 10).sceneObject:AddComponent("engine.Image")
    icon.sprite = G.CreateSpriteFromTexture(engine.Texture2D(8, 4))
    T.eq({icon.sprite.rect.width, icon.sprite.rect.height, icon.sprite.pixelsPerUnit}, {8, 4, 100})
    T.isnil(G.CreateSpriteFromTexture(nil))
    G.SetUIGray(root.sceneObject, true)
    T.eq({icon.color.r, icon.color.a}, {0, 1})
    G.SetRaycastTarget(icon, false)
    T.falsy(G.IsRaycastTargetEnabled(icon))
    T.falsy(G.IsRaycastTargetEnabled(nil))

    local box = uiNode("LBox", nil, 100, 100)
    G.SetAnchoredPosition(box, 10, 20, 0)
    local corners = G.GetWorldCorners(box)
    T.eq(#corners, 4)
    nearV(corners[1], V3(-40, -30, 0), "bottom-left")
    nearV(corners[3], V3(60, 70, 0), "top-right")
    T.isnil(G.GetWorldCorners(nil))
    local zeros = G.GetRectTransWorldCorners(nil)
    T.eq(#zeros, 4)
    for i = 1, 4 do nearV(zeros[i], V3(0, 0, 0)) end

    local found = G.GetChildImages(root, {"icon", "missing", "icon"})
    T.same(found[1], icon)
    T.isnil(found[2])
    T.same(found[3], icon)
    T.isnil(G.GetChildTexts(root, {"icon"})[1])
    T.raises(function() G.GetChildImages(nil, {"icon"}) end, "parent is null")

    local cam = SO("LEye"):AddComponent("engine.Camera")
    local hud = uiNode("LHud", nil, 20, 20)
    hud.position = V3(0, 0, 5)
    local unit = SO("LUnit").transform
    unit.position = V3(1, -2, 10)
    local ok, at = G.TransformWorld2RectPos(cam, cam, unit, hud, 2)
    T.truthy(ok)
    T.near(at.x, 0.5, 1e-4)
    ok, at = G.PosWorld2RectPos(cam, nil, 1, 1, 10, hud, 0, engine.Vector2(0, 0))
    T.falsy(ok)
    T.eq({at.x, at.y}, {0, 0})
end

return T.run(tests)
