#pragma once
// A player with the UI types registered and a 1920 x 1080 screen, plus helpers to build UI trees.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Debug.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UITypes.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUITypes();
        engine::Screen::SetResolution(1920, 1080);
        engine::Screen::ResetSafeArea();
    }

    // A UI node, under `parent` when given.
    static engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::CreateUI(name);
        if (parent) o->GetTransform()->SetParent(parent->GetTransform(), false);
        return o;
    }
    static engine::RectTransform* Rect(engine::SceneObject* o) { return o->GetRectTransform(); }

    engine::LogCapture m_log;
    engine::Player m_player;
};

}  // namespace uitest
