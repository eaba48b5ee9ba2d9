#pragma once
// Pointer input of the headless player: touches and the mouse, fed by injection (tests, the player's --input file).
// Nothing reads a real device here.
//
//   engine::Input::Inject({engine::PointerAction::Kind::Down, 0, {100, 200}});   // finger 0 down, next frame
//   player.Step(dt);                                  // Phase::Input (HookOrder::InputState) applies it
//   engine::Input::GetTouchCount();                   // 1, phase Began
//   engine::Input::GetMouseButtonDown(0);             // pointer -1 is the mouse's left button, -2 right, -3 middle
//
// Actions injected before a frame are applied at that frame's input phase, in injection order; the state they make
// holds for the whole frame (Down/Up edges last exactly one frame; an ended touch is listed in the frame it ends and
// gone in the next). Positions are screen pixels, origin bottom-left. Without a player, injection throws
// std::logic_error; the queries answer "nothing pressed". Main thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

struct PointerAction {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Move;
    // 0 and above: a finger; -1, -2, -3: the mouse's left, right and middle button (a Move of any of them moves
    // the mouse, pressed or not).
    int pointerId = -1;
    Vector2 position;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    Vector2 rawPosition;    // where the touch began
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// A pointer the UI event system follows this frame: every touch, and the mouse when it moved or a button changed.
struct PointerState {
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool held = false;  // down after this frame's actions
    bool canceled = false;  // a touch released by a cancel (no click, no drop)
};

class Input {
public:
    static constexpr int MouseLeft = -1;
    static constexpr int MouseRight = -2;
    static constexpr int MouseMiddle = -3;

    // Queues an action for the next input phase. Throws std::invalid_argument for a non-finite position or a
    // pointer id below -3, std::logic_error without a player.
    static void Inject(const PointerAction& action);
    // Drops queued actions and every touch and button (a scene change keeps them; tests call this).
    static void Reset();

    static int GetTouchCount();
    // Throws std::out_of_range for an index outside 0..GetTouchCount()-1.
    static Touch GetTouch(int index);
    static bool GetTouchSupported();  // true: the headless player is a touch device for the scripts

    static Vector3 GetMousePosition();  // z is 0
    // button 0 left, 1 right, 2 middle; other buttons are never pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // The pointers of this frame, touches first (by finger id), then the mouse buttons that are held or changed,
    // then the mouse without a button when it moved (pointer id -1, held false).
    static const std::vector<PointerState>& Pointers();
    // The frame count of the input phase that made Pointers(); -1 before the first.
    static std::int64_t PointersFrame();
};

}  // namespace engine
