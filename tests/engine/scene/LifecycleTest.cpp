/*
 * Pins down when component callbacks run in relation to creation, activation, destruction and the
 * phases of a frame. Recorder components append a line such as "r.Update" to a log shared by the
 * tests, and an optional action lets a test interfere from inside a callback. The usual pattern is
 * to set up objects, clear the log, step the player and compare the whole sequence, so both a
 * missing and an extra callback fail. Errors raised inside a frame are checked through a separate
 * capture of the engine log.
 */
#include <gtest/gtest.h>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/scene/Recorder.h"

using namespace engine;
using scenetest::Lines;
using scenetest::Recorder;
using scenetest::TheLog;

namespace {

// The recorder log lives outside the fixture and would otherwise carry lines over from the
// previous test, so SetUp empties it. The log capture is declared before the player and is
// therefore destroyed after it.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenetest::RegisterRecorder();
        TheLog().clear();
    }
    LogCapture log;
    Player player;
};

TEST_F(LifecycleTest, CallbacksFollowTheLifecycleInOrder) {
    SceneObject* o = SceneObject::Create("A");
    auto* r = o->AddComponent<Recorder>("r");
    EXPECT_EQ(TheLog(), (Lines{"r.OnCreate", "r.OnEnable"})) << "both before AddComponent returns";
    TheLog().clear();

    player.Step(0.02);  // not started during the fixed step of its first frame
    EXPECT_EQ(TheLog(), (Lines{"r.OnStart", "r.Update", "r.LateUpdate"}));
    TheLog().clear();

    // Now that the component has started it takes part in the fixed step, which comes before
    // Update.
    player.Step(0.02);
    EXPECT_EQ(TheLog(), (Lines{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    TheLog().clear();

    // The component is switched off first, so deactivating its object adds no second OnDisable.
    // Reactivating the object is not enough either: OnEnable comes when both the object and the
    // component are on again. The step in between produces no callbacks.
    r->SetEnabled(false);
    o->SetActive(false);
    player.Step(0.02);
    o->SetActive(true);
    r->SetEnabled(true);
    EXPECT_EQ(TheLog(), (Lines{"r.OnDisable", "r.OnEnable"}));
    TheLog().clear();

    // Repeating the same pause state or the quit adds nothing, so each is reported once. Destroy
    // leaves no line here because it merely marks the object.
    player.SetApplicationPause(true);
    player.SetApplicationPause(true);
    player.ApplicationQuit();
    player.ApplicationQuit();
    Destroy(o);
    EXPECT_EQ(TheLog(), (Lines{"r.Pause(true)", "r.Quit"}));
    TheLog().clear();
    player.Step(0.02);  // pending: no more frame callbacks, then gone at the end of the frame
    EXPECT_EQ(TheLog(), (Lines{"r.OnDisable", "r.OnDestroy"}));
}

// Only overridden callbacks are dispatched: a type is in the lists it needs.
TEST_F(LifecycleTest, TypesKnowWhichCallbacksTheyOverride) {
    struct OnlyUpdate : Behaviour {
        void Update() override {}
    };
    // Inherited overrides count too: the expected mask includes Update from the base although this
    // type itself overrides just OnDestroy.
    struct Derived : OnlyUpdate {
        void OnDestroy() override {}
    };
    struct Plain : Component {};
    const struct {
        const ComponentType& type;
        std::uint32_t expected;
    } cases[] = {
        {ComponentRegistry::TypeOf<OnlyUpdate>(), static_cast<std::uint32_t>(ComponentCallback::Update)},
        {ComponentRegistry::TypeOf<Derived>(), ComponentCallback::Update | ComponentCallback::OnDestroy},
        {ComponentRegistry::TypeOf<Plain>(), 0u},
        {ComponentRegistry::TypeOf<Transform>(), 0u},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type.GetCallbacks(), c.expected) << c.type.GetNativeName();
}

TEST_F(LifecycleTest, UpdateRunsInGlobalCreationOrderNotObjectOrder) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    // The labels give the creation order across two objects. Going object by object would run 1,
    // 3, 2 instead.
    a->AddComponent<Recorder>("1");
    b->AddComponent<Recorder>("2");
    a->AddComponent<Recorder>("3");
    // Puts B ahead of A among the roots, so an order taken from the hierarchy would begin with 2.
    b->GetTransform()->SetSiblingIndex(0);
    TheLog().clear();
    player.Step(0.0);
    // Each kind of callback finishes for every component before the next kind begins.
    EXPECT_EQ(scenetest::Only(TheLog(), ""),
              (Lines{"1.OnStart", "2.OnStart", "3.OnStart", "1.Update", "2.Update", "3.Update", "1.LateUpdate",
                     "2.LateUpdate", "3.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    SceneObject* o = SceneObject::Create("A");
    auto* r = o->AddComponent<Recorder>("r");
    bool added = false;
    // The recorder writes its line before running the action, so "r.Update" precedes the lines of
    // the new component. The flag limits the action to one creation, since Update comes again in
    // the second frame.
    r->action = [&added](Recorder& self, const std::string& what) {
        if (what != "Update" || added) return;
        added = true;
        self.GetSceneObject()->AddComponent<Recorder>("late");
    };
    TheLog().clear();
    player.Step(0.0);
    // OnCreate and OnEnable run inside AddComponent, but the new component gets no OnStart, Update
    // or LateUpdate in this frame.
    EXPECT_EQ(TheLog(), (Lines{"r.OnStart", "r.Update", "late.OnCreate", "late.OnEnable", "r.LateUpdate"}));
    TheLog().clear();
    player.Step(0.0);
    // In the next frame the pending OnStart runs before the first Update, even that of the older
    // component.
    EXPECT_EQ(TheLog(), (Lines{"late.OnStart", "r.Update", "late.Update", "r.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndDestroyNowIsSafeInsideDispatch) {
    SceneObject* o = SceneObject::Create("A");
    auto* killer = o->AddComponent<Recorder>("k");
    auto* victim = o->AddComponent<Recorder>("v");
    auto* self = o->AddComponent<Recorder>("s");
    Ref<Recorder> victimRef = victim, selfRef = self;
    // Gets OnStart out of the way, so the next frame shows just the effects of the two ways to
    // destroy.
    player.Step(0.0);
    TheLog().clear();

    // Captures a raw pointer that is dead once the coming frame ends, so this action must not see
    // a second Update.
    killer->action = [victim](Recorder&, const std::string& what) {
        if (what == "Update") Destroy(victim);
    };
    self->action = [&](Recorder& me, const std::string& what) {
        if (what != "Update") return;
        DestroyNow(&me);
        // Still inside its own callback: the memory is alive until the dispatch ends.
        TheLog().push_back(me.label + ".after DestroyNow, ref " + (selfRef ? "live" : "none"));
    };
    player.Step(0.0);
    // The victim is marked during the Update of the killer, loses its own Update and LateUpdate in
    // the same frame, and gets OnDisable and OnDestroy at the end. The third recorder goes through
    // both inside DestroyNow, and references to it read none before its callback has returned.
    EXPECT_EQ(TheLog(), (Lines{"k.Update", "s.Update", "s.OnDisable", "s.OnDestroy", "s.after DestroyNow, ref none",
                               "k.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(selfRef);
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, RefsReadNoneOnceTheObjectIsGone) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C");
    child->GetTransform()->SetParent(parent->GetTransform());
    Ref<SceneObject> parentRef = parent, childRef = child;
    Ref<Transform> childTransform = child->GetTransform();
    Ref<Recorder> comp = child->AddComponent<Recorder>("c");

    // Marks the whole subtree, so the child is pending although it was not named. References still
    // resolve during this time, while searches and component lookups already act as if the objects
    // were gone.
    Destroy(parent);
    EXPECT_TRUE(childRef) << "pending until the end of the frame";
    EXPECT_TRUE(childRef->IsPendingDestroy());
    EXPECT_EQ(SceneObject::Find("P"), nullptr) << "finds skip pending objects";
    EXPECT_EQ(child->GetComponent<Recorder>(), nullptr) << "lookups skip pending components";
    // Finishing the frame carries out the destruction, after which references to objects,
    // transforms and components alike read none.
    player.Step(0.0);
    for (bool live : {static_cast<bool>(parentRef), static_cast<bool>(childRef), static_cast<bool>(childTransform),
                      static_cast<bool>(comp)})
        EXPECT_FALSE(live);
    EXPECT_EQ(player.GetObjectCount(), 0u);
    EXPECT_EQ(player.GetComponentCount(), 0u);
    // A transform cannot be destroyed apart from its object.
    EXPECT_THROW(DestroyNow(SceneObject::Create("T")->GetTransform()), std::logic_error);

    SceneObject* o = SceneObject::Create("R");
    Ref<Recorder> removed = o->AddComponent<Recorder>("removed");
    TheLog().clear();
    // Runs OnDisable and OnDestroy within the call and returns true. The second attempt finds no
    // such component and returns false instead of throwing.
    EXPECT_TRUE(o->RemoveComponent<Recorder>());
    EXPECT_FALSE(removed) << "removal is immediate";
    EXPECT_EQ(TheLog(), (Lines{"removed.OnDisable", "removed.OnDestroy"}));
    EXPECT_FALSE(o->RemoveComponent<Recorder>());
    // The transform is refused here as well, and so is the transform of another object.
    EXPECT_THROW(o->RemoveComponent(o->GetTransform()), std::invalid_argument);
    EXPECT_THROW(o->RemoveComponent(SceneObject::Create("X")->GetTransform()), std::invalid_argument);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeInOrder) {
    SceneObject* p = SceneObject::Create("P");
    SceneObject* c = SceneObject::Create("C");
    c->GetTransform()->SetParent(p->GetTransform());
    p->AddComponent<Recorder>("p");
    c->AddComponent<Recorder>("c");
    SceneObject* off = SceneObject::Create("Off");
    off->SetActive(false);
    TheLog().clear();

    // The parent is disabled before the child. The child keeps its own active flag and is inactive
    // just through its parent, so it can come back once moved elsewhere.
    p->SetActive(false);
    EXPECT_FALSE(c->IsActiveInHierarchy());
    EXPECT_TRUE(c->IsActiveSelf());
    c->GetTransform()->SetParent(off->GetTransform());  // inactive to inactive: nothing
    c->GetTransform()->SetParent(nullptr);              // active again
    EXPECT_EQ(TheLog(), (Lines{"p.OnDisable", "c.OnDisable", "c.OnEnable"}));
    TheLog().clear();
    player.Step(0.0);
    EXPECT_EQ(TheLog(), (Lines{"c.OnStart", "c.Update", "c.LateUpdate"})) << "p waits until active";
}

TEST_F(LifecycleTest, CreationBatchHoldsCallbacksUntilTheTreeIsBuilt) {
    {
        // While this object lives, new components get no callbacks. The end of the block destroys
        // it and releases them.
        CreationBatch batch;
        SceneObject* a = SceneObject::Create("A");
        SceneObject* b = SceneObject::Create("B");
        b->GetTransform()->SetParent(a->GetTransform());
        a->AddComponent<Recorder>("a");
        b->AddComponent<Recorder>("b");
        b->SetActive(false);
        b->AddComponent<Recorder>("b2");
        EXPECT_TRUE(TheLog().empty());
    }
    // OnCreate runs for every component in creation order before the first OnEnable. It also
    // reaches the components of the inactive B, whereas OnEnable goes to A alone.
    EXPECT_EQ(TheLog(), (Lines{"a.OnCreate", "b.OnCreate", "b2.OnCreate", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
    SceneObject* o = SceneObject::Create("A");
    // Created ahead of the good recorder, so its exception comes first and would cut off the later
    // Update if it were not caught for each callback.
    o->AddComponent<Recorder>("bad")->action = [](Recorder&, const std::string& what) {
        if (what == "Update") throw std::runtime_error("update broke");
    };
    o->AddComponent<Recorder>("good");
    player.AddHook(Phase::Render, [] { throw std::runtime_error("hook broke"); });
    TheLog().clear();
    player.Step(0.0);
    EXPECT_EQ(scenetest::Only(TheLog(), "good."), (Lines{"good.OnStart", "good.Update", "good.LateUpdate"}));
    // Each exception is caught, logged once with its text, and does not leave Step.
    EXPECT_EQ(log.Count(LogType::Exception, "update broke"), 1u);
    EXPECT_EQ(log.Count(LogType::Exception, "hook broke"), 1u);
}

TEST_F(LifecycleTest, FramePhasesRunInOrder) {
    SceneObject* o = SceneObject::Create("R");
    auto* r = o->AddComponent<Recorder>("r");
    // Matches the later steps of 0.25 s, so each of them contains exactly one fixed step.
    player.SetFixedDeltaTime(0.25f);
    player.Step(0.0);
    TheLog().clear();

    // Hooks are registered in the reverse of the order they should run in, so the result cannot
    // come from registration order.
    for (auto [phase, name] : {std::pair{Phase::EndOfFrame, "EndOfFrame"}, {Phase::Render, "Render"},
                               {Phase::Late, "Late"}, {Phase::Animation, "Animation"}, {Phase::Routines, "Routines"},
                               {Phase::Input, "Input"}, {Phase::FixedStep, "FixedStep"}}) {
        player.AddHook(phase, [name = std::string(name)] { TheLog().push_back("hook." + name); });
    }
    // Within a phase, lower orders first, then registration order.
    player.AddHook(Phase::Animation, [] { TheLog().push_back("hook.Animation(early)"); }, -1);
    player.PostMessage("R", "Ping", "x");
    r->CallLater("Tick", 0.0f);
    // The lambda is a temporary that dies at the end of this statement while the coroutine resumes
    // in a later frame. It works without captures; captured values would be gone by then.
    r->StartRoutine([]() -> Routine {
        co_await NextFrame{};
        TheLog().push_back("routine");
    }());
    Destroy(o);  // pending from here: the frame's callbacks skip it, OnDestroy lands at the end
    auto* s = SceneObject::Create("S")->AddComponent<Recorder>("s");
    player.Step(0.25);
    // The message, the timed call and the routine of the pending object leave no trace in this
    // list. The new recorder has no FixedUpdate, since it starts after the fixed step.
    EXPECT_EQ(TheLog(), (Lines{"s.OnCreate", "s.OnEnable", "hook.FixedStep", "hook.Input", "s.OnStart", "s.Update", "hook.Routines",
                               "hook.Animation(early)", "hook.Animation", "s.LateUpdate", "hook.Late", "hook.Render",
                               "hook.EndOfFrame", "r.OnDisable", "r.OnDestroy"}));
    TheLog().clear();
    (void)s;

    // The same frame with a live recorder: message, routine and timed call in their phases.
    auto* q = SceneObject::Create("Q")->AddComponent<Recorder>("q");
    player.Step(0.0);
    TheLog().clear();
    player.PostMessage("Q", "Ping", "m");
    q->CallLater("Tick", 0.0f);
    q->StartRoutine([]() -> Routine {
        co_await NextFrame{};
        TheLog().push_back("routine");
    }());
    player.Step(0.25);
    // Hooks run after the component callbacks of the fixed step and the late phase, and Input
    // hooks after message delivery. Routine hooks are the other way round: they come before the
    // resumed routine and the due timed call.
    EXPECT_EQ(scenetest::Only(TheLog(), ""),
              (Lines{"s.FixedUpdate", "q.FixedUpdate", "hook.FixedStep", "q.Ping(m)", "hook.Input", "s.Update",
                     "q.Update", "hook.Routines", "routine", "q.Tick", "hook.Animation(early)", "hook.Animation",
                     "s.LateUpdate", "q.LateUpdate", "hook.Late", "hook.Render", "hook.EndOfFrame"}));
}

TEST_F(LifecycleTest, HooksCanBeAddedAndRemovedFromInsideHooks) {
    int later = 0;
    int token = 0;
    // Captured by reference because the token is assigned after AddHook returns, yet the hook
    // needs it when it runs. It removes itself while running; if it stayed, the second frame would
    // add another counter and the total would be 3 instead of 2.
    token = player.AddHook(Phase::Late, [&] {
        player.AddHook(Phase::Late, [&] { ++later; });
        player.RemoveHook(token);
    });
    player.Step(0.0);
    EXPECT_EQ(later, 0) << "a hook added while hooks run waits for the next run";
    player.Step(0.0);
    player.Step(0.0);
    EXPECT_EQ(later, 2);
    EXPECT_THROW(player.AddHook(Phase::Late, {}), std::invalid_argument);
}

TEST_F(LifecycleTest, MisuseThrows) {
    // The fixture already holds a player, and a second one may not exist beside it.
    EXPECT_THROW({ Player second; }, std::logic_error);
    EXPECT_THROW(player.Step(-1.0), std::invalid_argument);
    // The nested Step is checked inside the hook, since an exception leaving a hook would be
    // logged rather than reach the test.
    player.AddHook(Phase::Input, [&] { EXPECT_THROW(player.Step(0.0), std::logic_error); });
    player.Step(0.0);
    SceneObject* o = SceneObject::Create("A");
    EXPECT_THROW(o->SetLayer(32), std::out_of_range);
    EXPECT_THROW(o->AddComponent("no.Such"), std::invalid_argument);
    // A pending object takes no new components, even though it still exists until the end of the
    // frame.
    Destroy(o);
    EXPECT_THROW(o->AddComponent<Recorder>("late"), std::logic_error);
}

}  // namespace
