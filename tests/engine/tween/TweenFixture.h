/*
 * Supplies a player to step by hand and a float that counts and keeps its writes; tweens live in
 * global state, so it is cleared around each test.
 */
#pragma once
// A player whose frames advance the tweens, and a float that records its writes.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

struct Value {
    float v = 0.0f;
    int writes = 0;
    std::vector<float> history;

    engine::FloatTweener To(float end, float duration) {
        // Both functions hold this object's address, so a Value must not move or be destroyed
        // while its tween can still run.
        return engine::Tweens::To([this] { return v; },
                                  [this](float x) {
                                      v = x;
                                      ++writes;
                                      history.push_back(x);
                                  },
                                  end, duration);
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Clearing here as well protects the test from tweens left behind by code that does not use
    // this fixture.
    TweenTest() { engine::Tweens::Clear(); }
    ~TweenTest() override { engine::Tweens::Clear(); }

    void Frames(int count, double dt) {
        for (int i = 0; i < count; ++i) player.Step(dt);
    }

    engine::LogCapture capture;
    engine::Player player;
};

}  // namespace tweentest
