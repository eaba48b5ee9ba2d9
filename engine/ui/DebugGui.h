#pragma once
// The immediate-mode debug GUI: developer components lay out buttons and labels from a drawer that runs once per
// frame, in Phase::Render at HookOrder::DebugGui (after the cameras), and draws over the screen with the default
// font. Nothing is retained between passes but which control a pointer went down on.
//
//   int token = engine::DebugGui::AddDrawer(*this, [this] {
//       using engine::DebugGui;
//       DebugGui::BeginVertical();
//       DebugGui::Space(100);
//       if (DebugGui::Button("Load", {DebugGui::Width(150), DebugGui::Height(60)})) StartLoad();
//       DebugGui::EndVertical();
//       DebugGui::Label({100, 5, 125, 40}, "FPS:30", style);
//   });
//
// Coordinates are screen pixels with the origin at the top-left, y down (pointer input, bottom-left, is turned
// over). Layout is one pass: each group stacks its elements with no margins, a vertical group top to bottom, a
// horizontal group left to right; a group is as large as its content and is itself one element of its parent. The
// top level of a drawer (and of an area) stacks vertically from the area's corner.
// A button returns true in the pass of the frame in which a pointer that went down on it comes up on it (down and up
// in one frame count too), once per click. Drawers run in the order they were added, only while their component is
// active and enabled; a drawer that throws is logged and its open groups are closed. Every pass is recorded
// (LastPass) so tests can see what was laid out and pressed. Main thread only.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace engine {

class Component;

struct GuiStyle {
    int fontSize = 14;
    Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color background{0.0f, 0.0f, 0.0f, 0.0f};  // transparent: no box
};

// The look of the controls; a drawer may change it (the change holds for later drawers and passes).
struct GuiSkin {
    GuiStyle button{14, {0.9f, 0.9f, 0.9f, 1.0f}, {0.25f, 0.25f, 0.25f, 0.85f}};
    GuiStyle label{14, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
};

struct GuiLayoutOption {
    enum class Kind { Width, Height, MinWidth, MaxWidth, MinHeight, MaxHeight };
    Kind kind;
    float value;
};

// One laid-out element of a pass.
struct GuiRecord {
    enum class Kind { BeginArea, EndArea, BeginVertical, EndVertical, BeginHorizontal, EndHorizontal, Space, Button, Label };
    Kind kind;
    std::string text;     // button and label text
    Rect rect;            // screen pixels, top-left origin; a group's End carries the group's whole rectangle
    bool pressed = false; // a button that returned true
    int fontSize = 0;
    Color textColor;
};

class DebugGui {
public:
    using Drawer = std::function<void()>;

    // Adds a drawer that runs in every GUI pass while the owner is active and enabled, until removed or the owner
    // is destroyed. Throws std::logic_error without a player.
    static int AddDrawer(Component& owner, Drawer drawer);
    static void RemoveDrawer(int token);

    // The skin of the current player (defaults until a drawer changes it).
    static GuiSkin& Skin();

    // Layout options.
    static GuiLayoutOption Width(float w) { return {GuiLayoutOption::Kind::Width, w}; }
    static GuiLayoutOption Height(float h) { return {GuiLayoutOption::Kind::Height, h}; }
    static GuiLayoutOption MinWidth(float w) { return {GuiLayoutOption::Kind::MinWidth, w}; }
    static GuiLayoutOption MaxWidth(float w) { return {GuiLayoutOption::Kind::MaxWidth, w}; }
    static GuiLayoutOption MinHeight(float h) { return {GuiLayoutOption::Kind::MinHeight, h}; }
    static GuiLayoutOption MaxHeight(float h) { return {GuiLayoutOption::Kind::MaxHeight, h}; }

    // Inside a drawer only (elsewhere std::logic_error). An End without its Begin logs an error and does nothing.
    static void BeginArea(const Rect& screenRect);
    static void EndArea();
    static void BeginVertical();
    static void EndVertical();
    static void BeginHorizontal();
    static void EndHorizontal();
    static void Space(float pixels);
    static bool Button(std::string_view text, std::initializer_list<GuiLayoutOption> options = {});
    static void Label(std::string_view text, std::initializer_list<GuiLayoutOption> options = {});
    // A label at a fixed rectangle, outside the layout.
    static void Label(const Rect& rect, std::string_view text, const GuiStyle& style);

    // The width and height of a text at a font size with the default font (an estimate without it).
    static float TextWidth(std::string_view text, int fontSize);

    // What the last pass of the current player laid out, in call order; its frame (-1 before the first).
    static const std::vector<GuiRecord>& LastPass();
    static std::int64_t LastPassFrame();
};

}  // namespace engine
