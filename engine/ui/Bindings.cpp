/*
 * Publishes the UI classes, their enums and their events to Lua, and at the end registers the Lua
 * bindings of the engine as a whole. Each Bind function builds a group of Lua classes on an
 * environment. Getters and setters go straight to the C++ members, while enum setters first pass a
 * range check. Widget events reach Lua as handles that hold the widget and check it on each use,
 * and event-trigger functions get copies of the event data. Base classes are bound before the
 * classes that derive from them, so the order of the Bind calls matters. The UI registration does
 * nothing on a VM that already knows engine.Canvas.
 */
#include "engine/ui/Bindings.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Bindings.h"
#include "engine/assets/Bindings.h"
#include "engine/input/Bindings.h"
#include "engine/lua/Bindings.h"
#include "engine/lua/Class.h"
#include "engine/particles/Bindings.h"
#include "engine/physics/Bindings.h"
#include "engine/render/Bindings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Bindings.h"
#include "engine/timeline/Bindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerBindings.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"
#include "engine/tween/Bindings.h"
#include "engine/ui/UITypes.h"
#include "engine/web/Bindings.h"

namespace engine::ui {
namespace {

using lua::Class;
using lua::Defaults;
using scene::EnumInRange;

// What Lua holds for a widget's event: the event is a member of its widget, so each use checks that the widget
// still lives.
template <class... A>
class EventHandle {
public:
    // The event must be a member of the owner. Only the owner's life is tracked, so an event
    // stored anywhere else could die unnoticed.
    EventHandle(Object& owner, UIEvent<A...>& event) : m_owner(&owner), m_event(&event) {}

    // Tests the owner before touching the event, because the event's storage goes away with the
    // widget. A script that kept button.onClick past the button's destruction gets the "object
    // destroyed" error on its next use. Callers use the returned reference at once and don't store
    // it, since the check holds only for that moment.
    UIEvent<A...>& Get() const {
        if (!m_owner) throw std::logic_error("object destroyed");
        return *m_event;
    }

private:
    // Tests false once the widget is destroyed. Holding a handle in Lua therefore doesn't make the
    // event pointer valid by itself; this test does.
    Ref<Object> m_owner;
    // Not owned, and to be followed only through Get(), after the owner check.
    UIEvent<A...>* m_event;
};

// The argument types are deduced from the event member, so they must match a list that BindEvent
// was called with. Each read of an event property makes a new handle, but the listeners sit in the
// widget's event, so one added through the first handle can be removed through another.
template <class... A>
std::shared_ptr<EventHandle<A...>> HandleOf(Object& owner, UIEvent<A...>& event) {
    // Shared ownership covers the handle alone; neither the widget nor its event is owned through
    // it.
    return std::make_shared<EventHandle<A...>>(owner, event);
}

// The identity of a Lua function, the tag its listeners are added with (so RemoveListener(fn) finds them).
template <class Sig>
const void* IdentityOf(lua_State* L, const LuaFunction<Sig>& fn) {
    // The function has to be on the Lua stack for lua_topointer to see it. The pop below restores
    // the stack, so the net effect on it is zero.
    fn.Ref().Push(L);
    // The pointer is only compared, never followed. The same function value gives the same
    // pointer, whichever variable holds it, while two functions with equal source text may give
    // different ones. A script must thus keep the function it added in order to remove it by
    // function.
    const void* identity = lua_topointer(L, -1);
    lua_pop(L, 1);
    return identity;
}

// Makes one Lua class for each argument list. With an empty list, Invoke takes nothing from Lua
// and the listeners are called without arguments. Every method goes through Get(), so all of them,
// listenerCount included, throw once the widget is gone.
template <class... A>
void BindEvent(LuaEnv& env, const char* name) {
    using H = EventHandle<A...>;
    using Fn = LuaFunction<void(A...)>;
    // RemoveListener is registered twice under one name, once for a function and once for an
    // integer id. Both report whether something was removed, the first by comparing the number of
    // removed listeners with zero.
    Class<H>(env, name)
        .Method("AddListener",
                [](H& h, lua_State* L, Fn fn) {
                    // A nil from Lua arrives as an empty function. Refusing it here puts the error
                    // at the faulty AddListener call and not at some later firing of the event.
                    if (fn.IsEmpty()) throw std::invalid_argument("AddListener: a function expected, got nil");
                    // Must come before the next line, which moves fn into the listener and leaves
                    // nothing to take the identity from.
                    const void* tag = IdentityOf(L, fn);
                    // The listener owns the Lua function, so the function stays referenced as long
                    // as the listener does, and its address can't pass to another function
                    // meanwhile. The result is the id that the integer form of RemoveListener
                    // accepts.
                    return h.Get().AddListener([fn = std::move(fn)](A... args) { fn(std::move(args)...); }, tag);
                })
        // By the function it was added with (every such listener), or by the id AddListener returned.
        .Method("RemoveListener",
                [](H& h, lua_State* L, Fn fn) {
                    // Nil is tolerated here, unlike in AddListener: it gives the null tag, and the
                    // call then returns false without touching the event.
                    const void* tag = fn.IsEmpty() ? nullptr : IdentityOf(L, fn);
                    // Never the null tag: that would take the listeners C++ added without one.
                    return tag && h.Get().RemoveListenersWithTag(tag) > 0;
                })
        .Method("RemoveListener", [](H& h, std::int64_t id) { return h.Get().RemoveListener(id); })
        .Method("RemoveAllListeners", [](H& h) { h.Get().RemoveAllListeners(); })
        .Method("Invoke", [](H& h, A... args) { h.Get().Invoke(args...); })
        .ReadOnly("listenerCount", [](const H& h) { return h.Get().GetListenerCount(); });
}

// A raycaster's hits under a screen point as a list.
std::vector<RaycastResult> HitsOf(const Raycaster& raycaster, Vector2 screenPoint) {
    // Raycast fills a list that starts empty, so a miss gives Lua an empty table to loop over and
    // not nil.
    std::vector<RaycastResult> out;
    raycaster.Raycast(screenPoint, out);
    return out;
}

// Has to run before the other Bind functions, which name these classes as bases. Inside it the
// order is the same: UIBehaviour before Graphic and Selectable, Graphic before MaskableGraphic.
void BindBases(LuaEnv& env) {
    Class<UIBehaviour, Behaviour>(env, "engine.UIBehaviour")
        .ReadOnly("rectTransform", &UIBehaviour::GetRectTransform)
        .Method("IsActive", &UIBehaviour::IsActive);

    // color and material go through setters, but raycastTarget is bound as a plain member, so
    // writing it from Lua runs no further code in Graphic.
    Class<Graphic, UIBehaviour>(env, "engine.Graphic")
        .Property("color", &Graphic::GetColor, &Graphic::SetColor)
        .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial)
        .Property("raycastTarget", &Graphic::raycastTarget)
        .ReadOnly("mainTexture", &Graphic::GetMainTexture)
        .ReadOnly("canvas", &Graphic::GetCanvas)
        .ReadOnly("depth", &Graphic::GetDepth)
        .Method("SetAllDirty", &Graphic::SetAllDirty)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Method("SetLayoutDirty", &Graphic::SetLayoutDirty)
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty);
    Class<MaskableGraphic, Graphic>(env, "engine.MaskableGraphic").Property("maskable", &MaskableGraphic::maskable);

