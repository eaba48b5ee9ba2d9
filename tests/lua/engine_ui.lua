-- UI components from Lua: widget properties, and events reaching Lua listeners.
local T = require("assert")
local tests = {}

local SO = engine.SceneObject
local Color = engine.Color

function tests.button_click_reaches_lua_listeners()
    local button = SO("Ok"):AddComponent("engine.Button")
    local calls = {}
    local function first() calls[#calls + 1] = "first" end
    local function second() calls[#calls + 1] = "second" end
    local onClick = button.onClick
    local id = onClick:AddListener(first)
    onClick:AddListener(second)
    T.int(onClick.listenerCount, 2)
    T.truthy(button:Press())
    T.eq(calls, {"first", "second"})

    T.truthy(onClick:RemoveListener(first))
    T.falsy(onClick:RemoveListener(first), "nothing left to remove")
    T.falsy(onClick:RemoveListener(id), "that id went with its function")
    button:Press()
    T.eq(calls, {"first", "second", "second"})

    button.interactable = false
    T.falsy(button:Press())
    T.eq(#calls, 3, "not interactable: no click")
    button.interactable = true
    onClick:RemoveAllListeners()
    T.int(button.onClick.listenerCount, 0)
    button:Press()
    T.eq(#calls, 3)
    T.raises(function() onClick:AddListener(nil) end, "a function expected")
    T.raises(function() onClick:AddListener(42) end, "function expected")
end

function tests.a_listener_is_removed_by_its_id()
    local button = SO("ById"):AddComponent(engine.Button)
    local n = 0
    local id = button.onClick:AddListener(function() n = n + 1 end)
    T.type(id, "number")
    T.truthy(button.onClick:RemoveListener(id))
    button.onClick:Invoke()
    T.eq(n, 0)
end

function tests.listeners_may_change_the_list_during_a_click()
    local button = SO("Self remover"):AddComponent(engine.Button)
    local runs = 0
    local function once()
        runs = runs + 1
        button.onClick:RemoveListener(once)
    end
    button.onClick:AddListener(once)
    button:Press()
    button:Press()
    T.eq(runs, 1)
end

function tests.events_of_a_destroyed_widget_raise()
    local go = SO("Gone")
    local button = go:AddComponent(engine.Button)
    local onClick = button.onClick
    SO.DestroyNow(go)
    T.raises(function() onClick:AddListener(function() end) end, "object destroyed")
    T.raises(function() return button.onClick end, "object destroyed")
end

function tests.slider_values_and_event()
    local slider = SO("Volume"):AddComponent("engine.Slider")
    local seen = {}
    slider.onValueChanged:AddListener(function(v) seen[#seen + 1] = v end)
    slider.maxValue = 20
    slider.minValue = 10
    slider.value = 15
    T.near(slider.value, 15)
    T.near(slider.normalizedValue, 0.5)
    slider.normalizedValue = 0.25
    T.near(slider.value, 12.5)
    slider.value = 99
    T.near(slider.value, 20, 1e-6, "clamped")
    slider:SetValueWithoutNotify(11)
    slider.wholeNumbers = true
    T.truthy(slider.wholeNumbers)
    T.eq(seen, {10, 15, 12.5, 20})
    slider.direction = engine.Slider.Direction.TopToBottom
    T.int(slider.direction, 3)
    T.raises(function() slider.direction = 4 end, "direction must be 0 to 3")
end

function tests.input_field_text_and_events()
    local field = SO("Name"):AddComponent("engine.InputField")
    local changes, ends = {}, {}
    field.onValueChanged:AddListener(function(t) changes[#changes + 1] = t end)
    field.onEndEdit:AddListener(function(t) ends[#ends + 1] = t end)
    field.characterLimit = 5
    field.text = "pirlemo"
    T.eq(field.text, "pirle", "cut to the limit")
    field:SetTextWithoutNotify("abc")
    field.contentType = engine.InputField.ContentType.IntegerNumber
    field.text = "12a3"
    T.eq(field.text, "123")
    field:ActivateInputField()
    T.truthy(field.isFocused)
    field:DeactivateInputField()
    T.eq(changes, {"pirle", "123"})
    T.eq(ends, {"123"})
    T.raises(function() field.contentType = 10 end, "contentType must be 0 to 9")
    T.raises(function() field.asteriskChar = "**" end, "asteriskChar")
end

function tests.graphics()
    local go = SO("Icon")
    local image = go:AddComponent("engine.Image")
    T.eq(tostring(go.transform):match("%((.-)%)"), "engine.RectTransform", "a UI component makes a UI node")
    image.color = Color(1, 0, 0, 0.5)
    T.eq(image.color, Color(1, 0, 0, 0.5))
    local tex = engine.Texture2D(8, 4)
    image.sprite = tex
    T.same(image.sprite, tex)
    T.same(image.mainTexture, tex)
    image.type = engine.Image.Type.Filled
    image.fillMethod = engine.Image.FillMethod.Horizontal
    image.fillAmount = 1.5
    T.near(image.fillAmount, 1, 1e-6, "clamped")
    image:SetNativeSize()
    T.eq(go.transform.sizeDelta, engine.Vector2(8, 4))
    T.raises(function() image.type = 4 end, "type must be 0 to 3")
    T.raises(function() image.fillOrigin = 4 end, "fillOrigin")

    local raw = SO("Raw"):AddComponent(engine.RawImage)
    raw.texture = tex
    raw.uvRect = engine.Rect(0, 0, 0.5, 0.5)
    T.eq(raw.uvRect, engine.Rect(0, 0, 0.5, 0.5))

    local label = SO("Label"):AddComponent("engine.Text")
    label.text = "hello"
    label.fontSize = 20
    label.alignment = engine.TextAnchor.MiddleCenter
    label.color = Color.black
    T.eq(label.text, "hello")
    T.int(label.fontSize, 20)
    T.int(label.alignment, 4)
    T.eq(label.color, Color.black)
    local once = label.preferredWidth
    T.truthy(once > 20 and once < 100, "five characters at size 20")
    label.text = "hellohello"
    T.near(label.preferredWidth, 2 * once, 1e-3, "twice the text, twice the width")
    label.transform.sizeDelta = engine.Vector2(once, 100)
    T.int(label.horizontalOverflow, engine.HorizontalWrapMode.Wrap)
    local wrapped = label.preferredHeight
    label.horizontalOverflow = engine.HorizontalWrapMode.Overflow
    T.int(label.horizontalOverflow, 1)
    T.near(label.preferredHeight, wrapped / 2, 1e-3, "one line when it may overflow")
    T.raises(function() label.horizontalOverflow = 2 end, "horizontalOverflow")
    T.truthy(label.maskable)
end

function tests.canvas_and_scaler()
    local root = SO("UIRoot")
    local canvas = root:AddComponent("engine.Canvas")
    canvas.renderMode = engine.RenderMode.ScreenSpaceCamera
    T.int(canvas.renderMode, 1)
    canvas.sortingOrder = 7
    T.int(canvas.sortingOrder, 7)
    T.truthy(canvas.isRootCanvas)
    T.same(canvas.rootCanvas, canvas)
    local scaler = root:AddComponent("engine.CanvasScaler")
    scaler.uiScaleMode = engine.CanvasScaler.ScaleMode.ScaleWithScreenSize
    scaler.referenceResolution = engine.Vector2(640, 360)
    T.eq(scaler.referenceResolution, engine.Vector2(640, 360))
    T.raises(function() scaler.uiScaleMode = 3 end, "uiScaleMode must be 0 to 2")
    T.raises(function() canvas.scaleFactor = 0 end, "engine.Canvas.scaleFactor")

    local child = SO("Child")
    child.transform:SetParent(root.transform)
    local image = child:AddComponent("engine.Image")
    T.same(image.canvas, canvas)
    engine.Canvas.ForceUpdateCanvases()
    T.int(image.depth, 0)
end

function tests.sprites_on_images()
    local tex = engine.Texture2D(64, 32)
    local sprite = engine.Sprite.Create(tex, engine.Rect(16, 0, 32, 32), engine.Vector2(0.5, 0.5), 50)
    T.same(sprite.texture, tex)
    T.eq(sprite.rect, engine.Rect(16, 0, 32, 32))
    T.eq(sprite.pixelsPerUnit, 50)
    T.eq(sprite.pivot, engine.Vector2(16, 16), "in texels")
    local image = SO("Icon"):AddComponent("engine.Image")
    image.sprite = sprite
    T.same(image.sprite, sprite)
    T.same(image.mainTexture, tex)
    image:SetNativeSize()
    T.eq(image.transform.sizeDelta, engine.Vector2(64, 64), "32 texels at 50 per unit, 100 canvas pixels per unit")
    image.sprite = nil
    T.isnil(image.sprite)
    T.raises(function() image.sprite = engine.Material(engine.Shader.Find("Standard")) end, "engine.Sprite or an engine.Texture")
    T.raises(function() engine.Sprite.Create(tex, engine.Rect(60, 0, 8, 8)) end, "outside the 64 x 32 texture")
end

function tests.raycaster_and_relative_bounds()
    local root = SO("UIRoot")
    root:AddComponent("engine.Canvas")
    local raycaster = root:AddComponent("engine.GraphicRaycaster")
    local back = SO("Back")
    back.transform:SetParent(root.transform, false)
    back:AddComponent("engine.Image").transform.sizeDelta = engine.Vector2(400, 400)
    local front = SO("Front")
    front.transform:SetParent(root.transform, false)
    front:AddComponent("engine.Image").transform.sizeDelta = engine.Vector2(100, 100)
    engine.Canvas.ForceUpdateCanvases()
    local hits = raycaster:Raycast(engine.Vector2(640, 360))
    T.int(#hits, 2)
    T.same(hits[1].gameObject, front, "topmost first")
    T.same(hits[2].gameObject, back)
    T.eq(raycaster.blockingObjects, engine.GraphicRaycaster.BlockingObjects.None)
    T.raises(function() raycaster.blockingObjects = 4 end, "blockingObjects")

    local b = engine.RectTransformUtility.CalculateRelativeRectTransformBounds(root.transform, back.transform)
    T.eq(b.size, engine.Vector3(400, 400, 0))
end

function tests.pointer_event_records_are_values_scripts_build()
    local e = engine.PointerEventData()
    T.eq(e.pointerId, -1)
    T.eq(e.button, engine.PointerEventData.InputButton.Left)
    T.falsy(e.dragging)
    T.falsy(e:IsPointerMoving())
    e.position = engine.Vector2(3, 4)
    e.delta = engine.Vector2(1, 0)
    T.truthy(e:IsPointerMoving())
    local copy = engine.PointerEventData()
    copy.position = e.position
    e.position = engine.Vector2(9, 9)
    T.eq(copy.position, engine.Vector2(3, 4), "each record is its own value")
    local go = SO("Pressed")
    e.pointerPress = go
    T.same(e.pointerPress, go)
    T.raises(function() e.button = 7 end, "button")
end

function tests.event_trigger_handlers_take_a_record()
    local trigger = SO("Trigger"):AddComponent("engine.EventTrigger")
    T.int(trigger.entryCount, 0)
    local e = engine.PointerEventData()
    for _, name in ipairs({"OnPointerEnter", "OnPointerExit", "OnPointerDown", "OnPointerUp", "OnPointerClick",
                           "OnInitializePotentialDrag", "OnBeginDrag", "OnDrag", "OnEndDrag", "OnDrop",
                           "OnScroll"}) do
        trigger[name](trigger, e)   -- no entries: nothing runs
    end
    T.raises(function() trigger:OnPointerClick(42) end, "PointerEventData")
end

return T.run(tests)
