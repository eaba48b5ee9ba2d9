#include "client/launch/ScreensBindings.h"

#include <stdexcept>

#include "client/launch/LoadingSliderHelper.h"
#include "client/launch/UINoticeTip.h"
#include "engine/lua/Class.h"
#include "engine/lua/Delegate.h"
#include "engine/lua/LuaEnv.h"
#include "engine/scene/Bindings.h"
#include "engine/scene/SceneObject.h"

void RegisterScreensLua(engine::LuaEnv& env) {
    namespace lua = engine::lua;
    if (!env.State()) throw std::logic_error("RegisterScreensLua: the Lua VM is closed");
    engine::scene::RegisterLua(env);  // engine.Behaviour, the base of both classes (idempotent)
    // The dialog's callbacks: functions without arguments (or nil).
    lua::Delegate<void()>::Register(env, "Action");

    lua::Class<qirn::LoadingSliderHelper, engine::Behaviour>(env, "qirn.LoadingSliderHelper")
        .Property("speed", &qirn::LoadingSliderHelper::speed);

    using qirn::UINoticeTip;
    lua::Class<UINoticeTip, engine::Behaviour>(env, "qirn.UINoticeTip")
        .StaticReadOnly("Instance", [] { return UINoticeTip::Instance(); })
        .StaticReadOnly("LastClickIndex", [] { return UINoticeTip::LastClickIndex(); })
        .ReadOnly("IsShowing", &UINoticeTip::IsShowing)
        .Property("UIGameObject", &UINoticeTip::GetUIGameObject, &UINoticeTip::SetUIGameObject)
        .Method("ShowOneButtonTip", &UINoticeTip::ShowOneButtonTip)
        .Method("ShowTwoButtonTip", &UINoticeTip::ShowTwoButtonTip)
        .Method("HideTip", &UINoticeTip::HideTip)
        .Method("Dispose", &UINoticeTip::Dispose);
}
