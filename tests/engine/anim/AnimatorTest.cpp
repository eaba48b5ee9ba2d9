// The animation state machine driven by player frames: pending requests, cross-fade lengths, time and loops,
// events, hashes, clip sampling and blending, and bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::AnimatorController;
using engine::Animator;
using engine::LogType;
using engine::SceneObject;

// Times and clip lengths are seconds. A state without a "clip" plays the clip that shares its
// name, so "idle" lasts 2 s. "slow" borrows run's 1 s clip at speed 0.5 and so lasts 2 s. The
// OnDone event sits exactly on attack's 0.5 s end, which makes it the edge case for events at the
// end of a clip. Many expected numbers below derive from these lengths, so changing one means
// recomputing them.
constexpr const char* kController = R"({
  "clips": [{"name": "idle", "length": 2}, {"name": "run", "length": 1}, {"name": "attack", "length": 0.5}],
  "layers": [
    {"name": "Base Layer", "defaultState": "idle", "states": [
      {"name": "idle", "loop": true},
      {"name": "run", "loop": true, "events": [{"time": 0.25, "function": "OnStep", "argument": 7}]},
      {"name": "attack", "events": [{"time": 0, "function": "OnHit"}, {"time": 0.5, "function": "OnDone"}]},
      {"name": "slow", "clip": "run", "speed": 0.5, "loop": true}
    ]},
    {"name": "Upper", "weight": 0.5, "states": ["wave"]}
  ]
})";

std::int32_t H(const char* s) { return AnimatorController::StringToHash(s); }

// Receives the controller's events.
class Receiver : public engine::Behaviour {
public:
    // The argument arrives as text: the controller's JSON number 7 is received as the string "7".
    void OnStep(const std::string& argument) { steps.push_back(argument); }
    void OnHit() { ++hits; }
    void OnDone() { ++dones; }
    std::vector<std::string> steps;
    int hits = 0;
    int dones = 0;
};

// A clip that moves the root's child "Hips" along x: x = offset + time.
class LineClip : public engine::AnimationSampler {
public:
    LineClip(float length, float offset) : m_length(length), m_offset(offset) {}
    float Length() const override { return m_length; }
    // Moves x from wherever it stands toward the clip's value by the weight, so the result depends
    // on what was sampled before. Weight 1 overwrites x. Weight 0.5 applied to 10.75 with a target
    // of 20.25 gives 15.5.
    void Sample(float time, float weight, engine::Transform& root) const override {
        engine::Transform* hips = root.Find("Hips");
        // Animators whose object has no "Hips" child can still hold this clip; it then poses
        // nothing.
        if (!hips) return;
        engine::Vector3 p = hips->GetLocalPosition();
        p.x += (m_offset + time - p.x) * weight;
        hips->SetLocalPosition(p);
    }

private:
    float m_length;
    float m_offset;
};

class AnimatorTest : public ::testing::Test {
protected:
    // Registration happens once for the suite rather than per test. The method names given here
    // must match the "function" strings in kController, since events name their handlers by
    // string.
    static void SetUpTestSuite() {
        engine::RegisterAnimTypes();
        engine::ComponentRegistry::Register<Receiver>("test.AnimReceiver")
            .Method("OnStep", &Receiver::OnStep)
            .Method("OnHit", &Receiver::OnHit)
            .Method("OnDone", &Receiver::OnDone);
    }

    // Parses a new controller on every call, so animators in one test share no controller object.
    // Without an argument it also creates its own scene object; pass one when the test needs a
    // parent, a child or a receiver around the animator.
    Animator* NewAnimator(SceneObject* on = nullptr) {
        if (!on) on = SceneObject::Create("Hero");
        auto* a = on->AddComponent<Animator>();
        a->SetController(AnimatorController::FromJson(nlohmann::json::parse(kController), "hero"));
        return a;
    }
    void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i) m_player.Step(dt);
    }

    // Declared before the player, so it is constructed first and destroyed last, and captures
    // across the player's whole lifetime.
    engine::LogCapture m_log;
    engine::Player m_player;
};

