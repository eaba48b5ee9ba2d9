/*
 * Exposes the animation state machine to Lua: two value types for state and clip details, the
 * controller asset and the animator component. Registration is a single pass in which a class
 * lookup ends a repeat call early, the render bindings and animation types go in first, and the
 * four classes follow. The lambdas capture nothing; they adapt fields, overloads and free
 * functions to signatures the class builder can bind.
 */
#include "engine/anim/Bindings.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClipSampler.h"
#include "engine/anim/Animator.h"
#include "engine/lua/Class.h"
#include "engine/render/Bindings.h"
#include "engine/render/ModelAsset.h"

namespace engine::anim {

namespace {

// Builds a controller from the asset on every call, so each read of animationClips repeats that
// work. The list keeps the order of Clips(), and an error thrown by FromAsset passes straight on
// to the caller.
std::vector<AnimatorClipInfo> ListedClips(const AnimatorControllerAsset& asset) {
    const auto controller = AnimatorController::FromAsset(asset);
    std::vector<AnimatorClipInfo> out;
    for (const auto& clip : controller->Clips()) out.push_back({clip.name, clip.length});
    return out;
}

}  // namespace

void RegisterLua(LuaEnv& env) {
    using lua::Class;
    using lua::Defaults;
    lua_State* L = env.State();
    if (!L) throw std::logic_error("engine::anim::RegisterLua: the Lua VM is closed");
    // The name looked up belongs to the last class registered below. A call that threw before
    // reaching it therefore does not count as done, and the next call runs the registrations
    // again.
    if (lua::FindClass(L, "engine.Animator")) return;
    render::RegisterLua(env);
    RegisterAnimTypes();

    // All properties are read-only because the struct is a snapshot: writing to it would not
    // change the animator. nameHash goes through NameHash() and so gives the same number as
    // fullPathHash.
    Class<AnimatorStateInfo>(env, "engine.AnimatorStateInfo", lua::ByValue)
        .ReadOnly("fullPathHash", [](const AnimatorStateInfo& i) { return i.fullPathHash; })
        .ReadOnly("shortNameHash", [](const AnimatorStateInfo& i) { return i.shortNameHash; })
        .ReadOnly("nameHash", &AnimatorStateInfo::NameHash)
        .ReadOnly("normalizedTime", [](const AnimatorStateInfo& i) { return i.normalizedTime; })
        .ReadOnly("length", [](const AnimatorStateInfo& i) { return i.length; })
        .ReadOnly("speed", [](const AnimatorStateInfo& i) { return i.speed; })
        .ReadOnly("loop", [](const AnimatorStateInfo& i) { return i.loop; })
        .Method("IsName", &AnimatorStateInfo::IsName);

    Class<AnimatorClipInfo>(env, "engine.AnimatorClipInfo", lua::ByValue)
        .ReadOnly("name", [](const AnimatorClipInfo& c) { return c.name; })
        .ReadOnly("length", [](const AnimatorClipInfo& c) { return c.length; });

    // The listed clips of the payload; a payload that does not follow the schema raises its error.
    Class<AnimatorControllerAsset, Object>(env, "engine.RuntimeAnimatorController")
        .ReadOnly("animationClips", &ListedClips);

    // Fills the last parameter of Play and CrossFade when a script leaves it out. Play("idle")
    // arrives as Play("idle", -1, noTime), and CrossFade("idle", 0.2) as CrossFade("idle", 0.2,
    // -1, noTime); the duration has no default.
    const auto noTime = Animator::kNoTime;
    // Play and CrossFade are each registered twice under one name, for a state name and for a
    // hash. A change to the parameters or defaults of one form has to be repeated in the other.
    Class<Animator, Behaviour>(env, "engine.Animator")
        .Property("speed", &Animator::GetSpeed, &Animator::SetSpeed)
        .Property("runtimeAnimatorController", &Animator::GetRuntimeAnimatorController,
                  &Animator::SetRuntimeAnimatorController)
        .ReadOnly("layerCount", &Animator::GetLayerCount)
        .Method(
            "Play", [](Animator& a, std::string_view name, int layer, float t) { a.Play(name, layer, t); },
            Defaults(-1, noTime))
        .Method(
            "Play", [](Animator& a, std::int32_t hash, int layer, float t) { a.Play(hash, layer, t); },
            Defaults(-1, noTime))
        .Method(
            "CrossFade",
            [](Animator& a, std::string_view name, float duration, int layer, float t) {
                a.CrossFade(name, duration, layer, t);
            },
            Defaults(-1, noTime))
        .Method(
            "CrossFade",
            [](Animator& a, std::int32_t hash, float duration, int layer, float t) {
                a.CrossFade(hash, duration, layer, t);
            },
            Defaults(-1, noTime))
        .Method("Update", &Animator::Update)
        .Method("GetCurrentAnimatorStateInfo", &Animator::GetCurrentAnimatorStateInfo)
        .Method("GetNextAnimatorStateInfo", &Animator::GetNextAnimatorStateInfo)
        .Method("IsInTransition", &Animator::IsInTransition)
        .Method("GetLayerName", &Animator::GetLayerName)
        .Method("GetLayerIndex", &Animator::GetLayerIndex)
        .Method("HasState", &Animator::HasState)
        // glTF clips for the controller's clip names: one by name (nil unbinds), or every clip of a model.
        .Method("SetClip", [](Animator& a, const std::string& name, const AnimationClip* clip) { BindClip(a, name, clip); })
        .Method("BindClips", [](Animator& a, const ModelAsset& model) { return BindModelClips(a, model); })
        .Static("StringToHash", &AnimatorController::StringToHash);
}

}  // namespace engine::anim
