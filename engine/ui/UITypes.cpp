/*
 * Describes the UI components to the registry, so that templates can name them and set their
 * fields. RegisterUITypes runs one block once: the scene and render types first, then the UI
 * types, each UI base ahead of the types that inherit from it. Values reach a component in two
 * ways. Field names a member directly, while Property goes through a getter and a setter, which is
 * where enum ranges are checked, references are turned into pointers and events are reduced to
 * their persistent calls.
 */
#include "engine/ui/UITypes.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Enum fields take only the values the type names.
template <class E>
E InRange(E value, E last, const char* field) {
    // Expects an enum whose values run from 0 to last without gaps. If last stands for 2, then 0,
    // 1 and 2 are returned unchanged, while -1 and 3 throw FieldError naming the field and the
    // allowed range. An enumerator added after the one passed as last is refused until that
    // caller's bound is moved.
    const int v = static_cast<int>(value);
    if (v < 0 || v > static_cast<int>(last))
        throw FieldError(std::string(field) + " must be 0 to " + std::to_string(static_cast<int>(last)) + ", got " +
                         std::to_string(v));
    return value;
}

// Templates refer to a type by this name, so renaming one breaks the templates that use it.
template <class T>
ComponentTypeBuilder<T> RegisterAs(const char* name) {
    return ComponentRegistry::Register<T>(name);
}

}  // namespace