TEST_F(AnimatorTest, RequestsWaitForTheNextAdvance) {
    Animator* a = NewAnimator();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));

    a->Play("run");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    // A zero-length advance applies the queued request without moving time, which is why the next
    // check can compare the normalised time with exactly 0.
    a->Advance(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("run"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

    a->CrossFade("attack", 0.5f);
    EXPECT_FALSE(a->IsInTransition(0));
    // A full path hash of 0 means there is no next state. The fade is still only queued here, so
    // neither query may show it yet.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).fullPathHash, 0);
    a->Advance(0.0f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).fullPathHash, H("Base Layer.attack"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("run")) << "the source stays current during the fade";

    // A request between frames is applied by the frame's own advance; the last request of a layer wins.
    Animator* b = NewAnimator();
    b->Play("attack");
    b->Play("run");
    // Only the later request, "run", survives. The frame enters it and then moves it by the full
    // 0.25 s, which is 0.25 of its 1 s length.
    m_player.Step(0.25);
    EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("run"));
    EXPECT_FLOAT_EQ(b->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, CrossFadeLastsAFractionOfTheSourceLength) {
    struct Case {
        const char* source;
        float duration;
        double fadeSeconds;  // normalised duration x the source's length
    };
    // The source's length includes its state speed: "slow" lasts 1 / 0.5 = 2 s, so a duration of
    // 0.5 fades for 1 s. The target's length plays no part, as idle to run takes 0.25 x 2 = 0.5 s
    // although run lasts only 1 s.
    const Case cases[] = {{"idle", 0.25f, 0.5}, {"run", 0.25f, 0.25}, {"slow", 0.5f, 1.0}, {"attack", 1.0f, 0.5}};
    for (const Case& c : cases) {
        Animator* a = NewAnimator();
        a->Play(c.source);
        a->Advance(0.0f);
        // The target must differ from the source, because cross-fading into the state already
        // playing does nothing.
        a->CrossFade(c.source == std::string("run") ? "idle" : "run", c.duration);
        a->Advance(0.0f);
        // 0.125 and the fade lengths are exact in binary, so the division and the cast lose
        // nothing. A 0.5 s fade gives 4 steps: it is still running after 3 and over after the
        // fourth.
        const int steps = static_cast<int>(c.fadeSeconds / 0.125);
        Frames(steps - 1, 0.125);
        EXPECT_TRUE(a->IsInTransition(0)) << c.source;
        m_player.Step(0.125);
        EXPECT_FALSE(a->IsInTransition(0)) << c.source;
        EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName(c.source)) << c.source;
    }
}

