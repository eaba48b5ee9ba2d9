-- Input and the UI event system from Lua: touches and the mouse through whole frames, a tap reaching a Lua
-- listener, the event system's queries, and handlers called with an event the script builds.
local T = require("assert")
local tests = {}

local SO = engine.SceneObject
local V2 = engine.Vector2

-- An overlay canvas with a raycaster, an event system and a 200 x 200 button at the screen's centre (640, 360).
local function scene()
    local root = SO("Canvas")
    root:AddComponent("engine.Canvas")
    root:AddComponent("engine.GraphicRaycaster")
    SO("EventSystem"):AddComponent("engine.EventSystem")
    local ok = SO("Ok")
    ok.transform:SetParent(root.transform, false)
    ok:AddComponent("engine.Image").transform.sizeDelta = V2(200, 200)
    local button = ok:AddComponent("engine.Button")
    test.Step(0.02)  -- the canvas update counts the drawing order
    return root, ok, button
end

function tests.touches_and_mouse_through_frames()
    T.truthy(engine.Input.touchSupported)
    T.int(engine.Input.touchCount, 0)
    test.Inject("down", 0, 10, 20)
    test.Step(0.02)
    T.int(engine.Input.touchCount, 1)
    local touch = engine.Input.GetTouch(0)
    T.int(touch.fingerId, 0)
    T.eq(touch.position, V2(10, 20))
    T.eq(touch.phase, engine.TouchPhase.Began)
    test.Inject("move", 0, 14, 23)
    test.Step(0.02)
    T.eq(engine.Input.GetTouch(0).phase, engine.TouchPhase.Moved)
    T.eq(engine.Input.GetTouch(0).deltaPosition, V2(4, 3))
    test.Inject("up", 0, 14, 23)
    test.Step(0.02)
    T.eq(engine.Input.GetTouch(0).phase, engine.TouchPhase.Ended)
    T.raises(function() engine.Input.GetTouch(1) end, "no touch at index 1")

    test.Inject("down", -1, 300, 200)
    test.Step(0.02)
    T.truthy(engine.Input.GetMouseButtonDown(0))
    T.truthy(engine.Input.GetMouseButton(0))
    T.falsy(engine.Input.GetMouseButtonUp(0))
    T.eq(engine.Input.mousePosition, engine.Vector3(300, 200, 0))
    test.Inject("up", -1, 300, 200)
    test.Step(0.02)
    T.truthy(engine.Input.GetMouseButtonUp(0))
end

function tests.a_tap_clicks_a_button_with_a_lua_listener()
    local root, ok, button = scene()
    local clicks = 0
    button.onClick:AddListener(function() clicks = clicks + 1 end)
    local system = engine.EventSystem.current
    T.truthy(system)
    T.int(system.pixelDragThreshold, 10)
    test.Inject("down", 3, 640, 360)
    test.Step(0.02)
    T.truthy(system:IsPointerOverGameObject(3))
    T.falsy(system:IsPointerOverGameObject(42), "a pointer nobody follows")
    test.Inject("up", 3, 650, 360)
    test.Step(0.02)
    T.int(clicks, 1)

    local e = engine.PointerEventData(system)
    e.position = V2(640, 360)
    local hits = system:RaycastAll(e)
    T.int(#hits, 1)
    T.same(hits[1].gameObject, ok)
    T.same(hits[1].module, root:GetComponent("engine.GraphicRaycaster"))
    e.position = V2(0 / 0, 5)
    T.int(#system:RaycastAll(e), 0, "a NaN position hits nothing")
end

function tests.handlers_take_an_event_the_script_builds()
    local _, _, button = scene()
    local clicks = 0
    button.onClick:AddListener(function() clicks = clicks + 1 end)
    local e = engine.PointerEventData()
    T.int(e.pointerId, -1)
    T.eq(e.button, engine.PointerEventData.InputButton.Left)
    e.position = V2(5, 6)
    e.pressPosition = V2(1, 2)
    e.delta = V2(4, 4)
    T.truthy(e:IsPointerMoving())
    button:OnPointerClick(e)
    T.int(clicks, 1)
    e.button = engine.PointerEventData.InputButton.Right
    button:OnPointerClick(e)
    T.int(clicks, 1, "only the left button clicks")
    T.raises(function() e.button = 7 end, "button")
    T.falsy(e.used)
    e:Use()
    T.truthy(e.used)

    local trigger = SO("Trigger"):AddComponent("engine.EventTrigger")
    local seen = {}
    trigger:AddEntry(engine.EventTriggerType.PointerDown, function(ev) seen[#seen + 1] = ev.position end)
    trigger:AddEntry(engine.EventTriggerType.Submit, function(ev) seen[#seen + 1] = ev.used end)
    T.int(trigger.entryCount, 2)
    trigger:OnPointerDown(e)
    trigger:OnPointerClick(e)  -- no entry of that kind
    trigger:OnSubmit(engine.BaseEventData())
    T.eq(seen, {V2(5, 6), false})
    T.int(trigger:RemoveEntries(engine.EventTriggerType.PointerDown), 1)
    T.raises(function() trigger:AddEntry(engine.EventTriggerType.Drop, nil) end, "a function expected")
end

return T.run(tests)
