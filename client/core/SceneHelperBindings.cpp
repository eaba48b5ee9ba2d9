// The Lua face of GameUtility's scene, render, animator and string helpers.

#include "client/core/SceneHelperBindings.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/FlyCurve.h"
#include "client/core/GameUtility.h"
#include "client/core/ObjectExplosion.h"
#include "client/core/TweenAlpha.h"
#include "engine/anim/Animator.h"
#include "engine/lua/Class.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace velko {

namespace {

using Names = std::optional<std::vector<std::string>>;

// Gives the name list or throws when Lua passed nil. The reference points into the caller's
// optional, so it is valid only while that object lives; both callers use it within the same call.
const std::vector<std::string>& NamesOf(const Names& names) {
    if (!names) throw std::invalid_argument("GetChild: names is null");
    return *names;
}

}  // namespace

// Adds the helpers to velko.GameUtility, then registers two component types and the classes
// velko.FlyCurve and velko.TweenAlpha. A member is bound directly where its signature suits Lua; a
// lambda stands in where an argument must be unpacked, may be nil or needs a check of its range.
void RegisterSceneHelperLua(engine::LuaEnv& env) {
    using G = GameUtility;
    using engine::Transform;
    engine::lua::Class<G>(env, "velko.GameUtility")
        .Static("SetLightMap", &G::SetLightMap)
        .Static("SetSkyBox", &G::SetSkyBox)
        .Static("OpenFog", &G::OpenFog)
        .Static("SetFog",
                [](int mode, float density, float begin, float end, engine::Color c) {
                    // Lua passes a single colour, while the helper takes its four channels as
                    // separate arguments.
                    G::SetFog(mode, density, begin, end, c.r, c.g, c.b, c.a);
                })
        .Static("SetPosition", &G::SetPosition)
        .Static("SetLocalPosition", &G::SetLocalPosition)
        .Static("SetLocalScale", &G::SetLocalScale)
        .Static("SetForward", &G::SetForward)
        .Static("RotateByEuler", &G::RotateByEuler)
        .Static("LookAt", &G::LookAt)
        .Static("SetLocalFromRotation", &G::SetLocalFromRotation)
        .Static("RotateAroundY", &G::RotateAroundY)
        .Static("ActiveTransform", &G::ActiveTransform)
        .Static("RecursiveSetLayer", &G::RecursiveSetLayer)
        .Static("SetLayer", &G::SetLayer)
        .Static("DestroyChild", &G::DestroyChild)
        .Static("SetSceneGOActive",
                [](std::optional<std::string> parentPath, std::optional<std::string> path, bool value) {
                    // With either path nil the call does nothing and raises no error, unlike the
                    // name lists below, where nil throws.
                    if (parentPath && path) G::SetSceneGOActive(*parentPath, *path, value);
                })
        .Static("GetChildTransforms",
                [](Transform* parent, const Names& names) { return G::GetChildTransforms(parent, NamesOf(names)); })
        .Static("GetChildRectTrans",
                [](Transform* parent, const Names& names) { return G::GetChildRectTrans(parent, NamesOf(names)); })
        .Static(
            "ForceCrossFade",
            [](engine::Animator* animator, const std::string& name, float duration, int layer, float normalizedTime) {
                // The defaults below belong to the last two parameters: a call with only animator,
                // name and duration runs with layer 0 and kNoTime.
                G::ForceCrossFade(animator, name, duration, layer, normalizedTime);
            },
            engine::lua::Defaults(0, engine::Animator::kNoTime))
        .Static("GetClipLength",
                [](engine::Animator* animator, std::optional<std::string> clip) {
                    // A nil clip is treated like an empty name, so the helper gives both the same
                    // answer.
                    return G::GetClipLength(animator, clip.value_or(""));
                })
        .Static("ObjectExploded", &G::ObjectExploded, engine::lua::Defaults(true))
        .Static("GetStringLength",
                [](std::optional<std::string> str) { return G::GetStringLength(str.value_or("")); })
        // A nil name is a caller error ("string expected").
        .Static("GetNameLength", [](const std::string& temp) { return G::GetNameLength(temp); })
        .Static(
            "RegulateTest",
            [](std::optional<std::string> str, const std::string& pattern, bool ingoreCase) {
                // Here nil is refused, whereas GetStringLength reads it as empty text. When
                // ingoreCase is left out it counts as true.
                if (!str) throw std::invalid_argument("RegulateTest: str is null");
                return G::RegulateTest(*str, pattern, ingoreCase);
            },
            engine::lua::Defaults(true));

    // RegisterType makes a component type known to the engine, which is separate from the Lua
    // classes below. ObjectExplosion gets only this step here, FlyCurve gets both.
    FlyCurve::RegisterType();
    ObjectExplosion::RegisterType();
    engine::lua::Class<FlyCurve, engine::Behaviour>(env, "velko.FlyCurve").Static("Begin", &FlyCurve::Begin);
    // TweenAlpha is bound without a base class, and its Begin has no defaults, so the script
    // supplies the duration, both alphas and the loop settings itself.
    engine::lua::Class<TweenAlpha>(env, "velko.TweenAlpha")
        .Static("Begin",
                [](engine::Graphic* graphic, std::optional<engine::TweenCallback> completeCallback, float duration,
                   float startAlpha, float endAlpha, int loops, int loopType) {
                    // Has to come before the cast below, which would accept an integer outside the
                    // enum's three values without complaint: 0, 1 and 2 pass, -1 and 3 throw. As
                    // the check precedes Begin, a refused call starts no tween.
                    if (loopType < 0 || loopType > 2)
                        throw std::out_of_range("loop type " + std::to_string(loopType) + " is not 0-2");
                    // A nil completeCallback becomes an empty callback, so a script may start a
                    // tween without asking to be told of its end.
                    return TweenAlpha::Begin(graphic, completeCallback.value_or(nullptr), duration, startAlpha,
                                             endAlpha, loops, static_cast<engine::LoopType>(loopType));
                })
        .Static("DOKill", &TweenAlpha::DOKill);
}

}  // namespace velko