TEST_F(AnimatorTest, NormalizedTimeRunsByLengthAndSpeed) {
    struct Case {
        const char* state;
        float speed;
        int frames;
        float expected;  // passes
        float length;
    };
    // Expected passes are frames x 0.5 s x animator speed / state length. For "run" at speed 2
    // that is 3 x 0.5 x 2 / 1 = 3. The reported length stays 1 there, because the animator's speed
    // does not alter it, while the state's own speed does: "slow" reports 2.
    const Case cases[] = {
        {"idle", 1.0f, 5, 1.25f, 2.0f},    // loops on past 1
        {"run", 2.0f, 3, 3.0f, 1.0f},      // the animator's speed
        {"slow", 1.0f, 4, 1.0f, 2.0f},     // the state's speed halves the pace
        {"attack", 1.0f, 3, 3.0f, 0.5f},   // a state that does not loop keeps counting past its end
    };
    for (const Case& c : cases) {
        Animator* a = NewAnimator();
        a->SetSpeed(c.speed);
        // No separate advance is needed: the first frame applies the request and also counts in
        // full toward the time.
        a->Play(c.state);
        Frames(c.frames, 0.5);
        const auto info = a->GetCurrentAnimatorStateInfo(0);
        EXPECT_FLOAT_EQ(info.normalizedTime, c.expected) << c.state;
        EXPECT_FLOAT_EQ(info.length, c.length) << c.state;
    }
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    struct Case {
        const char* state;
        int frames;
        double dt;
        std::size_t steps;
        int hits;
        int dones;
    };
    // A step covers its start time but not its end time. With 0.125 s steps the event at 0.25 s is
    // reached by the second step and fired by the third. The single 2.5 s frame passes 0.25, 1.25
    // and 2.25, hence three calls.
    const Case cases[] = {
        {"run", 24, 0.125, 3, 0, 0},  // three passes of a loop
        {"run", 1, 2.5, 3, 0, 0},     // one long frame crossing three passes
        {"run", 2, 0.125, 0, 0, 0},   // reaching the event's time is not passing it...
        {"run", 3, 0.125, 1, 0, 0},   // ...the step that starts there fires it
        {"attack", 16, 0.125, 0, 1, 1},  // the end event fires once; no pass repeats
        {"run", 1, 1e7, 16, 0, 0},    // a frame over very many passes fires the last 16, and returns
    };
    for (const Case& c : cases) {
        SceneObject* parent = SceneObject::Create("Rig");
        auto* receiver = parent->AddComponent<Receiver>();
        SceneObject* model = SceneObject::Create("Model");
        model->GetTransform()->SetParent(parent->GetTransform());
        Animator* a = NewAnimator(model);  // the receiver sits on the nearest ancestor
        a->Play(c.state);
        // Enters the state before the counted frames. This zero-length step and the first real one
        // both begin at time 0, yet OnHit, placed at 0, must be called just once.
        a->Advance(0.0f);
        Frames(c.frames, c.dt);
        EXPECT_EQ(receiver->steps.size(), c.steps) << c.state << " x" << c.frames;
        for (const auto& s : receiver->steps) EXPECT_EQ(s, "7");
        EXPECT_EQ(receiver->hits, c.hits) << c.state;
        EXPECT_EQ(receiver->dones, c.dones) << c.state;
        // The list of fired events accumulates over all frames since the animator was made, so its
        // size equals the total of calls received.
        EXPECT_EQ(a->GetFiredEvents().size(), c.steps + static_cast<std::size_t>(c.hits + c.dones));
    }
}

