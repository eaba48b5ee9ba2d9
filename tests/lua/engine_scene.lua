-- Scene objects, components and transforms from Lua: identity, destroyed objects, properties, components by
-- name, hierarchy, cloning, and C++ errors as Lua errors.
local T = require("assert")
local tests = {}

local SO = engine.SceneObject
local V3 = engine.Vector3
local V2 = engine.Vector2
local Q = engine.Quaternion

local function nearV(a, b, what)
    T.near((a - b).magnitude, 0, 1e-4, (what or "vector") .. " " .. tostring(a))
end

function tests.one_userdata_per_object()
    local a = SO("Ident")
    T.same(SO.Find("Ident"), a)
    T.same(a.transform, a.transform)
    T.same(a.transform.sceneObject, a)
    T.same(a:GetComponent("engine.Transform"), a.transform)
    local keys = {[a] = "object", [a.transform] = "transform"}
    T.eq(keys[SO.Find("Ident")], "object")
    T.eq(keys[SO.Find("Ident").transform], "transform")
    T.truthy(a == SO.Find("Ident"))
    T.falsy(a == SO("Ident"), "a second object of the same name")
    T.eq(tostring(a), "Ident (engine.SceneObject)")
end

function tests.destroyed_objects_raise_on_access_and_read_as_null()
    local go = SO("Doomed")
    local t = go.transform
    local accesses = {
        function() return go.name end,
        function() go.layer = 3 end,
        function() go:SetActive(false) end,
        function() return t.position end,
        function() return t:GetChild(0) end,
        function() return t.sceneObject end,
    }
    SO.DestroyNow(go)
    T.truthy(engine.IsNull(go))
    T.truthy(engine.IsNull(t), "its transform goes with it")
    for i, access in ipairs(accesses) do
        T.raises(access, "object destroyed")
    end
    T.isnil(SO.Find("Doomed"))
    -- Destroying nil or a destroyed object is ignored, as the engine ignores it.
    engine.Object.Destroy(go)
    engine.Object.DestroyNow(nil)
end

function tests.is_null_is_the_one_method_a_destroyed_object_answers()
    local go = SO("Answers")
    local t = go.transform
    T.eq({go:IsNull(), t:IsNull()}, {false, false})
    SO.DestroyNow(go)
    T.eq({go:IsNull(), t:IsNull(), go.IsNull(go)}, {true, true, true})
    for _, access in ipairs({function() return go.name end, function() return t.position end,
                             function() return go:GetComponent("engine.Transform") end,
                             function() return go.isNull end, function() go.IsNull = 1 end}) do
        T.raises(access, "object destroyed")
    end
    T.raises(function() return V3(1, 2, 3):IsNull() end, "unknown member")
end

function tests.destroy_takes_effect_at_the_end_of_the_frame_or_after_a_delay()
    local now = SO("Now")
    local later = SO("Later")
    SO.Destroy(now)
    SO.Destroy(later, 0.5)
    T.falsy(engine.IsNull(now), "still there until the frame ends")
    test.Step(0.3)
    T.truthy(engine.IsNull(now))
    T.falsy(engine.IsNull(later))
    test.Step(0.3)
    T.truthy(engine.IsNull(later))
end

