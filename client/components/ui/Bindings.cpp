/*
 * Registers this folder's UI components with the engine and exposes the listeners and four of the
 * widgets to Lua. RegisterLua drives the whole sequence: it checks the VM, binds the engine's UI
 * face, registers the component types, then binds the listeners and the widgets. Component
 * registration is shared by the whole process and runs once, while the Lua classes belong to a
 * single VM and are bound again for another one. Types such as ButtonScale and CircleRawImage are
 * registered as components but get no Lua class here.
 */
#include "client/components/ui/Bindings.h"

#include <stdexcept>
#include <string>

#include "client/components/ui/ButtonScale.h"
#include "client/components/ui/CheckNameLength.h"
#include "client/components/ui/CircleRawImage.h"
#include "client/components/ui/Empty4Raycast.h"
#include "client/components/ui/NonBreakingSpaceTextComponent.h"
#include "client/components/ui/SetCanvasBounds.h"
#include "client/components/ui/SpringContent.h"
#include "client/components/ui/UIBgTextureAdjustor.h"
#include "client/components/ui/UIClickListener.h"
#include "client/components/ui/UIDragListener.h"
#include "client/components/ui/UIEventListener.h"
#include "client/components/ui/UISliderHelper.h"
#include "client/components/ui/ZD_RichText.h"
#include "engine/lua/Class.h"
#include "engine/ui/Bindings.h"
#include "engine/ui/HandlerBindings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITypes.h"

