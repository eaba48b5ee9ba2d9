/*
 * Covers the two ways to call a method by its name: messages posted to an object name, and delayed
 * or repeating calls scheduled on a component. Neither runs at the point of the request; both wait
 * for the player to step through the matching phase. Recorders turn each delivery into a line such
 * as "r.Ping(5)", so the tests can compare targets, arguments and order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Transform.h"
#include "tests/engine/scene/Recorder.h"

using namespace engine;
using scenetest::Lines;
using scenetest::Recorder;
using scenetest::TheLog;

namespace {

// The recorder log is shared between tests and must be emptied for each one. The log capture
// exists to count the warning about a message without a receiver.
class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenetest::RegisterRecorder();
        TheLog().clear();
    }
    LogCapture log;
    Player player;
};

TEST_F(MessageTest, MessagesFromAnotherThreadArriveInOrder) {
    SceneObject::Create("Receiver")->AddComponent<Recorder>("r");
    constexpr int kCount = 200;
    // Holds the sender back until the main thread is about to step frames, so that posting and
    // delivery can overlap.
    std::atomic<bool> go{false};
    std::thread sender([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kCount; ++i) player.PostMessage("Receiver", "Ping", std::to_string(i));
    });
    go = true;
    // Frames run while the sender posts; each frame takes what was queued before its message phase.
    std::size_t received = 0;
    // The frame limit turns a lost message into a failed comparison instead of an endless loop.
    for (int frame = 0; received < kCount && frame < 1'000'000; ++frame) {
        player.Step(0.0);
        received = scenetest::Only(TheLog(), "r.Ping").size();
    }
    sender.join();
    // Runs after the join, when nothing more can be posted, so leftovers are delivered and a
    // duplicate would show up in the comparison.
    player.Step(0.0);
    Lines expected;
    for (int i = 0; i < kCount; ++i) expected.push_back("r.Ping(" + std::to_string(i) + ")");
    EXPECT_EQ(scenetest::Only(TheLog(), "r.Ping"), expected);
}

TEST_F(MessageTest, TheTargetIsTheFirstActiveRootOfThatNameElseAnyActiveObject) {
    // Comes first under this name but is inactive, so the message has to pass over it to the next
    // root.
    SceneObject* off = SceneObject::Create("Target");
    off->AddComponent<Recorder>("inactive root");
    off->SetActive(false);
    SceneObject::Create("Target")->AddComponent<Recorder>("root");
    SceneObject* boot = SceneObject::Create("Boot");
    // No root has this name, so the search falls back to the nested object. Both of its recorders
    // receive the message, and a component without a matching method does not stop them.
    SceneObject* nested = SceneObject::Create("SDKHelper");
    nested->GetTransform()->SetParent(boot->GetTransform());
    nested->AddComponent<Recorder>("nested");
    nested->AddComponent<Recorder>("nested2");
    struct Deaf : Behaviour {};
    nested->AddComponent<Deaf>();
    player.Step(0.0);
    TheLog().clear();

    player.PostMessage("Target", "Ping", "a");
    player.PostMessage("SDKHelper", "Ping", "b");
    player.PostMessage("SDKHelper", "Unknown", "c");
    player.PostMessage("Nobody", "Ping", "d");
    EXPECT_TRUE(scenetest::Only(TheLog(), "").empty()) << "queued until the message phase";
    player.Step(0.0);
    Lines pings;
    // The frame also logs callbacks such as Update, so just the delivered messages are kept.
    for (const auto& l : TheLog())
        if (l.find(".Ping") != std::string::npos) pings.push_back(l);
    EXPECT_EQ(pings, (Lines{"root.Ping(a)", "nested.Ping(b)", "nested2.Ping(b)"}));
    EXPECT_EQ(log.Count(LogType::Warning, "Nobody"), 1u);
}

TEST_F(MessageTest, AMessagePostedDuringDeliveryWaitsForTheNextFrame) {
    auto* r = SceneObject::Create("R")->AddComponent<Recorder>("r");
    // Posts from inside the delivery of the first message. Delivering it in the same pass would
    // let a handler that answers itself keep the frame from ending.
    r->action = [this](Recorder&, const std::string& what) {
        if (what == "Ping(first)") player.PostMessage("R", "Ping", "second");
    };
    player.PostMessage("R", "Ping", "first");
    player.Step(0.0);
    EXPECT_EQ(scenetest::Only(TheLog(), "r.Ping"), (Lines{"r.Ping(first)"}));
    player.Step(0.0);
    EXPECT_EQ(scenetest::Only(TheLog(), "r.Ping"), (Lines{"r.Ping(first)", "r.Ping(second)"}));
}

// Delays count from the time of the call. A delay of 0.5 is reached in the second frame, index 1,
// and a start of 0.25 with a rate of 0.5 is due at 0.25, 0.75 and 1.25, which are frames 0, 2 and
// 4. A rate shorter than the frame fires once per frame and does not catch up on the calls in
// between.
TEST_F(MessageTest, CallLaterAndCallRepeatingFireWhenDue) {
    // Frames of 0.25 s: the routine phases see times 0.25, 0.5, 0.75, ...
    const struct {
        const char* name;
        float delay;
        float rate;  // 0: CallLater
        std::vector<int> firedInFrames;
    } cases[] = {
        {"later 0.5", 0.5f, 0.0f, {1}},
        {"later 0", 0.0f, 0.0f, {0}},
        {"repeating 0.25 every 0.5", 0.25f, 0.5f, {0, 2, 4}},
        {"repeating 0 every 0.1 (once per frame)", 0.0f, 0.1f, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        auto* r = SceneObject::Create("R")->AddComponent<Recorder>("r");
        std::vector<int> fired;
        int frame = 0;
        r->action = [&](Recorder&, const std::string& what) {
            if (what == "Tick") fired.push_back(frame);
        };
        if (c.rate > 0)
            r->CallRepeating("Tick", c.delay, c.rate);
        else
            r->CallLater("Tick", c.delay);
        EXPECT_TRUE(r->IsCallPending("Tick"));
        for (frame = 0; frame < 5; ++frame) player.Step(0.25);
        EXPECT_EQ(fired, c.firedInFrames) << c.name;
        // A single call is no longer pending once it has fired, while a repeating one stays
        // pending.
        EXPECT_EQ(r->IsCallPending(), c.rate > 0) << c.name;
        // Ends the repeating call and removes the recorder before the locals its action refers to
        // go out of scope.
        DestroyNow(r->GetSceneObject());
    }
}

TEST_F(MessageTest, TimedCallsAreCancelledExplicitlyOrWithTheirHost) {
    auto* r = SceneObject::Create("R")->AddComponent<Recorder>("r");
    r->CallRepeating("Tick", 0.0f, 0.25f);
    r->CallLater("Ping", 0.0f);
    // Cancelling by name leaves calls to other methods in place, so Ping still fires.
    r->CancelCalls("Tick");
    EXPECT_FALSE(r->IsCallPending("Tick"));
    EXPECT_TRUE(r->IsCallPending("Ping"));
    player.Step(0.25);
    EXPECT_EQ(scenetest::Only(TheLog(), "r.Tick").size(), 0u);
    EXPECT_EQ(scenetest::Only(TheLog(), "r.Ping").size(), 1u);

    r->CallRepeating("Tick", 0.0f, 0.25f);
    // The component is pending during the next frame, and its timed call must not fire even though
    // it would be due.
    Destroy(r);
    player.Step(0.25);
    EXPECT_EQ(scenetest::Only(TheLog(), "r.Tick").size(), 0u);

    auto* q = SceneObject::Create("Q")->AddComponent<Recorder>("q");
    // An unknown method name is refused when the call is scheduled, not when it falls due. A
    // repeat rate of zero is refused too.
    EXPECT_THROW(q->CallLater("NoSuchMethod", 1.0f), std::invalid_argument);
    EXPECT_THROW(q->CallRepeating("Tick", 0.0f, 0.0f), std::invalid_argument);
}

}  // namespace