TEST_F(AnimatorTest, HashesAreStableFnv1a) {
    // Published FNV-1a 32-bit values.
    EXPECT_EQ(H("a"), static_cast<std::int32_t>(0xe40c292cu));
    // The published values are unsigned and lie above 0x7fffffff, so they become negative once
    // cast to the signed type that StringToHash returns.
    EXPECT_EQ(H("foobar"), static_cast<std::int32_t>(0xbf9cf968u));
    EXPECT_EQ(H(""), static_cast<std::int32_t>(0x811c9dc5u));

    Animator* a = NewAnimator();
    a->Advance(0.0f);
    const auto base = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(base.fullPathHash, H("Base Layer.idle"));
    EXPECT_EQ(base.shortNameHash, H("idle"));
    EXPECT_EQ(base.NameHash(), base.fullPathHash);
    // IsName accepts the short name or the full path. The full path must carry the right layer, so
    // "Upper.idle" does not match a state of the base layer.
    EXPECT_TRUE(base.IsName("Base Layer.idle"));
    EXPECT_FALSE(base.IsName("Upper.idle"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).fullPathHash, H("Upper.wave"));

    // By hash, full path or short name; layer -1 finds the first layer with the state.
    a->Play(H("Upper.wave"), 1, 0.5f);
    // This does not replace the request above, since pending requests are kept per layer. One
    // advance applies both, and its zero length leaves layer 1 at its requested start of 0.5.
    a->Play(H("Base Layer.run"));
    a->Advance(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("run"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, SettlingARunningFadeJumpsToItsTarget) {
    Animator* a = NewAnimator();
    a->CrossFade("run", 0.5f);  // over 1 s
    // The fade lasts 0.5 x idle's 2 s = 1 s, so this frame leaves it a quarter done with "run" at
    // 0.25 s.
    m_player.Step(0.25);
    a->Advance(0.0f);
    const auto next = a->GetNextAnimatorStateInfo(0);
    ASSERT_NE(next.fullPathHash, 0);
    // Playing the fade's own target ends the fade without restarting the target. No start time is
    // passed, so the state continues from 0.25 instead of going back to 0.
    a->Play(next.fullPathHash, 0);
    a->Advance(0.0f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("run"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f) << "the target keeps the fade's time";
    a->CrossFade("attack", 0.5f);
    a->Advance(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("run"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("attack"));

    // Cross-fading into the state already playing, or already faded into, changes nothing.
    a->CrossFade("attack", 0.5f);
    a->Advance(0.0f);
    EXPECT_FLOAT_EQ(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, ClipsPoseTheTransformsAndBlendDuringAFade) {
    SceneObject* hero = SceneObject::Create("Hero");
    SceneObject* hips = SceneObject::Create("Hips");
    hips->GetTransform()->SetParent(hero->GetTransform());
    Animator* a = NewAnimator(hero);
    // The two clips cover separate ranges, 10 to 12 for idle and 20 to 21 for run, so the value of
    // x shows which clip posed it and in what proportion.
    a->SetClip("idle", std::make_shared<LineClip>(2.0f, 10.0f));
    a->SetClip("run", std::make_shared<LineClip>(1.0f, 20.0f));
    const auto x = [&] { return hips->GetTransform()->GetLocalPosition().x; };

    m_player.Step(0.5);
    EXPECT_FLOAT_EQ(x(), 10.5f);
    a->CrossFade("run", 0.25f);  // 0.5 s: a quarter of idle's 2 s
    m_player.Step(0.25);
    // Half-way: idle at 0.75 s, run at 0.25 s, blended evenly.
    EXPECT_FLOAT_EQ(x(), (10.75f + 20.25f) / 2.0f);
    // The second quarter second completes the 0.5 s fade. Run has then played for 0.5 s and poses
    // alone: 20 + 0.5.
    m_player.Step(0.25);
    EXPECT_FLOAT_EQ(x(), 20.5f);
    // Run goes from 0.5 s to 1.25 s, which wraps to 0.25 s in its 1 s loop, so x is 20.25 and not
    // 21.25.
    Frames(3, 0.25);  // a loop wraps the clip time
    EXPECT_FLOAT_EQ(x(), 20.25f);

    // A bound clip's own length replaces the listed one.
    a->SetClip("attack", std::make_shared<LineClip>(4.0f, 0.0f));
    const auto clips = a->GetAnimationClips();
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[2].name, "attack");
    EXPECT_FLOAT_EQ(clips[2].length, 4.0f);
    EXPECT_FLOAT_EQ(clips[1].length, 1.0f);
}

TEST_F(AnimatorTest, BadInputWarnsOrRaisesAndChangesNothing) {
    Animator* a = NewAnimator();
    // Puts idle at 0.5 / 2 = 0.25 of its pass, so an input that wrongly restarted the state would
    // show up as a changed time.
    a->Advance(0.5f);
    const auto before = a->GetCurrentAnimatorStateInfo(0);
    // Advances by zero before comparing, because a request that was wrongly accepted would
    // otherwise stay queued and unseen. No time passes, so the exact comparison of the times
    // holds.
    const auto unchanged = [&](const char* what) {
        a->Advance(0.0f);
        const auto now = a->GetCurrentAnimatorStateInfo(0);
        EXPECT_EQ(now.fullPathHash, before.fullPathHash) << what;
        EXPECT_EQ(now.normalizedTime, before.normalizedTime) << what;
        EXPECT_FALSE(a->IsInTransition(0)) << what;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    a->Play("jump");
    unchanged("unknown state");
    a->CrossFade("", 0.2f);
    unchanged("empty state name");
    a->Play(12345);
    unchanged("unknown hash");
    a->Play("run", 5);
    unchanged("unknown layer");
    a->CrossFade("wave", 0.2f, 0);
    unchanged("state of another layer");
    // The four are "jump", the empty name, the unknown hash, and "wave" asked for on layer 0. The
    // missing layer 5 has its own message and is not counted among them.
    EXPECT_EQ(m_log.Count(LogType::Warning, "could not be found"), 4u);
    EXPECT_EQ(m_log.Count(LogType::Warning, "layer 5 does not exist"), 1u);

    EXPECT_THROW(a->Advance(nan), std::invalid_argument);
    EXPECT_THROW(a->Advance(-0.1f), std::invalid_argument);
    EXPECT_THROW(a->Advance(inf), std::invalid_argument);
    EXPECT_THROW(a->Play("run", 0, nan), std::invalid_argument);
    EXPECT_THROW(a->CrossFade("run", nan), std::invalid_argument);
    EXPECT_THROW(a->SetSpeed(nan), std::invalid_argument);
    // The calls throw at once, and this confirms that none of them left a request or a changed
    // time behind.
    unchanged("rejected numbers");

    // Infinite or negative fades switch at once.
    a->CrossFade("run", -1.0f);
    a->Advance(0.0f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("run"));
    EXPECT_FALSE(a->IsInTransition(0));

    // Asking for a layer outside the range does not throw; it yields an info that matches no
    // state.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(7).IsName("run") == false);
    EXPECT_EQ(a->GetNextAnimatorStateInfo(-3).fullPathHash, 0);
}

TEST_F(AnimatorTest, BadControllersAreRefusedWithTheirReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"([1, 2])", "must be a JSON object"},
        {R"({"layers": [{"states": []}]})", "needs a list of states"},
        {R"({"states": ["a", "a"]})", "is listed twice"},
        {R"({"clips": [{"name": "c", "length": -1}], "states": ["c"]})", "above 0"},
        {R"({"states": [{"name": "a", "events": [{"time": 0.1}]}]})", "needs a \"function\""},
        {R"({"states": [{"name": "a", "events": [{"time": -1, "function": "F"}]}]})", "at least 0"},
        {R"({"states": [{"name": "a", "speed": "fast"}]})", "must be a number"},
        {R"({"layers": [{"defaultState": "b", "states": ["a"]}]})", "default state 'b'"},
    };
    for (const Case& c : cases) {
        m_log.Clear();
        auto asset = std::make_shared<engine::AnimatorControllerAsset>(c.json, nlohmann::json::parse(c.json));
        asset->SetName("broken");
        Animator* a = SceneObject::Create("A")->AddComponent<Animator>();
        // A refused controller is reported as a logged error, not an exception. The animator is
        // left without a controller.
        a->SetRuntimeAnimatorController(asset.get());
        EXPECT_EQ(a->GetController(), nullptr) << c.json;
        EXPECT_EQ(m_log.Count(LogType::Error, c.reason), 1u) << c.json;
        // With no controller, requests and advances must be harmless and leave the state hash at
        // 0.
        a->Play("a");
        a->Advance(0.1f);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0) << c.json;
    }

    // A state naming a clip the controller does not list keeps playing for its own length and moves nothing.
    m_log.Clear();
    auto c = AnimatorController::FromJson(
        nlohmann::json::parse(R"({"states": [{"name": "a", "clip": "gone", "length": 0.5}]})"), "partial");
    EXPECT_EQ(m_log.Count(LogType::Warning, "names clip 'gone'"), 1u);
    Animator* a = SceneObject::Create("A")->AddComponent<Animator>();
    a->SetController(c);
    // Binding a sampler to a name the controller does not list has no effect on the state. Its own
    // 0.5 s still counts, so 0.25 s is half a pass; the sampler's 3 s would have given about 0.08.
    a->SetClip("gone", std::make_shared<LineClip>(3.0f, 0.0f));
    m_player.Step(0.25);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, AReceiverMayDestroyTheAnimatedObject) {
    class Killer : public engine::Behaviour {
    public:
        // Destroys the object immediately, while the animator that made this call is still working
        // through its due events.
        void OnStep(const std::string&) { engine::DestroyNow(GetSceneObject()); }
    };
    engine::ComponentRegistry::Register<Killer>("test.AnimKiller").Method("OnStep", &Killer::OnStep);
    SceneObject* hero = SceneObject::Create("Hero");
    hero->AddComponent<Killer>();
    // The Ref tests false once its object is gone, so it can be checked after the destruction
    // where a raw pointer would dangle.
    engine::Ref<Animator> a = NewAnimator(hero);
    a->Play("run");
    m_player.Step(3.0);  // three events due in one frame; the first one ends the object
    EXPECT_FALSE(a);
    // A further frame must run without touching the destroyed animator.
    m_player.Step(0.1);
}

TEST_F(AnimatorTest, ShorthandPayloadAndClonesKeepTheController) {
    // The bundle fixtures' short form: one base layer of named states.
    const std::string text = R"({"states": ["Idle", {"name": "Walk", "loop": true}]})";
    auto asset = std::make_shared<engine::AnimatorControllerAsset>(text, nlohmann::json::parse(text));
    asset->SetName("short.controller");
    SceneObject* hero = SceneObject::Create("Hero");
    auto* a = hero->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(asset.get());
    a->SetSpeed(0.5f);
    ASSERT_NE(a->GetController(), nullptr);
    EXPECT_EQ(a->GetLayerName(0), "Base Layer");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
    // No clip list and no length are given, so the state falls back to 1 s. The first listed state
    // serves as the default.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.0f);

    auto* copy = engine::Instantiate(*hero)->GetComponent<Animator>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeAnimatorController(), asset.get());
    EXPECT_FLOAT_EQ(copy->GetSpeed(), 0.5f);
    copy->Play("Walk");
    m_player.Step(1.0);
    // The clone advances at the copied speed: 1 s x 0.5 over the 1 s default length gives 0.5.
    EXPECT_FLOAT_EQ(copy->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "the original is its own";
}

TEST_F(AnimatorTest, ATemplateNamesItsControllerAsAnAsset) {
    const std::string text = R"({"states": [{"name": "idle", "loop": true}, "die"]})";
    auto asset = std::make_shared<engine::AnimatorControllerAsset>(text, nlohmann::json::parse(text));
    // The resolver is static and this lambda captures the local asset by reference, so it has to
    // be cleared before the test returns. It is reset right after the instantiation, the last step
    // that needs it.
    engine::ObjectTemplate::SetAssetResolver([&](const std::string& path) -> engine::Ref<engine::Object> {
        return path == "Assets/AssetsPackage/hero.controller" ? asset.get() : nullptr;
    });
    const auto tpl = engine::ObjectTemplate::Parse(R"({"format": 1, "root": {"name": "Hero", "components": [
        {"type": "engine.Animator", "fields": {"speed": 2,
          "runtimeAnimatorController": {"asset": "Assets/AssetsPackage/hero.controller"}}}]}})",
                                                   "hero.prefab");
    auto* a = tpl->Instantiate()->GetComponent<Animator>();
    engine::ObjectTemplate::SetAssetResolver({});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(tpl->GetParseErrorCount(), 0);
    EXPECT_EQ(a->GetRuntimeAnimatorController(), asset.get());
    // The template's speed field of 2 applies: 0.25 s x 2 over the default 1 s length gives 0.5.
    m_player.Step(0.25);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, ARequestFromATimelineHookAppliesInTheSameFrame) {
    Animator* a = NewAnimator();
    bool requested = false;
    // Timeline hooks run in the Animation phase ahead of the animators' own advance. A request
    // queued here is therefore picked up in the same frame instead of one frame later.
    m_player.AddHook(
        engine::Phase::Animation,
        [&] {
            if (!requested) a->CrossFade("run", 0.25f);
            requested = true;
        },
        engine::HookOrder::Timeline);
    bool seenLate = false;
    // The Late phase follows Animation, so this sees the state the animator left in that frame.
    // The fade lasts 0.25 x 2 = 0.5 s, so after 0.125 s "run" is still the next state and not yet
    // the current one.
    m_player.AddHook(engine::Phase::Late, [&] { seenLate = a->GetNextAnimatorStateInfo(0).IsName("run"); });
    m_player.Step(0.125);
    EXPECT_TRUE(seenLate);
    EXPECT_FLOAT_EQ(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.125f) << "and it moved on in that frame";
}

}  // namespace
