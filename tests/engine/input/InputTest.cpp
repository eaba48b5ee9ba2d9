/*
 * Feeds pointer actions into the static Input class and checks the touches, mouse state and
 * pointer list that come out. Injected actions are queued and take effect in the next
 * Player::Step, so the tests inject, step, then read. Inject needs a live Player and throws
 * std::logic_error without one, which is why the tests build a Player first, apart from the one
 * that checks this refusal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/runtime/Player.h"

namespace {

using engine::Input;
using engine::PointerAction;
using engine::TouchPhase;
using Kind = PointerAction::Kind;

constexpr double kDt = 1.0 / 30.0;

TEST(Input, TouchLifecycleAcrossFrames) {
    engine::Player player;
    Input::Inject({Kind::Down, 0, {10, 20}});
    EXPECT_EQ(Input::GetTouchCount(), 0) << "actions wait for the next input phase";
    player.Step(kDt);
    ASSERT_EQ(Input::GetTouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{10, 20}));

    player.Step(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::Inject({Kind::Move, 0, {15, 20}});
    // The finger goes from (10, 20) to (15, 20) to (18, 24), so the frame's delta is (5, 0) + (3,
    // 4) = (8, 4), while rawPosition stays where the press began.
    Input::Inject({Kind::Move, 0, {18, 24}});
    player.Step(kDt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vector2{8, 4})) << "moves of one frame add up";
    EXPECT_EQ(Input::GetTouch(0).rawPosition, (engine::Vector2{10, 20}));

    Input::Inject({Kind::Up, 0, {18, 24}});
    player.Step(kDt);
    ASSERT_EQ(Input::GetTouchCount(), 1) << "an ended touch is listed in the frame it ends";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    player.Step(kDt);
    EXPECT_EQ(Input::GetTouchCount(), 0);
}

TEST(Input, TwoFingersAreOrderedAndTapInOneFrameIsPressAndRelease) {
    engine::Player player;
    // Fingers arrive as 3, 1, 5, so finding 1 at index 0 shows that touches are sorted by id and
    // not by arrival.
    Input::Inject({Kind::Down, 3, {1, 1}});
    Input::Inject({Kind::Down, 1, {2, 2}});
    Input::Inject({Kind::Down, 5, {3, 3}});
    Input::Inject({Kind::Up, 5, {3, 3}});
    player.Step(kDt);
    ASSERT_EQ(Input::GetTouchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    const auto& pointers = Input::Pointers();
    ASSERT_EQ(pointers.size(), 3u);
    // Down and Up in one frame set both edges while held is already false, so a quick tap is not
    // lost.
    EXPECT_TRUE(pointers[2].pressedThisFrame && pointers[2].releasedThisFrame && !pointers[2].held);
    // The frame count has already moved on when Step returns, hence the minus one.
    EXPECT_EQ(Input::PointersFrame(), player.GetFrameCount() - 1);
}

TEST(Input, MouseButtonsHaveOneFrameEdges) {
    engine::Player player;
    Input::Inject({Kind::Move, Input::MouseLeft, {40, 50}});
    player.Step(kDt);
    EXPECT_EQ(Input::GetMousePosition(), (engine::Vector3{40, 50, 0}));
    ASSERT_EQ(Input::Pointers().size(), 1u) << "a hover move is a pointer without a button";
    EXPECT_FALSE(Input::Pointers()[0].held);

    Input::Inject({Kind::Down, Input::MouseRight, {40, 50}});
    player.Step(kDt);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    player.Step(kDt);
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    Input::Inject({Kind::Up, Input::MouseRight, {41, 50}});
    player.Step(kDt);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST(Input, BadActionsAreRefusedOrIgnored) {
    // This has to run before the Player below exists.
    EXPECT_THROW(Input::Inject({Kind::Down, 0, {0, 0}}), std::logic_error) << "no player";
    EXPECT_EQ(Input::GetTouchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    engine::Player player;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(Input::Inject({Kind::Down, 0, {nan, 1}}), std::invalid_argument);
    EXPECT_THROW(Input::Inject({Kind::Move, -4, {1, 1}}), std::invalid_argument);
    // Unlike the bad values above, these two are accepted by Inject and then have no effect in the
    // step.
    Input::Inject({Kind::Move, 9, {1, 1}});  // a finger that is not down
    Input::Inject({Kind::Up, 9, {1, 1}});
    player.Step(kDt);
    EXPECT_EQ(Input::GetTouchCount(), 0);
}

}  // namespace
