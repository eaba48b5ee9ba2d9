/*
 * Checks how a Player turns the delta passed to Step into frame time, scaled time and fixed steps,
 * and what the static Time functions read from it. A component counts fixed steps and stores the
 * clock as seen inside them, for comparison with the values after the Step. The clocks can be
 * injected, so most results are exact numbers.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Counts fixed steps and records what the clock reads inside them.
struct FixedCounter : Behaviour {
    void FixedUpdate() override {
        ++steps;
        delta = Time::GetDeltaTime();
        time = Time::GetTime();
        // Kept in a field because the flag is false again once Step has returned.
        inFixed = Time::InFixedTimeStep();
    }
    int steps = 0;
    float delta = 0, time = 0;
    bool inFixed = false;
};

TEST(TimeTest, FixedStepsFollowTheScaledAccumulatorUpToTheLimit) {
    // With fixed steps of 0.125, a frame of 0.3125 runs 2 and leaves 0.0625; the next has 0.375
    // and runs 3. A frame of 1.0625 is worth 8.5 steps: 8 run and the half is kept, so another
    // 0.0625 completes a ninth. From 2.0 the 8 whole steps over the limit are dropped.
    const struct {
        const char* name;
        float timeScale;
        std::vector<double> deltas;
        std::vector<int> stepsPerFrame;
    } cases[] = {
        {"remainders carry over", 1.0f, {0.3125, 0.3125, 0.3125, 0.3125}, {2, 3, 2, 3}},
        {"scaled time", 0.5f, {0.5, 0.5, 0.5}, {2, 2, 2}},
        {"time scale 0 stops them", 0.0f, {1.0, 1.0}, {0, 0}},
        {"at most 8, the rest dropped", 1.0f, {2.0, 0.0, 0.0625}, {8, 0, 0}},
        {"fraction kept after a capped frame", 1.0f, {1.0625, 0.0625}, {8, 1}},
    };
    for (const auto& c : cases) {
        // A new Player for each row, so no remainder carries over from the row before.
        Player player;
        player.SetFixedDeltaTime(0.125f);
        player.SetTimeScale(c.timeScale);
        auto* counter = SceneObject::Create("F")->AddComponent<FixedCounter>();
        player.Step(0.0);  // starts the component
        std::vector<int> steps;
        for (double dt : c.deltas) {
            const int before = counter->steps;
            player.Step(dt);
            steps.push_back(counter->steps - before);
        }
        EXPECT_EQ(steps, c.stepsPerFrame) << c.name;
    }
}

TEST(TimeTest, ClocksAndScale) {
    double real = 100.0;
    // The first clock reads the local variable by reference, so changing real moves real time
    // without a Step.
    Player player(Player::Clocks{[&] { return real; }, [] { return DateTime{2024, 5, 1, 13, 4, 5, 123}; },
                                 [] { return std::int64_t{59'900}; }});
    EXPECT_EQ(player.GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(player.GetMaxFixedStepsPerFrame(), 8);
    auto* counter = SceneObject::Create("F")->AddComponent<FixedCounter>();
    player.Step(0.0);
    player.SetTimeScale(2.0f);
    // Realtime since startup is 100.5 - 100.0 = 0.5, whatever delta is passed to Step.
    real = 100.5;
    player.Step(0.25);
    EXPECT_EQ(Time::GetDeltaTime(), 0.5f);
    EXPECT_EQ(Time::GetUnscaledDeltaTime(), 0.25f);
    EXPECT_EQ(Time::GetTime(), 0.5f);
    EXPECT_EQ(Time::GetUnscaledTime(), 0.25f);
    EXPECT_EQ(Time::GetFrameCount(), 2);
    EXPECT_DOUBLE_EQ(Time::GetRealtimeSinceStartupAsDouble(), 0.5);
    EXPECT_FALSE(Time::InFixedTimeStep());
    EXPECT_TRUE(counter->inFixed);
    EXPECT_EQ(counter->delta, 0.02f) << "inside a fixed step the delta is the fixed delta";
    EXPECT_NEAR(counter->time, Time::GetFixedTime(), 1e-6);
    EXPECT_EQ(Time::Now().ToString(), "2024-05-01 13:04:05.123");
    // From 59900 milliseconds; rounding would give 60.
    EXPECT_EQ(Time::UnixTimeSeconds(), 59) << "whole seconds, truncated";

    EXPECT_THROW(Time::SetTimeScale(-1.0f), std::invalid_argument);
    EXPECT_THROW(Time::SetFixedDeltaTime(0.0f), std::invalid_argument);
    EXPECT_THROW(player.SetMaxFixedStepsPerFrame(0), std::invalid_argument);
}

// Must run with no Player alive, which holds because the tests above keep theirs as locals.
TEST(TimeTest, WithoutAPlayerFrameTimeIsMisuseButTheDateStillReads) {
    EXPECT_THROW(Time::GetDeltaTime(), std::logic_error);
    EXPECT_GT(Time::UnixTimeSeconds(), 1'600'000'000);
    EXPECT_GE(Time::Now().year, 2020);
}

}  // namespace