    // interactable is the value that can be set; IsInteractable is a separate query, bound as a
    // method and not as a second name for the property.
    Class<Selectable, UIBehaviour>(env, "engine.Selectable")
        .Property("interactable", &Selectable::GetInteractable, &Selectable::SetInteractable)
        .Property("targetGraphic", &Selectable::GetTargetGraphic, &Selectable::SetTargetGraphic)
        .Method("IsInteractable", &Selectable::IsInteractable);
}

// Binds the canvas, its scaler, the raycast result, the graphic raycaster and the rectangle
// helpers. The result class comes before the raycaster whose Raycast returns a list of it.
void BindCanvas(LuaEnv& env) {
    // This enum gets a name of its own under engine, whereas those of the scaler below hang on
    // their class, as in engine.CanvasScaler.ScaleMode.
    lua::Enum<RenderMode>(env, "engine.RenderMode",
                          {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                           {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                           {"WorldSpace", RenderMode::WorldSpace}});
    Class<Canvas, UIBehaviour>(env, "engine.Canvas")
        .Property(
            "renderMode", &Canvas::GetRenderMode,
            [](Canvas& c, RenderMode m) {
                // The bounds are the lowest and highest enumerators, so a mode added after
                // WorldSpace needs both this bound and the table above changed. The last argument
                // names the property being set.
                c.SetRenderMode(EnumInRange(m, RenderMode::ScreenSpaceOverlay, RenderMode::WorldSpace, "renderMode"));
            })
        .Property("sortingOrder", &Canvas::sortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting)
        .Property("pixelPerfect", &Canvas::pixelPerfect)
        .Property("planeDistance", &Canvas::planeDistance)
        .Property("worldCamera", &Canvas::worldCamera)
        .Property("scaleFactor", &Canvas::GetScaleFactor, &Canvas::SetScaleFactor)
        .Property("referencePixelsPerUnit", &Canvas::GetReferencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit)
        .ReadOnly("isRootCanvas", &Canvas::IsRootCanvas)
        .ReadOnly("rootCanvas", [](Canvas& c) { return c.GetRootCanvas(); })
        .ReadOnly("renderingSize", &Canvas::GetRenderingSize)
        .ReadOnly("eventCamera", &Canvas::GetEventCamera)
        .Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);

    using S = CanvasScaler;
    // The scaler's settings are plain fields. Numbers and vectors are bound directly, while the
    // three enum fields go through lambdas, only so that the range check can stand before the
    // assignment.
    Class<S, UIBehaviour>(env, "engine.CanvasScaler")
        .Enum<S::ScaleMode>("ScaleMode", {{"ConstantPixelSize", S::ScaleMode::ConstantPixelSize},
                                          {"ScaleWithScreenSize", S::ScaleMode::ScaleWithScreenSize},
                                          {"ConstantPhysicalSize", S::ScaleMode::ConstantPhysicalSize}})
        .Enum<S::ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", S::ScreenMatchMode::MatchWidthOrHeight},
                                                      {"Expand", S::ScreenMatchMode::Expand},
                                                      {"Shrink", S::ScreenMatchMode::Shrink}})
        .Enum<S::Unit>("Unit", {{"Centimeters", S::Unit::Centimeters},
                                {"Millimeters", S::Unit::Millimeters},
                                {"Inches", S::Unit::Inches},
                                {"Points", S::Unit::Points},
                                {"Picas", S::Unit::Picas}})
        .Property(
            "uiScaleMode", [](const S& s) { return s.uiScaleMode; },
            [](S& s, S::ScaleMode m) {
                // The check runs before the assignment, so if it throws, the old mode stays in
                // place.
                s.uiScaleMode =
                    EnumInRange(m, S::ScaleMode::ConstantPixelSize, S::ScaleMode::ConstantPhysicalSize, "uiScaleMode");
            })
        .Property("scaleFactor", &S::scaleFactor)
        .Property("referenceResolution", &S::referenceResolution)
        .Property(
            "screenMatchMode", [](const S& s) { return s.screenMatchMode; },
            [](S& s, S::ScreenMatchMode m) {
                // Shrink is the upper bound because it is the last of the three match modes.
                s.screenMatchMode = EnumInRange(m, S::ScreenMatchMode::MatchWidthOrHeight, S::ScreenMatchMode::Shrink,
                                                "screenMatchMode");
            })
        .Property("matchWidthOrHeight", &S::matchWidthOrHeight)
        .Property(
            "physicalUnit", [](const S& s) { return s.physicalUnit; },
            [](S& s, S::Unit u) {
                // Centimeters to Picas spans all five units listed in the table above.
                s.physicalUnit = EnumInRange(u, S::Unit::Centimeters, S::Unit::Picas, "physicalUnit");
            })
        .Property("fallbackScreenDPI", &S::fallbackScreenDPI)
        .Property("defaultSpriteDPI", &S::defaultSpriteDPI)
        .Property("referencePixelsPerUnit", &S::referencePixelsPerUnit)
        .Property("dynamicPixelsPerUnit", &S::dynamicPixelsPerUnit);

    // gameObject, graphic and module are read through references that are looked up on each
    // access. A script may keep a result for many frames: once an object is destroyed its field
    // reads nil, while distance, depth and the positions keep the values of the hit.
    Class<RaycastResult>(env, "engine.RaycastResult", lua::ByValue)
        .ReadOnly("gameObject", [](const RaycastResult& r) { return r.gameObject.Get(); })
        .ReadOnly("graphic", [](const RaycastResult& r) { return r.graphic.Get(); })
        .ReadOnly("module", [](const RaycastResult& r) { return r.module.Get(); })
        .ReadOnly("distance", [](const RaycastResult& r) { return r.distance; })
        .ReadOnly("depth", [](const RaycastResult& r) { return r.depth; })
        .ReadOnly("sortingOrder", [](const RaycastResult& r) { return r.sortingOrder; })
        .ReadOnly("screenPosition", [](const RaycastResult& r) { return r.screenPosition; })
        .ReadOnly("worldPosition", [](const RaycastResult& r) { return r.worldPosition; });
    using GR = GraphicRaycaster;
    // Raycast goes through the shared HitsOf helper, so graphic and physics raycasters give Lua
    // the same kind of list.
    Class<GR, UIBehaviour>(env, "engine.GraphicRaycaster")
        .Enum<GR::BlockingObjects>("BlockingObjects", {{"None", GR::BlockingObjects::None},
                                                       {"TwoD", GR::BlockingObjects::TwoD},
                                                       {"ThreeD", GR::BlockingObjects::ThreeD},
                                                       {"All", GR::BlockingObjects::All}})
        .Property("ignoreReversedGraphics", &GR::ignoreReversedGraphics)
        .Property(
            "blockingObjects", [](const GR& g) { return g.blockingObjects; },
            [](GR& g, GR::BlockingObjects b) {
                // Works as a range check only while TwoD and ThreeD lie between None and All.
                g.blockingObjects = EnumInRange(b, GR::BlockingObjects::None, GR::BlockingObjects::All, "blockingObjects");
            })
        .Property("blockingMask", &GR::blockingMask)
        .ReadOnly("eventCamera", &GR::GetEventCamera)
        // The hits under a screen point, topmost first, as a list.
        .Method("Raycast", [](const GR& g, Vector2 screenPoint) { return HitsOf(g, screenPoint); });

    // Bound for its static functions alone: no constructor or factory is given, so Lua calls them
    // on the class itself.
    Class<RectTransformUtility>(env, "engine.RectTransformUtility")
        .Static("CalculateRelativeRectTransformBounds",
                [](const Transform& root, const Transform* child) {
                    // With child left out or nil, the bounds are those of root relative to itself.
                    // The C++ function takes references, so the null pointer has to be replaced
                    // here.
                    return RectTransformUtility::CalculateRelativeRectTransformBounds(root, child ? *child : root);
                },
                Defaults(nullptr))
        .Static("RectangleContainsScreenPoint",
                [](const RectTransform& rect, Vector2 point, const Camera* cam) {
                    // The default fills the last argument, so a call with only a rectangle and a
                    // point passes a null camera on.
                    return RectTransformUtility::RectangleContainsScreenPoint(rect, point, cam);
                },
                Defaults(nullptr))
        .Static("WorldToScreenPoint", [](const Camera* cam, Vector3 world) {
            // The camera comes first here and has no default, so it can't simply be left out as in
            // the function above.
            return RectTransformUtility::WorldToScreenPoint(cam, world);
        });
}

