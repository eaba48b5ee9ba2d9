#pragma once
// Lua faces of the loading screens and the notice dialog: qirn.LoadingSliderHelper (speed) and qirn.UINoticeTip
// (Instance, ShowOneButtonTip, ShowTwoButtonTip, HideTip, Dispose, LastClickIndex, IsShowing, UIGameObject).
// Called from the launch folder's bindings, after the engine bindings (engine.Behaviour is their base).
namespace engine {
class LuaEnv;
}

void RegisterScreensLua(engine::LuaEnv& env);
