#pragma once
// Presses a debug GUI button the way a person would: finds it by its text in the last GUI pass and injects a
// press and release of the mouse at its centre (applied at the next frame's input phase).

#include <gtest/gtest.h>

#include <string_view>

#include "engine/input/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/DebugGui.h"

namespace devtoolstest {

inline const engine::GuiRecord* FindButton(std::string_view text) {
    for (const engine::GuiRecord& r : engine::DebugGui::LastPass())
        if (r.kind == engine::GuiRecord::Kind::Button && r.text == text) return &r;
    return nullptr;
}

// False (with a test failure) when the last pass had no such button.
inline bool Click(std::string_view text) {
    const engine::GuiRecord* button = FindButton(text);
    EXPECT_NE(button, nullptr) << "no button " << text;
    if (!button) return false;
    const engine::Vector2 centre = button->rect.center();
    const engine::Vector2 at{centre.x, static_cast<float>(engine::Screen::Height()) - centre.y};
    engine::Input::Inject({engine::PointerAction::Kind::Down, engine::Input::MouseLeft, at});
    engine::Input::Inject({engine::PointerAction::Kind::Up, engine::Input::MouseLeft, at});
    return true;
}

}  // namespace devtoolstest
