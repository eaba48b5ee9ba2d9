/*
 * Turns injected pointer actions into per-frame touch and mouse state. Inject checks an action and
 * queues it in the current player's InputState; the hook of g_input runs Update in the input
 * phase, which clears last frame's edges, applies the queue in order and builds the pointer list.
 * The queries only read that state and answer with defaults while none exists, so asking never
 * creates one.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/base/Format.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/PlayerLocal.h"

namespace engine {
namespace {

// An ended or cancelled touch is listed for the frame it ends in, then dropped.
bool HasEnded(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

// Keeps began apart from the phase: a finger pressed and lifted within one frame ends with phase
// Ended, yet its press must still be reported.
struct TouchRecord {
    Touch touch;
    bool began = false;  // this frame
};

// One player's input; made on the first injection with a player, dropped with that player.
struct InputState {
    // Filled by Inject and emptied by the next Update.
    std::vector<PointerAction> queue;
    std::vector<TouchRecord> touches;  // by finger id
    Vector2 mousePosition;
    Vector2 mouseDelta;
    bool mouseMoved = false;
    std::array<bool, 3> held{};
    // down and up are edges that live for one frame, while held lasts until the release.
    std::array<bool, 3> down{};
    std::array<bool, 3> up{};
    std::vector<PointerState> pointers;
    std::int64_t frame = -1;

    // The pointer aims into the vector and is invalid after an insertion or erasure.
    TouchRecord* Find(int finger) {
        auto it = std::find_if(touches.begin(), touches.end(), [&](const TouchRecord& t) {
            return t.touch.fingerId == finger;
        });
        return it == touches.end() ? nullptr : &*it;
    }

    void BeginFrame() {
        // Must come before the loop, which would turn ended touches back into Stationary ones.
        // held is left alone, since buttons stay down across frames.
        std::erase_if(touches, [](const TouchRecord& t) { return HasEnded(t.touch); });
        for (TouchRecord& t : touches) {
            t.touch.phase = TouchPhase::Stationary;
            t.touch.deltaPosition = {};
            t.began = false;
        }
        mouseDelta = {};
        mouseMoved = false;
        down = {};
        up = {};
    }

    // A press adds a record or replaces an ended one; everything else updates the record of a
    // finger already listed.
    void ApplyTouch(const PointerAction& a) {
        TouchRecord* t = Find(a.pointerId);
        if (a.kind == PointerAction::Kind::Down) {
            if (t && !HasEnded(t->touch)) {
                Debug::LogWarning(Format("input: finger {0} is already down; the press is taken as a move", a.pointerId));
            } else {
                TouchRecord r;
                r.touch.fingerId = a.pointerId;
                r.touch.position = r.touch.rawPosition = a.position;
                r.began = true;
                if (t) {
                    *t = r;  // the finger lifted earlier this frame presses again: same place in the order
                    return;
                }
                // Inserting before the first larger id keeps the list sorted: with fingers 0 and 3
                // listed, finger 2 goes between them.
                auto at = std::find_if(touches.begin(), touches.end(), [&](const TouchRecord& x) {
                    return x.touch.fingerId > a.pointerId;
                });
                touches.insert(at, r);
                return;
            }
        }
        if (!t) {
            Debug::LogWarning(Format("input: finger {0} is not down; the action is ignored", a.pointerId));
            return;
        }
        // Adds up over the frame: x going from 10 to 15 to 12 leaves a delta of 2. Must run before
        // the position is overwritten.
        t->touch.deltaPosition = t->touch.deltaPosition + (a.position - t->touch.position);
        t->touch.position = a.position;
        switch (a.kind) {
            case PointerAction::Kind::Down:
            case PointerAction::Kind::Move:
                // Only a Stationary touch becomes Moved, so a press or an end from this frame
                // keeps its phase.
                if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
                break;
            case PointerAction::Kind::Up: t->touch.phase = TouchPhase::Ended; break;
            case PointerAction::Kind::Cancel: t->touch.phase = TouchPhase::Canceled; break;
        }
    }

    void ApplyMouse(const PointerAction& a) {
        // Maps ids -1, -2, -3 to 0, 1, 2. Inject rejects lower ids, which keeps the index within
        // the arrays.
        const auto button = static_cast<std::size_t>(-1 - a.pointerId);
        // The buttons share one position, so a press at a new place also moves the mouse.
        if (a.position != mousePosition) {
            mouseDelta = mouseDelta + (a.position - mousePosition);
            mousePosition = a.position;
            mouseMoved = true;
        }
        switch (a.kind) {
            case PointerAction::Kind::Move: break;
            case PointerAction::Kind::Down:
                // A repeated press gives no second edge. Press and release in one frame leave both
                // down and up set with held false.
                if (!held[button]) {
                    held[button] = true;
                    down[button] = true;
                }
                break;
            case PointerAction::Kind::Up:
            // For the mouse a cancel is a plain release.
            case PointerAction::Kind::Cancel:
                if (held[button]) {
                    held[button] = false;
                    up[button] = true;
                }
                break;
        }
    }

    void CollectPointers() {
        pointers.clear();
        for (const TouchRecord& t : touches) {
            const bool ended = HasEnded(t.touch);
            pointers.push_back({t.touch.fingerId, t.touch.position, t.touch.deltaPosition, t.began, ended, !ended,
                                t.touch.phase == TouchPhase::Canceled});
        }
        bool leftListed = false;
        for (std::size_t b = 0; b < held.size(); ++b) {
            // A button released this frame is no longer held but must still be listed once.
            if (!held[b] && !down[b] && !up[b]) continue;
            pointers.push_back({-1 - static_cast<int>(b), mousePosition, mouseDelta, down[b], up[b], held[b], false});
            leftListed = leftListed || b == 0;
        }
        // Movement is reported under the left button's id, even if another button is listed;
        // skipped when the left one already carries it.
        if (mouseMoved && !leftListed) pointers.push_back({Input::MouseLeft, mousePosition, mouseDelta, false, false, false, false});
    }

    void Update() {
        BeginFrame();
        // Takes the actions out first, so that one injected during the loop waits for the next
        // frame and cannot disturb the iteration.
        const std::vector<PointerAction> actions = std::move(queue);
        queue.clear();
        for (const PointerAction& a : actions) {
            if (a.pointerId >= 0) {
                ApplyTouch(a);
            } else {
                ApplyMouse(a);
            }
        }
        CollectPointers();
        // Stamped last, so readers can tell which frame the list belongs to.
        frame = Player::Current().GetFrameCount();
    }
};

PlayerLocal<InputState> g_input(Phase::Input, HookOrder::InputState, [](InputState& s) { s.Update(); });

// Gives Pointers something lasting to refer to while there is no state.
const std::vector<PointerState> kNoPointers;

}  // namespace

void Input::Inject(const PointerAction& action) {
    // Both checks come before the state is touched, so a rejected action leaves nothing queued.
    if (!action.position.IsFinite()) {
        throw std::invalid_argument(Format("input: position ({0}, {1}) is not finite", action.position.x,
                                           action.position.y));
    }
    if (action.pointerId < MouseMiddle) {
        throw std::invalid_argument(Format("input: no pointer has id {0}", action.pointerId));
    }
    g_input.Current().queue.push_back(action);
}

// Mouse position, mouseDelta and frame number are kept, and no state is created if there is none.
void Input::Reset() {
    if (InputState* s = g_input.Existing()) {
        s->queue.clear();
        s->touches.clear();
        s->held = s->down = s->up = {};
        s->mouseMoved = false;
        s->pointers.clear();
    }
}

// Includes touches that ended this frame, so a count of 1 does not prove that a finger is still
// down.
int Input::GetTouchCount() {
    const InputState* s = g_input.Existing();
    return s ? static_cast<int>(s->touches.size()) : 0;
}

Touch Input::GetTouch(int index) {
    const InputState* s = g_input.Existing();
    if (!s || index < 0 || index >= static_cast<int>(s->touches.size())) {
        throw std::out_of_range(Format("input: no touch at index {0} ({1} touches)", index, GetTouchCount()));
    }
    return s->touches[static_cast<std::size_t>(index)].touch;
}

bool Input::GetTouchSupported() { return true; }

Vector3 Input::GetMousePosition() {
    const InputState* s = g_input.Existing();
    return s ? Vector3(s->mousePosition.x, s->mousePosition.y, 0.0f) : Vector3();
}

namespace {
// The member pointer picks which of the three arrays to read. Without state, or for a button
// outside 0..2, the answer is false.
bool ButtonFlag(int button, std::array<bool, 3> InputState::*flags) {
    const InputState* s = g_input.Existing();
    return s && button >= 0 && button < 3 && (s->*flags)[static_cast<std::size_t>(button)];
}
}  // namespace

bool Input::GetMouseButton(int button) { return ButtonFlag(button, &InputState::held); }
bool Input::GetMouseButtonDown(int button) { return ButtonFlag(button, &InputState::down); }
bool Input::GetMouseButtonUp(int button) { return ButtonFlag(button, &InputState::up); }

// Returns a reference to the live list, which the next Update or Reset changes; copy it to keep it
// longer.
const std::vector<PointerState>& Input::Pointers() {
    const InputState* s = g_input.Existing();
    return s ? s->pointers : kNoPointers;
}

std::int64_t Input::PointersFrame() {
    const InputState* s = g_input.Existing();
    return s ? s->frame : -1;
}

}  // namespace engine