function tests.scene_object_properties()
    local parent = SO("Parent")
    local child = SO("Child")
    child.transform.parent = parent.transform
    child.name = "Renamed"
    child.tag = "Player"
    child.layer = 5
    T.eq(child.name, "Renamed")
    T.eq(child.tag, "Player")
    T.truthy(child:CompareTag("Player"))
    T.int(child.layer, 5)
    T.same(SO.FindWithTag("Player"), child)
    T.eq(#SO.FindGameObjectsWithTag("Player"), 1)
    T.same(SO.Find("Parent/Renamed"), child)

    parent:SetActive(false)
    T.falsy(parent.activeSelf)
    T.truthy(child.activeSelf)
    T.falsy(child.activeInHierarchy)
    T.isnil(SO.Find("Renamed"), "Find sees active objects only")
    parent:SetActive(true)
    T.truthy(child.activeInHierarchy)

    T.raises(function() child.layer = 32 end, "layer")
    T.raises(function() child.activeSelf = false end, "read-only")
    T.raises(function() return child.gameObject end, "unknown member 'gameObject' of engine.SceneObject")
    T.raises(function() child.nmae = "x" end, "cannot set unknown member 'nmae'")
    T.raises(function() child:SetActive("yes") end, "boolean expected")
end

function tests.transform_properties_round_trip()
    local t = SO("Posed").transform
    local cases = {
        {"localPosition", V3(1, 2, 3)},
        {"position", V3(-4, 5, 6)},
        {"localScale", V3(2, 3, 4)},
        {"localEulerAngles", V3(0, 90, 0)},
        {"eulerAngles", V3(30, 45, 0)},
        {"forward", V3(1, 0, 0)},
    }
    for _, c in ipairs(cases) do
        t[c[1]] = c[2]
        nearV(t[c[1]], c[2], c[1])
    end
    local q = Q.Euler(10, 20, 30)
    t.rotation = q
    T.near(Q.Angle(t.rotation, q), 0, 1e-2)
    t.localRotation = Q.identity
    T.near(Q.Angle(t.localRotation, Q.identity), 0, 1e-2)
    T.raises(function() t.position = V2(1, 2) end, "engine.Vector3 expected, got engine.Vector2")
    T.raises(function() t.lossyScale = V3.one end, "read-only")
end

function tests.hierarchy_and_world_space()
    local root = SO("Root").transform
    root.position = V3(10, 0, 0)
    root.localScale = V3(2, 2, 2)
    local a = SO("A").transform
    local b = SO("B").transform
    a:SetParent(root, false)
    b:SetParent(root)
    T.same(a.parent, root)
    T.int(root.childCount, 2)
    T.same(root:GetChild(0), a)
    T.same(root:Find("B"), b)
    T.isnil(root:Find("Missing"))
    T.same(a.root, root)
    nearV(a.position, V3(10, 0, 0), "local values kept")
    nearV(b.position, V3(0, 0, 0), "world pose kept")
    nearV(a.lossyScale, V3(2, 2, 2))

    a.localPosition = V3(1, 0, 0)
    nearV(a.position, V3(12, 0, 0))
    nearV(root:TransformPoint(V3(1, 0, 0)), V3(12, 0, 0))
    nearV(root:TransformPoint(1, 0, 0), V3(12, 0, 0))
    nearV(root:InverseTransformPoint(V3(12, 0, 0)), V3(1, 0, 0))
    nearV(root:TransformDirection(V3.forward), V3.forward)
    nearV(root:TransformVector(V3(1, 0, 0)), V3(2, 0, 0))

    b.parent = nil
    T.isnil(b.parent)
    T.int(root.childCount, 1)
    T.raises(function() root:GetChild(5) end, "child index 5 out of range")
    T.raises(function() root:GetChild(0.5) end, "bad argument #1")
    T.raises(function() root.parent = a end, "engine.Transform.parent")
end

function tests.motion_methods()
    local t = SO("Mover").transform
    t:Translate(V3(1, 2, 3))
    t:Translate(1, 0, 0)
    nearV(t.position, V3(2, 2, 3))
    t:Rotate(V3.up, 90)
    nearV(t.forward, V3(1, 0, 0), "axis and angle")
    t:Rotate(0, -90, 0)
    nearV(t.forward, V3.forward, "x, y, z")
    t:Rotate(V3(0, 90, 0))
    nearV(t.forward, V3(1, 0, 0), "eulers")
    t:Translate(V3(0, 0, 1))
    nearV(t.position, V3(3, 2, 3), "self space follows the rotation")
    t:Translate(V3(0, 0, 1), engine.Space.World)
    nearV(t.position, V3(3, 2, 4))
    t.rotation = Q.identity
    t.position = V3.zero
    t:LookAt(V3(0, 0, -5))
    nearV(t.forward, V3(0, 0, -1))
    local target = SO("Target").transform
    target.position = V3(5, 0, 0)
    t:LookAt(target)
    nearV(t.forward, V3(1, 0, 0))
    t:RotateAround(V3.zero, V3.up, 90)
    nearV(t.forward, V3(0, 0, -1))
    T.raises(function() t:Rotate(V3.up, 90, 7) end, "space")
end

function tests.rect_transform_fields()
    local ui = SO("Panel")
    local rt = ui:AddComponent("engine.RectTransform")
    T.same(ui.transform, rt)
    T.truthy(tostring(rt):find("engine.RectTransform", 1, true))
    local cases = {
        {"anchorMin", V2(0, 0)},
        {"anchorMax", V2(1, 1)},
        {"pivot", V2(0, 1)},
        {"anchoredPosition", V2(10, -20)},
        {"sizeDelta", V2(-40, -60)},
        {"offsetMin", V2(5, 6)},
        {"offsetMax", V2(-7, -8)},
    }
    for _, c in ipairs(cases) do
        rt[c[1]] = c[2]
        nearV(rt[c[1]], c[2], c[1])
    end
    rt:SetSizeWithCurrentAnchors(engine.RectTransform.Axis.Horizontal, 300)
    T.near(rt.rect.width, 300, 1e-4)
    T.eq(#rt:GetWorldCorners(), 4)
    T.raises(function() rt:SetSizeWithCurrentAnchors(2, 1) end, "axis")
    T.raises(function() return SO("Plain").transform.sizeDelta end, "unknown member 'sizeDelta' of engine.Transform")
end

function tests.components_by_name_or_class()
    local go = SO("Camera Holder")
    local cam = go:AddComponent("engine.Camera")
    T.eq(tostring(cam), "Camera Holder (engine.Camera)")
    T.same(go:GetComponent("engine.Camera"), cam)
    T.same(go:GetComponent(engine.Camera), cam)
    T.same(cam.sceneObject, go)
    T.same(cam.transform, go.transform)
    T.same(cam:GetComponent(engine.Transform), go.transform)
    T.eq(cam.name, "Camera Holder")
    T.isnil(go:GetComponent("engine.Light"))
    T.eq(#go:GetComponents("engine.Component"), 2)

    -- Found through a base type, pushed as what it is.
    local mesh = go:AddComponent(engine.MeshRenderer)
    T.same(go:GetComponent("engine.Renderer"), mesh)
    T.eq(tostring(go:GetComponent(engine.Behaviour)), "Camera Holder (engine.Camera)")
    T.truthy(mesh.enabled)
    mesh.enabled = false
    T.falsy(mesh.enabled)
    T.falsy(mesh.isActiveAndEnabled)

    T.raises(function() go:GetComponent("engine.Camra") end, "unknown component type 'engine.Camra'")
    T.raises(function() go:AddComponent("nope") end, "unknown component type 'nope'")
    T.raises(function() go:GetComponent(42) end, "component type name or class expected")
    T.raises(function() go:AddComponent("engine.Renderer") end, "cannot be added by type")
end

function tests.components_in_children_and_parents()
    local top = SO("Top")
    local mid = SO("Mid")
    local low = SO("Low")
    mid.transform:SetParent(top.transform)
    low.transform:SetParent(mid.transform)
    local light = low:AddComponent("engine.Light")
    local audio = top:AddComponent("engine.AudioSource")
    T.same(top:GetComponentInChildren("engine.Light"), light)
    T.same(low:GetComponentInParent("engine.AudioSource"), audio)
    T.same(light:GetComponentInParent(engine.AudioSource), audio)
    T.eq(#top:GetComponentsInChildren("engine.Transform"), 3)
    low:SetActive(false)
    T.isnil(top:GetComponentInChildren("engine.Light"))
    T.same(top:GetComponentInChildren("engine.Light", true), light)
    T.same(SO.FindObjectOfType("engine.AudioSource"), audio)
end

function tests.instantiate_clones_objects_and_components()
    local original = SO("Original")
    original.transform.position = V3(1, 2, 3)
    local src = original:AddComponent("engine.Light")
    src.intensity = 3
    local clone = SO.Instantiate(original)
    T.eq(clone.name, "Original(Clone)")
    T.ne(clone, original)
    nearV(clone.transform.position, V3(1, 2, 3))
    T.near(clone:GetComponent("engine.Light").intensity, 3)

    local parent = SO("Holder").transform
    parent.position = V3(10, 0, 0)
    local under = SO.Instantiate(original, parent)
    T.same(under.transform.parent, parent)
    nearV(under.transform.localPosition, V3(1, 2, 3))
    local placed = SO.Instantiate(original, V3(0, 5, 0), Q.identity)
    nearV(placed.transform.position, V3(0, 5, 0))

    local light = SO.Instantiate(src)
    T.eq(tostring(light), "Original(Clone) (engine.Light)")
    T.ne(light, src)
    T.raises(function() SO.Instantiate(nil) end, "no overload of 'engine.SceneObject.Instantiate'")
end

function tests.dont_destroy_on_load_and_transforms_refused()
    local keep = SO("Keep")
    engine.Object.DontDestroyOnLoad(keep)
    T.raises(function() engine.Object.Destroy(keep.transform) end, "a transform cannot be destroyed")
    T.falsy(engine.IsNull(keep.transform))
end

return T.run(tests)
