/*
 * Gives each UI test a known screen and registered types, and afterwards resets the click flag and
 * pending tween calls, which would otherwise reach into the next test. A derived fixture that
 * overrides SetUp calls this one first and then builds its tree with Node. Tests either pass
 * events from At straight to handlers or let Steps run frames.
 */
#pragma once
// A player with the player's component types registered, a 1920 x 1080 screen and helpers for UI trees and
// pointer events.
#include <gtest/gtest.h>

#include <string>

#include "client/components/ui/UIClickListener.h"
#include "client/core/tween/TweenCalls.h"
#include "client/launch/ClientSetup.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventHandlers.h"

namespace uicomponents {

class UiComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        qirn::RegisterPlayerTypes();
        engine::Screen::SetResolution(1920, 1080);
        engine::Screen::ResetSafeArea();
    }
    void TearDown() override {
        qirn::UIClickListener::canClick = true;
        velko::TweenCalls::Clear();
    }

    static engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::CreateUI(name);
        if (parent) o->GetTransform()->SetParent(parent->GetTransform(), false);
        return o;
    }
    static engine::PointerEventData At(float x, float y) {
        engine::PointerEventData e;
        e.position = {x, y};
        return e;
    }
    // Frames of dt seconds.
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) m_player.Step(dt);
    }

    // Declared before the player, so it is destroyed after it and still captures what the player
    // logs while shutting down.
    engine::LogCapture m_log;
    engine::Player m_player;
};

}  // namespace uicomponents
