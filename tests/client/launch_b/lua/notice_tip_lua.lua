-- The notice dialog and the slider helper from Lua.
local T = require("assert")
local tests = {}

local Tip = qirn.UINoticeTip

local function button(dialog, slot)
    return dialog.transform:Find("BgRoot/ContentRoot/btnGrid/" .. slot).sceneObject:GetComponent("engine.Button")
end

function tests.dialog_answers_and_runs_lua_callbacks()
    local tip = Tip.Instance
    local dialog = tip.UIGameObject
    T.truthy(dialog, "bound by the host")
    local seen
    tip:ShowOneButtonTip("网络错误", "msg", "重试", function() seen = Tip.LastClickIndex end)
    T.truthy(tip.IsShowing)
    T.int(Tip.LastClickIndex, -1)
    T.truthy(button(dialog, "Two_BTN"):Press())
    T.int(seen, 0, "the answer is set before the callback")
    T.falsy(tip.IsShowing)

    tip:ShowTwoButtonTip("t", "m", "yes", "no", nil, function() seen = "second" end)
    T.truthy(button(dialog, "Two_BTN"):Press())
    T.eq(seen, "second")
    T.int(Tip.LastClickIndex, 1)

    tip:ShowTwoButtonTip("t", "m", "yes", "no", nil, nil)
    tip:HideTip()
    T.falsy(dialog.activeSelf)
    T.truthy(tip.IsShowing, "hiding does not answer")
    T.raises(function() tip.IsShowing = false end)

    tip.UIGameObject = nil
    T.isnil(tip.UIGameObject)
    tip.UIGameObject = dialog
    T.same(tip.UIGameObject, dialog)
end

function tests.slider_helper_speed()
    local helper = engine.SceneObject("bar"):AddComponent("qirn.LoadingSliderHelper")
    T.near(helper.speed, 0.05, 1e-6)
    helper.speed = 0.5
    T.near(helper.speed, 0.5, 1e-6)
end

return T.run(tests)
