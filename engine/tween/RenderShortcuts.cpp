/*
 * Builds tweens over properties of cameras, lights, materials and audio sources. A shortcut
 * rejects a null target, wraps the property in a getter and setter that hold the object weakly,
 * passes both to a Tweens factory and marks the result with the object as its target, so controls
 * by object can find it. Blendable colours take another path: they fill in a custom core whose
 * apply step adds only its own change since the last update. Forms without a property name forward
 * to the named ones.
 */
#include <memory>

#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ShortcutSupport.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenInternal.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueCores.h"

namespace engine {

using detail::Access;
using detail::NotNull;
using detail::Targeted;

namespace {

// A float field of an object.
template <class Obj>
FloatTweener FloatField(Obj* o, float Obj::*field, float end, float duration, const char* what) {
    // The member pointer is captured by value, so both lambdas stay valid after this function
    // returns. NotNull runs while the arguments are built, so a null object throws before any
    // tween exists, with `what` naming the shortcut in the message.
    auto [get, set] = Access<Obj, float>(
        NotNull(o, what), [field](Obj& x) { return x.*field; }, [field](Obj& x, float v) { x.*field = v; });
    return Targeted(Tweens::To<float>(std::move(get), std::move(set), end, duration), o);
}

// Adds the change of colour to whatever else tints the same property.
Tweener BlendColor(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                   float duration) {
    // Checked here because this path fills in a core by hand instead of calling a Tweens factory.
    // It comes before Create, so a throw leaves no half-built core in the manager.
    detail::CheckDuration(duration);
    // `change` is the full distance to travel, and `applied` is the part of it this tween has
    // already put into the property. The blend stays correct only while `applied` matches what was
    // last written.
    struct State {
        Color applied;
        Color change;
    };
    // Shared, because capture and apply are separate function objects that must see the same
    // State, and it has to live as long as either of them.
    auto state = std::make_shared<State>();
    auto* core = TweenManager::Instance().Create<detail::FunctionCore>(TweenKind::Custom);
    // The distance is measured from the colour found at capture time. If two blends both capture a
    // red of 0.2 and aim at 1.0 and 0.6, they add 0.8 and 0.4, so together they move red by 1.2
    // and land on neither end value.
    core->capture = [state, get, end] {
        state->applied = Color(0, 0, 0, 0);
        state->change = end - get();
    };
    core->apply = [state, get, set](float p, int increments) {
        // Each increment adds one whole change on top of the current progress: with a change of
        // 0.8, p at 0.5 and one increment, the share is 0.8 * 1.5 = 1.2.
        const Color now = state->change * (p + static_cast<float>(increments));
        set(get() + (now - state->applied));
        // Must follow the write, which needs the previous share. With a change of 0.8, going from
        // p 0.25 to 0.5 adds 0.4 - 0.2 = 0.2 to whatever the property holds by then, so other
        // writers' changes survive. When p falls the difference turns negative and takes back only
        // this tween's share.
        state->applied = now;
    };
    core->duration = duration;
    return Targeted(MakeHandle<Tweener>(*core), target);
}

// The name is taken by value and copied into both lambdas, since they outlive the caller's string,
// which may be a temporary. There is no null check here: callers pass the material through NotNull
// first.
auto MaterialColor(Material* m, std::string property) {
    return Access<Material, Color>(
        m, [property](Material& x) { return x.GetColor(property); },
        [property](Material& x, Color c) { x.SetColor(property, c); });
}

}  // namespace

// Cameras.

FloatTweener DOAspect(Camera* target, float endValue, float duration) {
    // The aspect is reached through methods, so the member pointer that FloatField takes does not
    // fit here.
    auto [get, set] = Access<Camera, float>(
        NotNull(target, "DOAspect"), [](Camera& c) { return c.GetAspect(); },
        [](Camera& c, float v) { c.SetAspect(v); });
    return Targeted(Tweens::To<float>(std::move(get), std::move(set), endValue, duration), target);
}
ColorTweener DOColor(Camera* target, Color endValue, float duration) {
    auto [get, set] = Access<Camera, Color>(
        NotNull(target, "DOColor"), [](Camera& c) { return c.backgroundColor; },
        [](Camera& c, Color v) { c.backgroundColor = v; });
    return Targeted(Tweens::To<Color>(std::move(get), std::move(set), endValue, duration), target);
}
FloatTweener DOFarClipPlane(Camera* target, float endValue, float duration) {
    return FloatField(target, &Camera::farClipPlane, endValue, duration, "DOFarClipPlane");
}
FloatTweener DOFieldOfView(Camera* target, float endValue, float duration) {
    return FloatField(target, &Camera::fieldOfView, endValue, duration, "DOFieldOfView");
}
FloatTweener DONearClipPlane(Camera* target, float endValue, float duration) {
    return FloatField(target, &Camera::nearClipPlane, endValue, duration, "DONearClipPlane");
}
FloatTweener DOOrthoSize(Camera* target, float endValue, float duration) {
    return FloatField(target, &Camera::orthographicSize, endValue, duration, "DOOrthoSize");
}
RectTweener DOPixelRect(Camera* target, Rect endValue, float duration) {
    auto [get, set] = Access<Camera, Rect>(
        NotNull(target, "DOPixelRect"), [](Camera& c) { return c.GetPixelRect(); },
        [](Camera& c, Rect r) { c.SetPixelRect(r); });
    return Targeted(Tweens::To<Rect>(std::move(get), std::move(set), endValue, duration), target);
}
RectTweener DORect(Camera* target, Rect endValue, float duration) {
    // Works on the rect field directly, while DOPixelRect goes through the camera's pixel rect
    // methods.
    auto [get, set] = Access<Camera, Rect>(
        NotNull(target, "DORect"), [](Camera& c) { return c.rect; }, [](Camera& c, Rect r) { c.rect = r; });
    return Targeted(Tweens::To<Rect>(std::move(get), std::move(set), endValue, duration), target);
}

namespace {

// Shared body of both camera shakes. The tween moves the camera's transform, but its target is the
// camera.
Vector3ArrayTweener CameraShake(Camera* target, float duration, Vector3 strength, bool ignoreZ, int vibrato,
                                float randomness, bool fadeOut) {
    // The camera has to be checked before GetTransform is called on it; the transform then gets
    // its own check, so a camera without one throws the same exception.
    NotNull(target, "DOShakePosition");
    Transform* t = NotNull(target->GetTransform(), "DOShakePosition");
    // The weak handle is on the transform, the object written to, so writes stop once the
    // transform is gone.
    auto [get, set] = Access<Transform, Vector3>(
        t, [](Transform& x) { return x.GetLocalPosition(); }, [](Transform& x, Vector3 v) { x.SetLocalPosition(v); });
    // With ignoreZ only strength.x is used, through the Shake form that takes a single number; y
    // and z are dropped. Otherwise the whole vector goes in and each axis has its own strength.
    Vector3ArrayTweener tw =
        ignoreZ
            ? Tweens::Shake(std::move(get), std::move(set), duration, strength.x, vibrato, randomness, true, fadeOut)
            : Tweens::Shake(std::move(get), std::move(set), duration, strength, vibrato, randomness, fadeOut);
    // The target is the camera, so DOKill(camera) reaches the shake, whereas a control given the
    // transform does not match it by target.
    return Targeted(tw, target);
}

}  // namespace

Vector3ArrayTweener DOShakePosition(Camera* target, float duration, float strength, int vibrato, float randomness,
                                    bool fadeOut) {
    // A strength of 3 becomes (3, 3, 3) only to fit the shared signature; CameraShake reads x back
    // out of it.
    return CameraShake(target, duration, Vector3(strength, strength, strength), true, vibrato, randomness, fadeOut);
}
Vector3ArrayTweener DOShakePosition(Camera* target, float duration, Vector3 strength, int vibrato, float randomness,
                                    bool fadeOut) {
    return CameraShake(target, duration, strength, false, vibrato, randomness, fadeOut);
}

// Lights.

ColorTweener DOColor(Light* target, Color endValue, float duration) {
    auto [get, set] = Access<Light, Color>(
        NotNull(target, "DOColor"), [](Light& l) { return l.color; }, [](Light& l, Color c) { l.color = c; });
    return Targeted(Tweens::To<Color>(std::move(get), std::move(set), endValue, duration), target);
}
FloatTweener DOIntensity(Light* target, float endValue, float duration) {
    return FloatField(target, &Light::intensity, endValue, duration, "DOIntensity");
}
FloatTweener DOShadowStrength(Light* target, float endValue, float duration) {
    return FloatField(target, &Light::shadowStrength, endValue, duration, "DOShadowStrength");
}
Tweener DOBlendableColor(Light* target, Color endValue, float duration) {
    auto [get, set] = Access<Light, Color>(
        NotNull(target, "DOBlendableColor"), [](Light& l) { return l.color; }, [](Light& l, Color c) { l.color = c; });
    // Gives a plain Tweener, not a ColorTweener, because BlendColor builds its core from
    // callbacks. Several of these can run on one light at once, whereas two DOColor tweens would
    // overwrite each other's colour.
    return BlendColor(target, std::move(get), std::move(set), endValue, duration);
}

// Materials.

ColorTweener DOColor(Material* target, Color endValue, float duration) {
    // The string made from this literal lives only for the call; the copies held by the accessors
    // keep the name for the tween.
    return DOColor(target, endValue, "_Color", duration);
}
ColorTweener DOColor(Material* target, Color endValue, const std::string& property, float duration) {
    auto [get, set] = MaterialColor(NotNull(target, "DOColor"), property);
    return Targeted(Tweens::To<Color>(std::move(get), std::move(set), endValue, duration), target);
}
ColorTweener DOFade(Material* target, float endValue, float duration) {
    return DOFade(target, endValue, "_Color", duration);
}
ColorTweener DOFade(Material* target, float endValue, const std::string& property, float duration) {
    auto [get, set] = MaterialColor(NotNull(target, "DOFade"), property);
    // The accessors still carry a whole colour while endValue is a single alpha, hence ToAlpha and
    // not To<Color>.
    return Targeted(Tweens::ToAlpha(std::move(get), std::move(set), endValue, duration), target);
}
FloatTweener DOFloat(Material* target, float endValue, const std::string& property, float duration) {
    auto [get, set] = Access<Material, float>(
        NotNull(target, "DOFloat"), [property](Material& m) { return m.GetFloat(property); },
        [property](Material& m, float v) { m.SetFloat(property, v); });
    return Targeted(Tweens::To<float>(std::move(get), std::move(set), endValue, duration), target);
}
Vector2Tweener DOOffset(Material* target, Vector2 endValue, float duration) {
    return DOOffset(target, endValue, "_MainTex", duration);
}
Vector2Tweener DOOffset(Material* target, Vector2 endValue, const std::string& property, float duration) {
    auto [get, set] = Access<Material, Vector2>(
        NotNull(target, "DOOffset"), [property](Material& m) { return m.GetTextureOffset(property); },
        [property](Material& m, Vector2 v) { m.SetTextureOffset(property, v); });
    return Targeted(Tweens::To<Vector2>(std::move(get), std::move(set), endValue, duration), target);
}
Vector2Tweener DOTiling(Material* target, Vector2 endValue, float duration) {
    return DOTiling(target, endValue, "_MainTex", duration);
}
Vector2Tweener DOTiling(Material* target, Vector2 endValue, const std::string& property, float duration) {
    auto [get, set] = Access<Material, Vector2>(
        NotNull(target, "DOTiling"), [property](Material& m) { return m.GetTextureScale(property); },
        [property](Material& m, Vector2 v) { m.SetTextureScale(property, v); });
    return Targeted(Tweens::To<Vector2>(std::move(get), std::move(set), endValue, duration), target);
}
Vector4Tweener DOVector(Material* target, Vector4 endValue, const std::string& property, float duration) {
    auto [get, set] = Access<Material, Vector4>(
        NotNull(target, "DOVector"), [property](Material& m) { return m.GetVector(property); },
        [property](Material& m, Vector4 v) { m.SetVector(property, v); });
    return Targeted(Tweens::To<Vector4>(std::move(get), std::move(set), endValue, duration), target);
}
Tweener DOBlendableColor(Material* target, Color endValue, float duration) {
    return DOBlendableColor(target, endValue, "_Color", duration);
}
Tweener DOBlendableColor(Material* target, Color endValue, const std::string& property, float duration) {
    auto [get, set] = MaterialColor(NotNull(target, "DOBlendableColor"), property);
    return BlendColor(target, std::move(get), std::move(set), endValue, duration);
}

// Audio.

FloatTweener DOPitch(AudioSource* target, float endValue, float duration) {
    return FloatField(target, &AudioSource::pitch, endValue, duration, "DOPitch");
}

}  // namespace engine
