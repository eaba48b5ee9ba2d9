-- The UI listeners and widgets from Lua, in a VM built by the player's installer. Handlers are called with pointer
-- events the script builds, as a script may do to simulate an event. The host gives test.Step(dt) (one frame).
local T = require("assert")
local tests = {}

local SO = engine.SceneObject
local V2 = engine.Vector2
local V3 = engine.Vector3

local function event(x, y)
    local e = engine.PointerEventData()
    e.position = V2(x, y)
    return e
end

-- A UI node: a graphic gives it a rectangle transform.
local function ui(name)
    local go = SO(name)
    go:AddComponent("engine.Image")
    return go
end

function tests.event_listener_calls_the_field_of_each_event_with_its_object_and_position()
    local go = ui("Slot")
    local l = qirn.UIEventListener.Get(go)
    T.same(qirn.UIEventListener.Get(go), l)
    local seen = {}
    local handlers = {
        onClick = "OnPointerClick", onDown = "OnPointerDown", onEnter = "OnPointerEnter", onExit = "OnPointerExit",
        onUp = "OnPointerUp", onDrag = "OnDrag", onDragBegin = "OnBeginDrag", onDragEnd = "OnEndDrag",
        onDrop = "OnDrop",
    }
    for field in pairs(handlers) do
        l[field] = function(obj, x, y) seen[#seen + 1] = {field, obj, x, y} end
    end
    for field, handler in pairs(handlers) do
        seen = {}
        l[handler](l, event(12, 34))
        T.eq(#seen, 1, handler)
        T.eq(seen[1][1], field)
        T.same(seen[1][2], go)
        T.eq(seen[1][3], 12)
        T.eq(seen[1][4], 34)
    end
    T.type(l.onClick, "function")
    l.onClick = nil
    l:OnPointerClick(event(1, 1))   -- empty: nothing
    T.truthy(l.entryCount ~= nil, "an engine.EventTrigger")
end

function tests.click_listener_takes_no_lua_function_and_follows_the_global_switch()
    local go = ui("Button")
    local click = qirn.UIClickListener.Get(go)
    T.raises(function() click.onClick = function() end end, "UIClickListener.VoidDelegate")
    click.onClick = nil
    T.isnil(click.onClick)
    T.eq(qirn.UIClickListener.canClick, true)
    qirn.UIClickListener.canClick = false
    local n = 0
    qirn.UIEventListener.Get(go).onClick = function() n = n + 1 end
    qirn.UIEventListener.Get(go):OnPointerClick(event(0, 0))
    click:OnPointerClick(event(0, 0))
    qirn.UIClickListener.canClick = true
    T.eq(n, 1)
end

function tests.drag_listener_passes_the_event_record()
    local go = ui("Handle")
    local d = qirn.UIDragListener.Get(go)
    local seen = {}
    local function note(name)
        return function(obj, x, y, e)
            seen[#seen + 1] = {name, obj, x, y, e.pressPosition.x, e.delta.y}
        end
    end
    d.onDragBegin = note("begin")
    d.onDrag = note("drag")
    d.onDragEnd = note("end")
    local e = event(20, 5)
    e.pressPosition = V2(10, 5)
    e.delta = V2(10, 0)
    d:OnBeginDrag(e)
    e.position = V2(30, 9)
    e.delta = V2(10, 4)
    d:OnDrag(e)
    e.position = V2(31, 9)
    e.delta = V2(1, 0)
    d:OnEndDrag(e)
    T.eq(#seen, 3)
    T.eq({seen[1][1], seen[1][3], seen[1][4], seen[1][5], seen[1][6]}, {"begin", 20, 5, 10, 0})
    T.eq({seen[2][1], seen[2][3], seen[2][4], seen[2][5], seen[2][6]}, {"drag", 30, 9, 10, 4})
    T.eq({seen[3][1], seen[3][3], seen[3][4], seen[3][5], seen[3][6]}, {"end", 31, 9, 10, 0})
    T.same(seen[2][2], go)
end

function tests.remove_is_immediate_and_leaves_the_other_classes()
    local go = ui("Button")
    local click = qirn.UIClickListener.Get(go)
    local l = qirn.UIEventListener.Get(go)
    l.onDown = function() end
    qirn.UIEventListener.Remove(go)
    T.truthy(engine.IsNull(l), "destroyed at once")
    T.same(go:GetComponent("qirn.UIClickListener"), click)
    local fresh = qirn.UIEventListener.Get(go)
    T.isnil(fresh.onDown)
    qirn.UIDragListener.Remove(go)   -- none there: nothing
    T.raises(function() qirn.UIEventListener.Get(nil) end, "null")
end

function tests.a_handler_removing_its_own_listener_finishes()
    local go = ui("Once")
    local l = qirn.UIEventListener.Get(go)
    local after
    l.onClick = function(obj)
        qirn.UIEventListener.Remove(obj)
        after = "ran on"
    end
    l:OnPointerClick(event(1, 1))
    T.eq(after, "ran on")
    T.truthy(engine.IsNull(l))
end

function tests.destroyed_objects_hold_no_lua_function()
    local held = setmetatable({}, {__mode = "k"})
    do
        local go = ui("Gone")
        local box = {}
        held[box] = true
        qirn.UIEventListener.Get(go).onClick = function() return box end
        qirn.UIDragListener.Get(go).onDrag = function() return box end
        engine.Object.DestroyNow(go)
    end
    collectgarbage()
    collectgarbage()
    T.isnil(next(held), "the functions and what they captured are collectable")
end

function tests.spring_content_begins_and_arrives()
    local go = ui("Panel")
    T.raises(function() qirn.SpringContent.Begin(go, V3(1, 0, 0), 10, function() end) end, "SpringContent.OnFinished")
    local spring = qirn.SpringContent.Begin(go, V3(100, 0, 0), 10)
    T.same(qirn.SpringContent.Begin(go, V3(100, 0, 0), 10, nil), spring)
    T.eq(spring.strength, 10)
    T.eq(spring.target, V3(100, 0, 0))
    T.isnil(spring.onFinished)
    T.isnil(qirn.SpringContent.current)
    for _ = 1, 200 do test.Step(0.016) end
    T.eq(go.transform.anchoredPosition, V2(100, 0))
    T.falsy(spring.enabled)
end

function tests.slider_helper_reads_and_sets_its_slider()
    local go = ui("Bar")
    local slider = go:AddComponent("engine.Slider")
    local helper = go:AddComponent("qirn.UISliderHelper")
    T.eq(helper:GetSliderValue(), 0)
    helper.slider = slider
    T.same(helper.slider, slider)
    helper:UpdateSliderImmediately(0.5)
    T.eq(slider.value, 0.5)
    helper:TweenUpdateSlider(1, 0.1)
    for _ = 1, 20 do test.Step(0.02) end
    T.near(helper:GetSliderValue(), 1, 1e-5)
    helper:OnTweenUpdate()
    helper:StopSliderTween()
    helper:Dispose()
end

function tests.screen_helpers()
    local size = qirn.SetCanvasBounds.screenSize
    T.eq(size, V2(engine.Screen.width, engine.Screen.height))
    T.eq(UIBgTextureAdjustor.screenSize, size)
    local go = ui("Bounds")
    local bounds = go:AddComponent("qirn.SetCanvasBounds")
    local r = engine.Rect(1, 2, 3, 4)
    T.eq(bounds:SetSafeArea(r), r)
    T.falsy(bounds.DoAwake)
    bounds.panel = go.transform
    T.truthy(bounds.panel ~= nil)
    local bg = ui("Bg"):AddComponent("UIBgTextureAdjustor")
    bg:UpdateImageSize()   -- no scaler, no image: nothing
end

return T.run(tests)