// Binds the drawn elements. All three classes derive from MaskableGraphic, so BindBases must have
// run.
void BindGraphics(LuaEnv& env) {
    using I = Image;
    // There are five origin enums but a single fillOrigin property. It is bound without a range
    // check, as no one of these enums gives its bounds; the other two enum properties, type and
    // fillMethod, are checked.
    Class<I, MaskableGraphic>(env, "engine.Image")
        .Enum<I::Type>("Type", {{"Simple", I::Type::Simple},
                                {"Sliced", I::Type::Sliced},
                                {"Tiled", I::Type::Tiled},
                                {"Filled", I::Type::Filled}})
        .Enum<I::FillMethod>("FillMethod", {{"Horizontal", I::FillMethod::Horizontal},
                                            {"Vertical", I::FillMethod::Vertical},
                                            {"Radial90", I::FillMethod::Radial90},
                                            {"Radial180", I::FillMethod::Radial180},
                                            {"Radial360", I::FillMethod::Radial360}})
        .Enum<I::OriginHorizontal>("OriginHorizontal",
                                   {{"Left", I::OriginHorizontal::Left}, {"Right", I::OriginHorizontal::Right}})
        .Enum<I::OriginVertical>("OriginVertical",
                                 {{"Bottom", I::OriginVertical::Bottom}, {"Top", I::OriginVertical::Top}})
        .Enum<I::Origin90>("Origin90", {{"BottomLeft", I::Origin90::BottomLeft},
                                        {"TopLeft", I::Origin90::TopLeft},
                                        {"TopRight", I::Origin90::TopRight},
                                        {"BottomRight", I::Origin90::BottomRight}})
        .Enum<I::Origin180>("Origin180", {{"Bottom", I::Origin180::Bottom},
                                          {"Left", I::Origin180::Left},
                                          {"Top", I::Origin180::Top},
                                          {"Right", I::Origin180::Right}})
        .Enum<I::Origin360>("Origin360", {{"Bottom", I::Origin360::Bottom},
                                          {"Right", I::Origin360::Right},
                                          {"Top", I::Origin360::Top},
                                          {"Left", I::Origin360::Left}})
        // The sprite: an engine.Sprite, or a texture with the rectangle of it that the image shows (empty: the
        // whole texture). It reads back as it was given.
        .Property(
            "sprite",
            [](const I& i) -> Object* {
                // A sprite object wins over a texture. With neither set, the texture getter's null
                // comes back and Lua reads nil. The lambda states its return type because the two
                // branches return different pointer types.
                if (Sprite* sprite = i.GetSprite()) return sprite;
                return i.GetSpriteTexture();
            },
            [](I& i, Object* value) {
                // The cast picks the Sprite overload by type, as SetSprite also has a form that
                // takes a texture and a rectangle.
                if (!value) return i.SetSprite(static_cast<Sprite*>(nullptr));
                // One Lua property accepts two C++ types, so the object's real type decides which
                // setter runs. The static type is only Object, which tells nothing.
                if (auto* sprite = dynamic_cast<Sprite*>(value)) return i.SetSprite(sprite);
                // Only the texture is given on this path. A script that wants a part of it uses
                // SetSprite(texture, rect) or sets spriteRect.
                if (auto* texture = dynamic_cast<Texture*>(value)) return i.SetSpriteTexture(texture);
                // Reached only by an object of some other type, a Canvas for instance, since nil
                // has returned above. Throwing leaves the image as it was.
                throw std::invalid_argument("Image.sprite takes an engine.Sprite or an engine.Texture");
            })
        .Property("spriteRect", &I::GetSpriteRect, &I::SetSpriteRect)
        .Method(
            "SetSprite", [](I& i, Texture* texture, Rect rect) { i.SetSprite(texture, rect); }, Defaults(Rect{}))
        .Property("type", &I::GetType,
                  [](I& i, I::Type t) { i.SetType(EnumInRange(t, I::Type::Simple, I::Type::Filled, "type")); })
        .Property("preserveAspect", &I::GetPreserveAspect, &I::SetPreserveAspect)
        .Property(
            "fillMethod", &I::GetFillMethod,
            [](I& i, I::FillMethod m) {
                // Horizontal and Radial360 are the first and last of the five fill methods, so the
                // three between them pass too.
                i.SetFillMethod(EnumInRange(m, I::FillMethod::Horizontal, I::FillMethod::Radial360, "fillMethod"));
            })
        .Property("fillAmount", &I::GetFillAmount, &I::SetFillAmount)
        .Property("fillClockwise", &I::GetFillClockwise, &I::SetFillClockwise)
        .Property("fillOrigin", &I::GetFillOrigin, &I::SetFillOrigin)
        .Method("SetNativeSize", &I::SetNativeSize);

    Class<RawImage, MaskableGraphic>(env, "engine.RawImage")
        .Property("texture", &RawImage::GetTexture, &RawImage::SetTexture)
        .Property("uvRect", &RawImage::GetUVRect, &RawImage::SetUVRect)
        .Method("SetNativeSize", &RawImage::SetNativeSize);

    // The anchors run row by row, left to right. UpperLeft and LowerRight are therefore the ends
    // of the range that the alignment setter checks.
    lua::Enum<TextAnchor>(env, "engine.TextAnchor",
                          {{"UpperLeft", TextAnchor::UpperLeft},
                           {"UpperCenter", TextAnchor::UpperCenter},
                           {"UpperRight", TextAnchor::UpperRight},
                           {"MiddleLeft", TextAnchor::MiddleLeft},
                           {"MiddleCenter", TextAnchor::MiddleCenter},
                           {"MiddleRight", TextAnchor::MiddleRight},
                           {"LowerLeft", TextAnchor::LowerLeft},
                           {"LowerCenter", TextAnchor::LowerCenter},
                           {"LowerRight", TextAnchor::LowerRight}});
    lua::Enum<HorizontalWrapMode>(env, "engine.HorizontalWrapMode",
                                  {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    lua::Enum<FontStyle>(env, "engine.FontStyle",
                         {{"Normal", FontStyle::Normal},
                          {"Bold", FontStyle::Bold},
                          {"Italic", FontStyle::Italic},
                          {"BoldAndItalic", FontStyle::BoldAndItalic}});
    // The text, wrap and style enums are registered above under engine itself, not on this class,
    // so Lua writes engine.FontStyle.Bold and not engine.Text.FontStyle.Bold.
    Class<Text, MaskableGraphic>(env, "engine.Text")
        .Property("text", &Text::GetText, &Text::SetText)
        .Property("fontSize", &Text::GetFontSize, &Text::SetFontSize)
        .Property("fontStyle", &Text::GetFontStyle,
                  [](Text& t, FontStyle s) {
                      // BoldAndItalic is an enumerator of its own and the upper bound, so the
                      // combined style passes the check like the simple ones.
                      t.SetFontStyle(EnumInRange(s, FontStyle::Normal, FontStyle::BoldAndItalic, "fontStyle"));
                  })
        .Property("alignment", &Text::GetAlignment,
                  [](Text& t, TextAnchor a) {
                      t.SetAlignment(EnumInRange(a, TextAnchor::UpperLeft, TextAnchor::LowerRight, "alignment"));
                  })
        .Property("lineSpacing", &Text::GetLineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::GetSupportRichText, &Text::SetSupportRichText)
        .Property("horizontalOverflow", &Text::GetHorizontalOverflow,
                  [](Text& t, HorizontalWrapMode m) {
                      // With only two modes, the bounds are also the full list of accepted values.
                      t.SetHorizontalOverflow(EnumInRange(m, HorizontalWrapMode::Wrap, HorizontalWrapMode::Overflow,
                                                          "horizontalOverflow"));
                  })
        .ReadOnly("preferredWidth", &Text::GetPreferredWidth)
        .ReadOnly("preferredHeight", &Text::GetPreferredHeight);
}

// A pointer-event field that holds an object: reads nil once the object is gone.
template <class C>
void ObjectField(C& cls, const char* name, Ref<SceneObject> PointerEventData::*field) {
    // The member pointer is captured by value, so both lambdas stay usable after this function
    // returns. The setter wraps the raw pointer in a Ref again, which is what lets the getter
    // notice a destroyed object later.
    cls.Property(
        name, [field](const PointerEventData& e) { return (e.*field).Get(); },
        [field](PointerEventData& e, SceneObject* o) { e.*field = Ref<SceneObject>(o); });
}

// What an event-trigger entry written in Lua receives: a copy of the event as its own type.
std::shared_ptr<BaseEventData> CopyOfEvent(const BaseEventData& e) {
    // The pointer type is tested first because copying through the base would slice off position,
    // button and the other pointer fields. As the script gets a copy, it may keep it after the
    // dispatch, but Use() on it marks only the copy as used.
    if (const auto* p = dynamic_cast<const PointerEventData*>(&e)) return std::make_shared<PointerEventData>(*p);
    // Any event that is not a pointer event is reduced to the base data, whatever its own type.
    return std::make_shared<BaseEventData>(e);
}

// Binds event data before the classes whose methods take or return it: BaseEventData, then
// PointerEventData, then the event system, the physics raycaster and the trigger.
void BindEvents(LuaEnv& env) {
    Class<BaseEventData>(env, "engine.BaseEventData")
        .Ctor()
        .Property("used", &BaseEventData::used)
        .Method("Use", [](BaseEventData& e) { e.used = true; });

    using P = PointerEventData;
    // Kept in a variable because ObjectField adds six more properties after the chain below has
    // ended.
    auto pointer = Class<P, BaseEventData>(env, "engine.PointerEventData");
    // The factory accepts an EventSystem only so that both call forms work; the argument is not
    // read, and each call makes a new event with default values.
    pointer
        .Enum<P::InputButton>("InputButton", {{"Left", P::InputButton::Left},
                                              {"Right", P::InputButton::Right},
                                              {"Middle", P::InputButton::Middle}})
        // engine.PointerEventData() or engine.PointerEventData(engine.EventSystem.current): a fresh mouse event.
        .Factory([](const EventSystem*) { return std::make_shared<P>(); }, Defaults(nullptr))
        .Property("pointerId", &P::pointerId)
        .Property("position", &P::position)
        .Property("delta", &P::delta)
        .Property("pressPosition", &P::pressPosition)
        .Property("button", [](const P& e) { return e.button; },
                  [](P& e, P::InputButton b) {
                      // The enum lists Left, Right, Middle, so Middle is the upper bound here, not
                      // Right.
                      e.button = EnumInRange(b, P::InputButton::Left, P::InputButton::Middle, "button");
                  })
        .Property("clickTime", &P::clickTime)
        .Property("clickCount", &P::clickCount)
        .Property("eligibleForClick", &P::eligibleForClick)
        .Property("dragging", &P::dragging)
        .Property("useDragThreshold", &P::useDragThreshold)
        .ReadOnly("hovered",
                  [](const P& e) {
                      // Destroyed objects are dropped and the rest close up, because a nil inside
                      // a Lua list would make its length unreliable. With three hovered objects of
                      // which the second is gone, Lua gets two entries and the former third is at
                      // index 2. The list is built on each read, so changing it doesn't change the
                      // event.
                      std::vector<SceneObject*> live;
                      for (const Ref<SceneObject>& o : e.hovered)
                          if (o) live.push_back(o.Get());
                      return live;
                  })
        .Method("IsPointerMoving", &P::IsPointerMoving);
    ObjectField(pointer, "pointerEnter", &P::pointerEnter);
    ObjectField(pointer, "pointerPress", &P::pointerPress);
    ObjectField(pointer, "rawPointerPress", &P::rawPointerPress);
    ObjectField(pointer, "pointerDrag", &P::pointerDrag);
    // Despite the names, this field and the next hold a scene object, not an engine.RaycastResult,
    // so Lua reads no distance or position from them.
    ObjectField(pointer, "pointerCurrentRaycast", &P::pointerCurrentRaycast);
    ObjectField(pointer, "pointerPressRaycast", &P::pointerPressRaycast);

    // current belongs to the class and is read-only, so a script can look up the active system but
    // can't replace it. IsPointerOverGameObject called without an argument asks about the left
    // mouse button's pointer.
    Class<EventSystem, Behaviour>(env, "engine.EventSystem")
        .StaticReadOnly("current", &EventSystem::GetCurrent)
        .Property("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        // The hits under the event's position, topmost first, as a list.
        .Method("RaycastAll",
                [](const EventSystem& s, const P& e) {
                    // Filled by reference and returned as a value, as HitsOf does, but starting
                    // from an event and not from a screen point.
                    std::vector<RaycastResult> out;
                    s.RaycastAll(e, out);
                    return out;
                })
        .Method("IsPointerOverGameObject", &EventSystem::IsPointerOverGameObject, Defaults(Input::MouseLeft));

    // Derives from Behaviour and not from UIBehaviour, so it has no rectTransform in Lua.
    Class<PhysicsRaycaster, Behaviour>(env, "engine.PhysicsRaycaster")
        .Property("eventMask", &PhysicsRaycaster::eventMask)
        .ReadOnly("eventCamera", &PhysicsRaycaster::GetEventCamera)
        .Method("Raycast", [](const PhysicsRaycaster& r, Vector2 screenPoint) { return HitsOf(r, screenPoint); });

    using T = EventTriggerType;
    // PointerEnter and Cancel, the first and last kinds, serve as the bounds in AddEntry and
    // RemoveEntries below; a kind added after Cancel would need both changed.
    lua::Enum<T>(env, "engine.EventTriggerType",
                 {{"PointerEnter", T::PointerEnter}, {"PointerExit", T::PointerExit},
                  {"PointerDown", T::PointerDown},   {"PointerUp", T::PointerUp},
                  {"PointerClick", T::PointerClick}, {"Drag", T::Drag},
                  {"Drop", T::Drop},                 {"Scroll", T::Scroll},
                  {"UpdateSelected", T::UpdateSelected}, {"Select", T::Select},
                  {"Deselect", T::Deselect},         {"Move", T::Move},
                  {"InitializePotentialDrag", T::InitializePotentialDrag},
                  {"BeginDrag", T::BeginDrag},       {"EndDrag", T::EndDrag},
                  {"Submit", T::Submit},             {"Cancel", T::Cancel}});
    // Entries are added one at a time and removed by kind: RemoveEntries takes no function or id,
    // so a script can't pick out a single one of several entries of the same kind.
    Class<EventTrigger, Behaviour>(env, "engine.EventTrigger")
        .ReadOnly("entryCount", &EventTrigger::GetEntryCount)
        // AddEntry(kind, function(eventData) ... end): the function gets a copy of the event.
        .Method("AddEntry",
                [](EventTrigger& t, T kind, LuaFunction<void(std::shared_ptr<BaseEventData>)> fn) {
                    // Tested before the entry is made, so a rejected call leaves no entry without
                    // a listener behind.
                    if (fn.IsEmpty()) throw std::invalid_argument("AddEntry: a function expected, got nil");
                    // The kind is checked before AddEntry runs, and the listener is attached to
                    // what AddEntry returns. The lambda owns the Lua function and hands it a fresh
                    // copy on each firing, so two entries never share one event object.
                    t.AddEntry(EnumInRange(kind, T::PointerEnter, T::Cancel, "eventID"))
                        .AddListener([fn = std::move(fn)](BaseEventData& e) { fn(CopyOfEvent(e)); });
                })
        .Method("RemoveEntries",
                [](EventTrigger& t, T kind) { return t.RemoveEntries(EnumInRange(kind, T::PointerEnter, T::Cancel, "eventID")); });
    BindEventHandlers<EventTrigger>(env);
}

// The event classes come first, since onClick, onValueChanged and onEndEdit hand out handles of
// those types.
void BindWidgets(LuaEnv& env) {
    // One line for each argument list in use by the widgets below. A widget event with another
    // signature needs its own BindEvent call here before its handle can be used from Lua.
    BindEvent<>(env, "engine.UIEvent");
    BindEvent<float>(env, "engine.UIEventFloat");
    BindEvent<std::string>(env, "engine.UIEventString");

    // onClick is read-only in the sense that Lua can't replace the event; adding and removing
    // listeners through the handle still works.
    Class<Button, Selectable>(env, "engine.Button")
        .ReadOnly("onClick", [](Button& b) { return HandleOf(b, b.onClick); })
        // A click as the event system gives it: nothing when inactive or not interactable.
        .Method("Press", &Button::Press);
    BindEventHandlers<Button>(env);

    using S = Slider;
    // value and normalizedValue are two ways to set the slider, each through its own setter. The
    // handle from onValueChanged names the slider as owner and stops working with it.
    Class<S, Selectable>(env, "engine.Slider")
        .Enum<S::Direction>("Direction", {{"LeftToRight", S::Direction::LeftToRight},
                                          {"RightToLeft", S::Direction::RightToLeft},
                                          {"BottomToTop", S::Direction::BottomToTop},
                                          {"TopToBottom", S::Direction::TopToBottom}})
        .Property("value", &S::GetValue, &S::SetValue)
        .Property("minValue", &S::GetMinValue, &S::SetMinValue)
        .Property("maxValue", &S::GetMaxValue, &S::SetMaxValue)
        .Property("normalizedValue", &S::GetNormalizedValue, &S::SetNormalizedValue)
        .Property("wholeNumbers", &S::GetWholeNumbers, &S::SetWholeNumbers)
        .Property("direction", &S::GetDirection,
                  [](S& s, S::Direction d) {
                      // The bounds are the first and last of the four directions in the table
                      // above.
                      s.SetDirection(EnumInRange(d, S::Direction::LeftToRight, S::Direction::TopToBottom, "direction"));
                  })
        .Property("fillRect", &S::GetFillRect, &S::SetFillRect)
        .Property("handleRect", &S::GetHandleRect, &S::SetHandleRect)
        .ReadOnly("onValueChanged", [](S& s) { return HandleOf(s, s.onValueChanged); })
        .Method("SetValueWithoutNotify", &S::SetValueWithoutNotify);

    using F = InputField;
    // Both events carry a string and so share the engine.UIEventString class, though each read
    // gives a handle to its own event. They name the field as owner, so both fail with "object
    // destroyed" after it is gone.
    Class<F, Selectable>(env, "engine.InputField")
        .Enum<F::ContentType>("ContentType", {{"Standard", F::ContentType::Standard},
                                              {"Autocorrected", F::ContentType::Autocorrected},
                                              {"IntegerNumber", F::ContentType::IntegerNumber},
                                              {"DecimalNumber", F::ContentType::DecimalNumber},
                                              {"Alphanumeric", F::ContentType::Alphanumeric},
                                              {"Name", F::ContentType::Name},
                                              {"EmailAddress", F::ContentType::EmailAddress},
                                              {"Password", F::ContentType::Password},
                                              {"Pin", F::ContentType::Pin},
                                              {"Custom", F::ContentType::Custom}})
        .Enum<F::LineType>("LineType", {{"SingleLine", F::LineType::SingleLine},
                                        {"MultiLineSubmit", F::LineType::MultiLineSubmit},
                                        {"MultiLineNewline", F::LineType::MultiLineNewline}})
        .Enum<F::InputType>("InputType", {{"Standard", F::InputType::Standard},
                                          {"AutoCorrect", F::InputType::AutoCorrect},
                                          {"Password", F::InputType::Password}})
        .Property("text", &F::GetText, [](F& f, std::string_view text) { f.SetText(text); })
        .ReadOnly("onValueChanged", [](F& f) { return HandleOf(f, f.onValueChanged); })
        .ReadOnly("onEndEdit", [](F& f) { return HandleOf(f, f.onEndEdit); })
        .Property("characterLimit", &F::GetCharacterLimit, &F::SetCharacterLimit)
        .Property("contentType", &F::GetContentType,
                  [](F& f, F::ContentType t) {
                      // Custom is the last content type and a valid value, so it is the upper
                      // bound.
                      f.SetContentType(EnumInRange(t, F::ContentType::Standard, F::ContentType::Custom, "contentType"));
                  })
        .Property("lineType", &F::GetLineType,
                  [](F& f, F::LineType t) {
                      f.SetLineType(EnumInRange(t, F::LineType::SingleLine, F::LineType::MultiLineNewline, "lineType"));
                  })
        .Property("inputType", &F::GetInputType,
                  [](F& f, F::InputType t) {
                      // Password here is the input type's enumerator, distinct from the content
                      // type of the same name, and is the last of three.
                      f.SetInputType(EnumInRange(t, F::InputType::Standard, F::InputType::Password, "inputType"));
                  })
        .Property("readOnly", &F::GetReadOnly, &F::SetReadOnly)
        .Property("asteriskChar", &F::GetAsteriskChar, &F::SetAsteriskChar)
        .Property("textComponent", &F::GetTextComponent, &F::SetTextComponent)
        .Property("placeholder", &F::GetPlaceholder, &F::SetPlaceholder)
        .ReadOnly("isFocused", &F::IsFocused)
        .Method("SetTextWithoutNotify", &F::SetTextWithoutNotify)
        .Method("ActivateInputField", &F::ActivateInputField)
        .Method("DeactivateInputField", &F::DeactivateInputField);
}

}  // namespace

// Can be called on its own or through RegisterEngineLua, and repeatedly on the same VM, where
// later calls return early. It needs an open VM and throws std::logic_error otherwise.
void RegisterLua(LuaEnv& env) {
    lua_State* L = env.State();
    // Must precede the class lookup, which works on this state.
    if (!L) throw std::logic_error("engine::ui::RegisterLua: the Lua VM is closed");
    // engine.Canvas stands for the whole UI set: if it is known, nothing below is bound a second
    // time.
    if (lua::FindClass(L, "engine.Canvas")) return;
    // The UI classes hand out and accept render types such as Camera, so the render bindings go in
    // first even when only the UI is registered. RegisterEngineLua has already made the same call
    // by then, so it runs twice on that path.
    render::RegisterLua(env);
    // Takes no environment, so it is not told which VM is being set up, and it runs again for each
    // further VM.
    RegisterUITypes();

    // First because the calls after it build on its classes: Canvas on UIBehaviour, Image on
    // MaskableGraphic, Button and Slider on Selectable.
    BindBases(env);
    BindCanvas(env);
    BindGraphics(env);
    BindEvents(env);
    BindWidgets(env);
}

}  // namespace engine::ui

namespace engine {

// The entry point for a VM that needs the whole engine. Throws std::logic_error if the VM is
// closed, before anything is registered.
void RegisterEngineLua(LuaEnv& env) {
    lua_State* L = env.State();
    if (!L) throw std::logic_error("RegisterEngineLua: the Lua VM is closed");
    // The base bindings are guarded here at the call, with engine.Object as the mark that they are
    // present. The subsystem calls below are made unconditionally.
    if (!lua::FindClass(L, "engine.Object")) lua::RegisterBaseBindings(env);
    // Scene goes right after the base bindings, ahead of the subsystems whose classes build on
    // scene types.
    scene::RegisterLua(env);
    web::RegisterLua(env);
    assets::RegisterLua(env);
    render::RegisterLua(env);
    input::RegisterLua(env);
    // Follows render, which it calls again itself, and input, whose left mouse button constant is
    // a default argument in the UI bindings.
    ui::RegisterLua(env);
    physics::RegisterLua(env);
    anim::RegisterLua(env);
    particles::RegisterLua(env);
    tween::RegisterLua(env);
    timeline::RegisterLua(env);
}

}  // namespace engine