namespace qirn::ui {

namespace {

namespace lua = engine::lua;
using lua::Class;
using lua::Defaults;

// A delegate type that is not made from Lua functions: Lua can only clear it (nil).
template <class F>
F NilOnly(const engine::LuaRef& value, const char* type) {
    // An empty LuaRef stands for nil and gives an empty delegate; any other value, a Lua function
    // included, throws with the delegate's type name in the message.
    if (value.IsEmpty()) return F{};
    throw std::invalid_argument(std::string(type) + " is not made from Lua values; only nil clears it");
}

// The setter of such a delegate field.
template <class T, class F>
auto NilOnlySetter(F T::*field, const char* type) {
    // The lambda keeps the bare pointer in type, so the string must outlive the binding; the
    // callers here pass literals. NilOnly runs before the assignment, so a rejected value leaves
    // the field as it was.
    return [field, type](T& owner, const engine::LuaRef& value) { owner.*field = NilOnly<F>(value, type); };
}

// Binds the two delegate types first, then the three listener classes that carry such delegates.
void BindListeners(engine::LuaEnv& env) {
    using P = engine::PointerEventData;
    // The two signatures differ in the trailing event data: a drag delegate gets it as a fourth
    // argument, while the event listener's delegate gets just the object and two floats.
    lua::Delegate<void(engine::SceneObject*, float, float)>::Register(env, "UIEventListener.VoidDelegate");
    lua::Delegate<void(engine::SceneObject*, float, float, P&)>::Register(env, "UIDragListener.VoidDelegate");

    using C = UIClickListener;
    // The onClick getter returns the delegate by value, so what Lua reads is a copy and changing
    // the field has to go through the setter.
    Class<C, engine::Behaviour>(env, "qirn.UIClickListener")
        .Static("Get", &C::Get)
        .Static("Remove", &C::Remove)
        .StaticProperty("canClick", &C::canClick)
        // Same signature as UIEventListener.VoidDelegate, but outside the types made from Lua functions.
        .Property(
            "onClick", [](const C& c) { return c.onClick; },
            NilOnlySetter(&C::onClick, "UIClickListener.VoidDelegate"));

    using D = UIDragListener;
    // These three fields are bound directly, without NilOnlySetter, because their delegate type is
    // registered above and can be made from Lua functions.
    Class<D, engine::Behaviour>(env, "qirn.UIDragListener")
        .Static("Get", &D::Get)
        .Static("Remove", &D::Remove)
        .Property("onDrag", &D::onDrag)
        .Property("onDragBegin", &D::onDragBegin)
        .Property("onDragEnd", &D::onDragEnd);
    // The handlers under their fixed names: click for the click listener, begin, drag and end for the drag one.
    engine::ui::BindEventHandlers<C>(env);
    engine::ui::BindEventHandlers<D>(env);

    using E = UIEventListener;
    // The handlers are listed one by one here, not through BindEventHandlers. Each lambda forwards
    // the event data by reference, so the handler works on the caller's event and not on a copy.
    Class<E, engine::EventTrigger>(env, "qirn.UIEventListener")
        .Static("Get", &E::Get)
        .Static("Remove", &E::Remove)
        .Method("OnPointerClick", [](E& l, P& e) { l.OnPointerClick(e); })
        .Method("OnPointerDown", [](E& l, P& e) { l.OnPointerDown(e); })
        .Method("OnPointerEnter", [](E& l, P& e) { l.OnPointerEnter(e); })
        .Method("OnPointerExit", [](E& l, P& e) { l.OnPointerExit(e); })
        .Method("OnPointerUp", [](E& l, P& e) { l.OnPointerUp(e); })
        .Method("OnDrag", [](E& l, P& e) { l.OnDrag(e); })
        .Method("OnBeginDrag", [](E& l, P& e) { l.OnBeginDrag(e); })
        .Method("OnEndDrag", [](E& l, P& e) { l.OnEndDrag(e); })
        .Method("OnDrop", [](E& l, P& e) { l.OnDrop(e); })
        .Property("onClick", &E::onClick)
        .Property("onDown", &E::onDown)
        .Property("onEnter", &E::onEnter)
        .Property("onExit", &E::onExit)
        .Property("onUp", &E::onUp)
        .Property("onDrag", &E::onDrag)
        .Property("onDragBegin", &E::onDragBegin)
        .Property("onDragEnd", &E::onDragEnd)
        .Property("onDrop", &E::onDrop);
}

// Binds the widget classes. Fields held as engine::Ref are exposed through lambda pairs that hand
// Lua the plain pointer from Get and store an assigned pointer back into the Ref.
void BindWidgets(engine::LuaEnv& env) {
    using S = SpringContent;
    Class<S, engine::Behaviour>(env, "qirn.SpringContent")
        .Static(
            "Begin",
            [](engine::SceneObject* go, engine::Vector3 pos, float strength, const engine::LuaRef& onFinished) {
                // NilOnly is evaluated before Begin is entered, so a function passed from Lua
                // fails before a spring is added or aimed. With the argument left out, the default
                // empty LuaRef becomes an empty callback, which also replaces one set earlier.
                return S::Begin(go, pos, strength, NilOnly<S::OnFinished>(onFinished, "SpringContent.OnFinished"));
            },
            Defaults(engine::LuaRef{}))
        .StaticProperty(
            "current", [] { return S::current.Get(); }, [](S* s) { S::current = s; })
        .Property("target", &S::target)
        .Property("strength", &S::strength)
        .Property(
            "onFinished", [](const S& s) { return s.onFinished; },
            NilOnlySetter(&S::onFinished, "SpringContent.OnFinished"));

    using H = UISliderHelper;
    Class<H, engine::Behaviour>(env, "qirn.UISliderHelper")
        .Method("GetSliderValue", &H::GetSliderValue)
        .Method("UpdateSliderImmediately", &H::UpdateSliderImmediately)
        .Method("TweenUpdateSlider", &H::TweenUpdateSlider)
        .Method("OnTweenUpdate", &H::OnTweenUpdate)
        .Method("Dispose", &H::Dispose)
        .Method("StopSliderTween", &H::StopSliderTween)
        .Property(
            "slider", [](const H& h) { return h.slider.Get(); }, [](H& h, engine::Slider* s) { h.slider = s; });

    using B = SetCanvasBounds;
    // lastSafeArea is not bound, so scripts cannot reach the value that decides whether the next
    // frame applies the area again.
    Class<B, engine::Behaviour>(env, "qirn.SetCanvasBounds")
        .Method("SetSafeArea", &B::SetSafeArea)
        .StaticReadOnly("screenSize", &B::screenSize)
        .Property(
            "panel", [](const B& b) { return b.panel.Get(); }, [](B& b, engine::RectTransform* r) { b.panel = r; })
        .Property("DoAwake", &B::DoAwake);

    // This class carries no qirn prefix, unlike the others here; scripts find classes by these
    // exact strings.
    Class<UIBgTextureAdjustor, engine::Behaviour>(env, "UIBgTextureAdjustor")
        .Method("UpdateImageSize", &UIBgTextureAdjustor::UpdateImageSize)
        .StaticReadOnly("screenSize", &UIBgTextureAdjustor::screenSize);
}

}  // namespace

void RegisterTypes() {
    // The static initialiser runs the list on the first call and later calls skip it. If a
    // registration throws, the static stays uninitialised and the next call starts again from the
    // top.
    static const bool registered = [] {
        // The engine's types go first because the components below name engine classes as their
        // bases, for example RawImage for CircleRawImage and MaskableGraphic for Empty4Raycast.
        engine::RegisterUITypes();
        UIClickListener::RegisterType();
        UIDragListener::RegisterType();
        UIEventListener::RegisterType();
        SpringContent::RegisterType();
        UISliderHelper::RegisterType();
        ButtonScale::RegisterType();
        CheckNameLength::RegisterType();
        CircleRawImage::RegisterType();
        Empty4Raycast::RegisterType();
        UIBgTextureAdjustor::RegisterType();
        SetCanvasBounds::RegisterType();
        NonBreakingSpaceTextComponent::RegisterType();
        ZD_RichText::RegisterType();
        return true;
    }();
    (void)registered;
}

void RegisterLua(engine::LuaEnv& env) {
    lua_State* L = env.State();
    // A closed VM has no state to bind into, so this stops before the class lookup and before any
    // registration.
    if (!L) throw std::logic_error("qirn::ui::RegisterLua: the Lua VM is closed");
    // One class serves as the mark that this VM has been bound. The name must stay the same as the
    // one BindListeners registers, or a repeated call would bind everything twice.
    if (lua::FindClass(L, "qirn.UIEventListener")) return;
    // The engine's face comes before the classes below, which name engine classes such as
    // Behaviour and EventTrigger as their bases.
    engine::ui::RegisterLua(env);
    RegisterTypes();
    BindListeners(env);
    BindWidgets(env);
}

}  // namespace qirn::ui