void RegisterUITypes() {
    static std::once_flag once;
    // A later call returns without doing anything, and a call from another thread waits until the
    // running one has finished. If something in the block throws, the flag stays unset and the
    // next call runs the whole block again from the top, including the registrations that had
    // already succeeded.
    std::call_once(once, [] {
        ComponentRegistry::RegisterSceneTypes();
        RegisterRenderTypes();
        InstallCanvasDrawing();

        RegisterAs<UIBehaviour>("engine.UIBehaviour").Inherits<Behaviour>();
        RegisterAs<EventTrigger>("engine.EventTrigger").Inherits<Behaviour>();
        RegisterAs<EventSystem>("engine.EventSystem")
            .Inherits<Behaviour>()
            .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
        RegisterAs<PhysicsRaycaster>("engine.PhysicsRaycaster")
            .Inherits<Behaviour>()
            .Field("eventMask", &PhysicsRaycaster::eventMask);

        // renderMode, scaleFactor and referencePixelsPerUnit pass through Canvas's setters. The
        // remaining entries name members directly, so a loaded sortingOrder or planeDistance gets
        // no check here.
        RegisterAs<Canvas>("engine.Canvas")
            .Inherits<UIBehaviour>()
            .Property(
                "renderMode", &Canvas::GetRenderMode,
                [](Canvas& c, RenderMode m) { c.SetRenderMode(InRange(m, RenderMode::WorldSpace, "renderMode")); })
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("overrideSorting", &Canvas::overrideSorting)
            .Field("pixelPerfect", &Canvas::pixelPerfect)
            .Property("scaleFactor", &Canvas::GetScaleFactor, &Canvas::SetScaleFactor)
            .Property("referencePixelsPerUnit", &Canvas::GetReferencePixelsPerUnit,
                      &Canvas::SetReferencePixelsPerUnit)
            .Field("planeDistance", &Canvas::planeDistance)
            .Field("worldCamera", &Canvas::worldCamera);
        using GR = GraphicRaycaster;
        // blockingObjects is a plain member like the other two, but it is registered as a Property
        // so that its write passes through InRange; a Field would take a number outside the enum.
        RegisterAs<GR>("engine.GraphicRaycaster")
            .Inherits<UIBehaviour>()
            .Field("ignoreReversedGraphics", &GR::ignoreReversedGraphics)
            .Property("blockingObjects", [](const GR& g) { return g.blockingObjects; },
                      [](GR& g, GR::BlockingObjects b) { g.blockingObjects = InRange(b, GR::BlockingObjects::All, "blockingObjects"); })
            .Field("blockingMask", &GR::blockingMask);

        using Scaler = CanvasScaler;
        RegisterAs<Scaler>("engine.CanvasScaler")
            .Inherits<UIBehaviour>()
            .Property(
                "uiScaleMode", [](const Scaler& s) { return s.uiScaleMode; },
                [](Scaler& s, Scaler::ScaleMode m) {
                    // InRange runs before the assignment, so a refused value throws and leaves the
                    // current mode in place. The other two enums of this type work the same way.
                    s.uiScaleMode = InRange(m, Scaler::ScaleMode::ConstantPhysicalSize, "uiScaleMode");
                })
            .Field("scaleFactor", &Scaler::scaleFactor)
            .Field("referenceResolution", &Scaler::referenceResolution)
            .Property(
                "screenMatchMode", [](const Scaler& s) { return s.screenMatchMode; },
                [](Scaler& s, Scaler::ScreenMatchMode m) {
                    s.screenMatchMode = InRange(m, Scaler::ScreenMatchMode::Shrink, "screenMatchMode");
                })
            .Field("matchWidthOrHeight", &Scaler::matchWidthOrHeight)
            .Property(
                "physicalUnit", [](const Scaler& s) { return s.physicalUnit; },
                [](Scaler& s, Scaler::Unit u) { s.physicalUnit = InRange(u, Scaler::Unit::Picas, "physicalUnit"); })
            .Field("fallbackScreenDPI", &Scaler::fallbackScreenDPI)
            .Field("defaultSpriteDPI", &Scaler::defaultSpriteDPI)
            .Field("referencePixelsPerUnit", &Scaler::referencePixelsPerUnit)
            .Field("dynamicPixelsPerUnit", &Scaler::dynamicPixelsPerUnit);

        // Graphic works with raw material pointers while templates hold references, so the getter
        // wraps and the setter unwraps. A reference that resolves to nothing therefore reaches
        // SetMaterial as null. The texture, font asset, rectangle, text and graphic properties
        // below follow the same pattern.
        RegisterAs<Graphic>("engine.Graphic")
            .Inherits<UIBehaviour>()
            .Property("color", &Graphic::GetColor, &Graphic::SetColor)
            .Field("raycastTarget", &Graphic::raycastTarget)
            .Property(
                "material", [](const Graphic& g) { return Ref<Material>(g.GetMaterial()); },
                [](Graphic& g, Ref<Material> m) { g.SetMaterial(m.Get()); });
        RegisterAs<MaskableGraphic>("engine.MaskableGraphic")
            .Inherits<Graphic>()
            .Field("maskable", &MaskableGraphic::maskable);

        // Only type and fillMethod are range-checked here. fillAmount and fillOrigin are handed to
        // their setters as loaded, so a limit on them belongs in Image.
        RegisterAs<Image>("engine.Image")
            .Inherits<MaskableGraphic>()
            .Property(
                "spriteTexture", [](const Image& i) { return Ref<Texture>(i.GetSpriteTexture()); },
                [](Image& i, Ref<Texture> t) { i.SetSpriteTexture(t.Get()); })
            .Property("spriteRect", &Image::GetSpriteRect, &Image::SetSpriteRect)
            .Property("type", &Image::GetType,
                      [](Image& i, Image::Type t) { i.SetType(InRange(t, Image::Type::Filled, "type")); })
            .Property("preserveAspect", &Image::GetPreserveAspect, &Image::SetPreserveAspect)
            .Property("fillMethod", &Image::GetFillMethod,
                      [](Image& i, Image::FillMethod m) {
                          i.SetFillMethod(InRange(m, Image::FillMethod::Radial360, "fillMethod"));
                      })
            .Property("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount)
            .Property("fillClockwise", &Image::GetFillClockwise, &Image::SetFillClockwise)
            .Property("fillOrigin", &Image::GetFillOrigin, &Image::SetFillOrigin);

        RegisterAs<RawImage>("engine.RawImage")
            .Inherits<MaskableGraphic>()
            .Property(
                "texture", [](const RawImage& r) { return Ref<Texture>(r.GetTexture()); },
                [](RawImage& r, Ref<Texture> t) { r.SetTexture(t.Get()); })
            .Property("uvRect", &RawImage::GetUVRect, &RawImage::SetUVRect);

        // Each property here goes through a setter, so loading a template has the same effects on
        // the component as setting the values from code.
        RegisterAs<Text>("engine.Text")
            .Inherits<MaskableGraphic>()
            .Property("text", &Text::GetText, [](Text& t, std::string s) { t.SetText(std::move(s)); })
            .Property("fontSize", &Text::GetFontSize, &Text::SetFontSize)
            .Property("fontStyle", &Text::GetFontStyle,
                      [](Text& t, FontStyle s) { t.SetFontStyle(InRange(s, FontStyle::BoldAndItalic, "fontStyle")); })
            .Property("alignment", &Text::GetAlignment,
                      [](Text& t, TextAnchor a) { t.SetAlignment(InRange(a, TextAnchor::LowerRight, "alignment")); })
            .Property("lineSpacing", &Text::GetLineSpacing, &Text::SetLineSpacing)
            .Property("supportRichText", &Text::GetSupportRichText, &Text::SetSupportRichText)
            .Property("horizontalOverflow", &Text::GetHorizontalOverflow, [](Text& t, HorizontalWrapMode m) {
                t.SetHorizontalOverflow(InRange(m, HorizontalWrapMode::Overflow, "horizontalOverflow"));
            });

        RegisterAs<RichText>("engine.RichText")
            .Inherits<Text>()
            .Property(
                "fontAsset", [](const RichText& r) { return Ref<RichTextFontAsset>(r.GetFontAsset()); },
                [](RichText& r, Ref<RichTextFontAsset> a) { r.SetFontAsset(a.Get()); });

        RegisterAs<Selectable>("engine.Selectable")
            .Inherits<UIBehaviour>()
            .Property("interactable", &Selectable::GetInteractable, &Selectable::SetInteractable)
            .Property(
                "targetGraphic", [](const Selectable& s) { return Ref<Graphic>(s.GetTargetGraphic()); },
                [](Selectable& s, Ref<Graphic> g) { s.SetTargetGraphic(g.Get()); });

        // Only the persistent calls are saved; listeners added at run time are not part of the
        // template. Loading replaces the whole list of persistent calls and leaves the run-time
        // listeners in place. The event object itself cannot be copied, so the property exchanges
        // its list of calls instead.
        RegisterAs<Button>("engine.Button")
            .Inherits<Selectable>()
            .Property(
                "onClick", [](const Button& b) { return b.onClick.GetPersistentCalls(); },
                [](Button& b, std::vector<PersistentCall> calls) { b.onClick.SetPersistentCalls(std::move(calls)); });

        // Range and value go in raw; Slider::OnCreate clamps them together, so their order does not matter.
        RegisterAs<Slider>("engine.Slider")
            .Inherits<Selectable>()
            .Property(
                "fillRect", [](const Slider& s) { return Ref<RectTransform>(s.GetFillRect()); },
                [](Slider& s, Ref<RectTransform> r) { s.SetFillRect(r.Get()); })
            .Property(
                "handleRect", [](const Slider& s) { return Ref<RectTransform>(s.GetHandleRect()); },
                [](Slider& s, Ref<RectTransform> r) { s.SetHandleRect(r.Get()); })
            .Property("direction", &Slider::GetDirection,
                      [](Slider& s, Slider::Direction d) {
                          // Unlike the four number and flag fields after it, direction is applied
                          // through its setter while loading. Those fields are written into the
                          // members, so loading a value does not raise onValueChanged.
                          s.SetDirection(InRange(d, Slider::Direction::TopToBottom, "direction"));
                      })
            .Field("minValue", &Slider::m_minValue)
            .Field("maxValue", &Slider::m_maxValue)
            .Field("wholeNumbers", &Slider::m_wholeNumbers)
            .Field("value", &Slider::m_value)
            .Property(
                "onValueChanged", [](const Slider& s) { return s.onValueChanged.GetPersistentCalls(); },
                [](Slider& s, std::vector<PersistentCall> calls) {
                    // This event carries a number, not a text, so a persistent call receives the
                    // argument stored with it and not the slider's new value.
                    s.onValueChanged.SetPersistentCalls(std::move(calls));
                });

        using Input = InputField;
        // contentType, lineType, inputType, characterLimit and text are written straight into
        // their members. Each write touches one member, so the order in which they load does not
        // change the result. A negative characterLimit is stored as 0, so -5 becomes 0. These
        // writes do not shorten the text: with a limit of 3 and the text "abcde", both are stored
        // as given.
        RegisterAs<Input>("engine.InputField")
            .Inherits<Selectable>()
            .Property(
                "textComponent", [](const Input& f) { return Ref<Text>(f.GetTextComponent()); },
                [](Input& f, Ref<Text> t) { f.SetTextComponent(t.Get()); })
            .Property(
                "placeholder", [](const Input& f) { return Ref<Graphic>(f.GetPlaceholder()); },
                [](Input& f, Ref<Graphic> g) { f.SetPlaceholder(g.Get()); })
            .Property("contentType", &Input::GetContentType,
                      [](Input& f, Input::ContentType t) {
                          // Loading a content type leaves lineType and inputType alone, so a
                          // template's own values for them survive whichever comes first.
                          f.m_contentType = InRange(t, Input::ContentType::Custom, "contentType");
                      })
            .Property("lineType", &Input::GetLineType,
                      [](Input& f, Input::LineType t) {
                          f.m_lineType = InRange(t, Input::LineType::MultiLineNewline, "lineType");
                      })
            .Property("inputType", &Input::GetInputType,
                      [](Input& f, Input::InputType t) {
                          f.m_inputType = InRange(t, Input::InputType::Password, "inputType");
                      })
            .Property("characterLimit", &Input::GetCharacterLimit,
                      [](Input& f, int limit) { f.m_characterLimit = std::max(limit, 0); })
            .Property("readOnly", &Input::GetReadOnly, &Input::SetReadOnly)
            .Property("asteriskChar", &Input::GetAsteriskChar,
                      [](Input& f, std::string c) { f.SetAsteriskChar(c); })
            .Field("text", &Input::m_text)
            .Property(
                "onValueChanged", [](const Input& f) { return f.onValueChanged.GetPersistentCalls(); },
                [](Input& f, std::vector<PersistentCall> calls) {
                    f.onValueChanged.SetPersistentCalls(std::move(calls));
                })
            .Property(
                "onEndEdit", [](const Input& f) { return f.onEndEdit.GetPersistentCalls(); },
                [](Input& f, std::vector<PersistentCall> calls) { f.onEndEdit.SetPersistentCalls(std::move(calls)); });
    });
}

}  // namespace engine
