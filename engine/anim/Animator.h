#pragma once
// The animation state machine of an object: plays the states of a controller's layers, cross-fades between
// them, fires their events on the object's components and poses the object's transforms from the states' clips.
//
//   auto* animator = obj->AddComponent<engine::Animator>();
//   animator->SetRuntimeAnimatorController(bundle->LoadAsset<engine::AnimatorControllerAsset>("hero.controller"));
//   animator->SetClip("run", runClip);            // the clip data (an AnimationSampler) for a listed clip name
//   animator->CrossFade("run", 0.2f);             // over 0.2 x the present state's length, from the next advance
//   animator->Advance(0.0f);                      // applies it now: the next-state info shows "run"
//
// Play and CrossFade requests wait for the next advance (the frame's, or Advance/Update called directly); the
// last request of a layer wins. While enabled the animator advances once per frame by the scaled frame time
// times its speed, in Phase::Animation at HookOrder::Animator (after the timeline directors, before the tweens
// and LateUpdate). Layer -1 in a request means the first layer that has the state. Main thread only.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSampler.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/assets/JsonAsset.h"
#include "engine/scene/Component.h"

namespace engine {

struct AnimatorClipInfo {
    std::string name;
    float length = 0.0f;
};

class Animator : public Behaviour {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    // The controller asset; setting one parses it (a payload that does not follow the schema is logged as an
    // error and leaves the animator without controller) and puts every layer in its default state at time 0.
    AnimatorControllerAsset* GetRuntimeAnimatorController() const { return m_asset.Get(); }
    void SetRuntimeAnimatorController(AnimatorControllerAsset* asset);
    // A parsed controller without asset (tools and tests).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return m_controller.get(); }

    // The clip table: data for the controller's clip names. A bound clip's own length replaces the listed one.
    void SetClip(const std::string& name, std::shared_ptr<const AnimationSampler> clip);
    // The controller's clips in list order, with the lengths the animator plays them at.
    std::vector<AnimatorClipInfo> GetAnimationClips() const;

    float GetSpeed() const { return m_speed; }
    // Any finite value; std::invalid_argument otherwise.
    void SetSpeed(float speed);

    // normalizedTime kNoTime: a state already playing keeps its time (a state being cross-faded into keeps the
    // fade's time), any other starts at 0. An unknown state or layer is a console warning and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    void Play(std::int32_t stateHash, int layer = -1, float normalizedTime = kNoTime);
    // Blends from the present state into the target over normalizedDuration x the present state's length
    // (0 or less: at once), the target starting at normalizedTime (kNoTime: 0). Cross-fading into the state a
    // layer already plays or fades into, without a start time, changes nothing.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTime = kNoTime);
    void CrossFade(std::int32_t stateHash, float normalizedDuration, int layer = -1, float normalizedTime = kNoTime);

    // Applies the pending requests, then moves every layer on by dt x speed seconds, fires the events passed,
    // ends finished cross-fades and poses the transforms. dt must be finite and at least 0.
    void Advance(float dt);
    void Update(float dt) { Advance(dt); }

    // An empty info (hashes 0) for a layer that does not exist.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The cross-fade's target; an empty info without a cross-fade.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    std::string GetLayerName(int layer) const;
    // -1 when there is no layer of that name.
    int GetLayerIndex(std::string_view name) const;
    bool HasState(int layer, std::int32_t stateHash) const;

    // The events delivered, oldest first (the last kEventLogSize), for tools and tests.
    struct FiredEvent {
        std::string state;
        std::string function;
        std::string argument;
    };
    static constexpr std::size_t kEventLogSize = 64;
    const std::vector<FiredEvent>& GetFiredEvents() const { return m_firedEvents; }
    void ClearFiredEvents() { m_firedEvents.clear(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0.0;  // normalised, not wrapped
    };
    struct Request {
        bool crossFade = false;
        int state = -1;
        float duration = 0.0f;  // normalised
        float normalizedTime = kNoTime;
    };
    struct LayerRun {
        Playing current;
        Playing next;  // state -1 without a cross-fade
        double fadeSeconds = 0.0;
        double fadeElapsed = 0.0;
        bool hasRequest = false;
        Request request;
        std::vector<std::shared_ptr<const AnimationSampler>> samplers;  // per state; null without data
    };
    struct Due {
        double at;
        int layer;
        int state;
        const AnimatorController::Event* event;
    };

    void Reset();
    void ResolveSamplers();
    void Queue(std::int32_t hash, int layer, Request request, const char* what, std::string_view name);
    void Apply(LayerRun& run);
    double ClipSeconds(int layer, int state) const;  // one pass at speed 1
    double StateSeconds(int layer, int state) const;
    void Move(int layer, Playing& p, double seconds, std::vector<Due>& due) const;
    void Pose() const;
    void Deliver(const Due& due);
    AnimatorStateInfo Info(int layer, const Playing& p) const;

    Ref<AnimatorControllerAsset> m_asset;
    std::shared_ptr<const AnimatorController> m_controller;
    std::map<std::string, std::shared_ptr<const AnimationSampler>, std::less<>> m_clips;
    std::vector<LayerRun> m_layers;
    float m_speed = 1.0f;
    int m_hook = 0;
    std::vector<FiredEvent> m_firedEvents;
    std::set<std::string, std::less<>> m_warnedReceivers;
};

}  // namespace engine
