/*
 * Turns each frame's pointer states into enter, exit, down, up, click, drag and drop calls on
 * scene objects. A per-player state lists the enabled event systems and raycasters; its input hook
 * picks the current system and passes it the frame's pointers. For each pointer, Process finds the
 * topmost hit and then runs press, hover, drag and release in that order on a record kept per
 * pointer id. Handlers are free to destroy objects, reshape the tree or disable the system midway,
 * so objects are held through Ref handles and the record through a shared pointer.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/render/Camera.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/PlayerLocal.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace {

// A second press on the same target within this many seconds counts as the next click of a run.
constexpr float kMultiClickSeconds = 0.3f;

// The event systems and raycasters of one player; its hook has the current system dispatch the frame's pointers.
struct EventState {
    // The raycaster pointer is not owned. It may be used only while the component handle beside it
    // still resolves.
    struct Entry {
        Ref<Component> component;
        const Raycaster* raycaster;
    };
    std::vector<Ref<EventSystem>> systems;  // enabled ones, in enable order
    std::vector<Entry> raycasters;          // enabled ones, in enable order
};

PlayerLocal<EventState> g_events(Phase::Input, HookOrder::UIEvents, [](EventState&) {
    EventSystem* current = EventSystem::GetCurrent();
    // Pointers left from an earlier frame are not dispatched, so a press or release is not
    // delivered twice.
    if (current && Input::PointersFrame() == Player::Current().GetFrameCount()) current->Process(Input::Pointers());
});

// The objects from `start` up to the root, as handles (handlers may reshape the tree while the chain is walked).
std::vector<Ref<SceneObject>> ChainOf(SceneObject* start) {
    // Starts with the object itself and ends with the root; a null start gives an empty chain.
    std::vector<Ref<SceneObject>> chain;
    for (Transform* t = start ? start->GetTransform() : nullptr; t; t = t->GetParent()) chain.emplace_back(t->GetSceneObject());
    return chain;
}

}  // namespace

// The system enabled first wins. One that is listed but not active is passed over, and the next
// takes its place.
EventSystem* EventSystem::GetCurrent() {
    EventState* s = g_events.Existing();
    if (!s) return nullptr;
    for (const Ref<EventSystem>& e : s->systems) {
        if (EventSystem* es = e.Get(); es && es->IsActiveAndEnabled()) return es;
    }
    return nullptr;
}

// Enabling appends, so a system that is disabled and enabled again goes behind the others.
void EventSystem::OnEnable() {
    g_events.Current().systems.emplace_back(this);
}

void EventSystem::OnDisable() {
    if (EventState* s = g_events.Existing()) std::erase(s->systems, Ref<EventSystem>(this));
    // A system enabled again starts with no pointer state (no drag or hover carried over).
    m_pointers.clear();
}

void EventSystem::AddRaycaster(Component& component, const Raycaster& raycaster) {
    g_events.Current().raycasters.push_back({Ref<Component>(&component), &raycaster});
}

void EventSystem::RemoveRaycaster(const Component& component) {
    if (EventState* s = g_events.Existing()) {
        // Matches by the component's address and removes every entry registered for it.
        std::erase_if(s->raycasters, [&](const EventState::Entry& e) {
            return e.component.Identity() == static_cast<const void*>(&component);
        });
    }
}

namespace {

// A hit with what ranks it against the hits of other raycasters.
struct Ranked {
    // Set only for overlay hits; without it the camera depth decides.
    std::optional<int> overlay;
    float cameraDepth = 0.0f;
    bool graphic = false;
    RaycastResult result;
};

// Calls visit on each raycaster whose component is active and enabled, in enable order.
template <class Visit>
void ForEachLiveRaycaster(const EventState& s, Visit&& visit) {
    // Walks the list itself, not a copy, so visit must not add or remove raycasters.
    for (const EventState::Entry& entry : s.raycasters) {
        const Component* c = entry.component.Get();
        if (c && c->IsActiveAndEnabled()) visit(*entry.raycaster);
    }
}

// A raycaster without an event camera ranks as camera depth 0.
Ranked RankOf(const Raycaster& raycaster, RaycastResult hit) {
    const Camera* camera = raycaster.GetEventCamera();
    return {raycaster.OverlayOrder(), camera ? camera->depth : 0.0f, raycaster.IsGraphic(), std::move(hit)};
}

// Whether a is drawn over b. Each raycaster's own order agrees with this, so its first hit is its best one.
bool Over(const Ranked& a, const Ranked& b) {
    // An overlay hit beats any other: overlay order 0 wins over a camera of depth 100. Two overlay
    // hits compare by overlay order, the higher first. Two others compare by camera depth, and
    // then a graphic beats a non-graphic.
    if (a.overlay.has_value() != b.overlay.has_value()) return a.overlay.has_value();
    if (a.overlay && *a.overlay != *b.overlay) return *a.overlay > *b.overlay;
    if (!a.overlay) {
        if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
        if (a.graphic != b.graphic) return a.graphic;
    }
    // Remaining ties go to the higher sorting order, then the higher depth, then the shorter
    // distance. Full equality must return false, because std::stable_sort needs a strict ordering.
    const RaycastResult& l = a.result;
    const RaycastResult& r = b.result;
    if (l.sortingOrder != r.sortingOrder) return l.sortingOrder > r.sortingOrder;
    if (l.depth != r.depth) return l.depth > r.depth;
    return l.distance < r.distance;
}

}  // namespace

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    // Cleared before the checks, so a position that is not finite yields an empty list and not the
    // caller's old hits.
    results.clear();
    EventState* s = g_events.Existing();
    if (!s || !eventData.position.IsFinite()) return;
    std::vector<Ranked> ranked;
    std::vector<RaycastResult> hits;
    ForEachLiveRaycaster(*s, [&](const Raycaster& raycaster) {
        hits.clear();
        raycaster.Raycast(eventData.position, hits);
        for (RaycastResult& h : hits) ranked.push_back(RankOf(raycaster, std::move(h)));
    });
    // Stable: equal hits keep the raycasters' enable order and each raycaster's own order.
    std::stable_sort(ranked.begin(), ranked.end(), Over);
    results.reserve(ranked.size());
    for (Ranked& r : ranked) results.push_back(std::move(r.result));
}

// Finds the first result of RaycastAll without collecting and sorting every hit, asking each
// raycaster only for its best one.
Ref<SceneObject> EventSystem::TopmostHit(Vector2 position) const {
    EventState* s = g_events.Existing();
    if (!s || !position.IsFinite()) return {};
    std::optional<Ranked> best;
    RaycastResult hit;
    ForEachLiveRaycaster(*s, [&](const Raycaster& raycaster) {
        if (!raycaster.RaycastTopmost(position, hit)) return;
        Ranked candidate = RankOf(raycaster, std::move(hit));
        // Replaced only by a hit that is strictly over it, so on a tie the raycaster enabled first
        // keeps the win, as in the stable sort of RaycastAll.
        if (!best || Over(candidate, *best)) best = std::move(candidate);
    });
    return best ? best->result.gameObject : Ref<SceneObject>();
}

// Among the mouse's records only the left button's follows hovering, so the ids of the right and
// middle buttons give false here.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* e = GetPointerEventData(pointerId);
    return e && e->pointerEnter;
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    const auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second->data;
}

std::shared_ptr<EventSystem::PointerRecord> EventSystem::RecordOf(int pointerId, bool& created) {
    // The map's operator[] inserts an empty pointer for an unknown id, which is how a new record
    // is recognised.
    auto& slot = m_pointers[pointerId];
    created = !slot;
    if (created) {
        slot = std::make_shared<PointerRecord>();
        slot->data.pointerId = pointerId;
    }
    return slot;
}

void EventSystem::Process(std::span<const PointerState> pointers) {
    if (!IsActiveAndEnabled()) return;
    const Ref<EventSystem> self(this);
    // Copied up front, so Drag does not need to read the member after a handler has destroyed this
    // system.
    const int threshold = pixelDragThreshold;
    for (const PointerState& p : pointers) {
        // Handlers may disable or destroy this system; what is left of the frame is then dropped.
        if (!self || !IsActiveAndEnabled()) return;
        if (!p.position.IsFinite() || p.pointerId < Input::MouseMiddle) continue;
        bool created = false;
        // The record is held here: a handler may clear the system's records.
        const std::shared_ptr<PointerRecord> record = RecordOf(p.pointerId, created);
        PointerEventData& e = record->data;
        const bool touch = p.pointerId >= 0;
        // A new record has no earlier position, so its first delta is zero and not a jump from the
        // origin.
        e.delta = created ? Vector2::zero : p.position - e.position;
        e.position = p.position;
        // Maps the ids -1, -2 and -3 to 0, 1 and 2, that is Left, Right and Middle.
        e.button = touch ? PointerEventData::InputButton::Left
                         : static_cast<PointerEventData::InputButton>(-1 - p.pointerId);
        e.pointerCurrentRaycast = TopmostHit(e.position);

        if (p.pressedThisFrame) {
            // Remembers that this system saw the press. If it was enabled while a button was
            // already down, the later movement and release bring no drag, up or click.
            record->pressed = true;
            Press(e, touch);
        }
        if (p.pointerId == Input::MouseLeft) EnterExit(e, e.pointerCurrentRaycast.Get());
        // The release frame is included, so its last movement reaches the drag handler before
        // Release ends the drag. In the press frame nothing is dragged, as Press has set delta to
        // zero.
        if (record->pressed && (p.held || p.releasedThisFrame)) Drag(e, threshold);
        if (p.releasedThisFrame && record->pressed) {
            record->pressed = false;
            Release(e, *record, touch, p.canceled);
        }
        // A finger's record ends with its touch, while mouse records stay and keep the last click
        // for counting runs. The check on self comes first because m_pointers is gone once a
        // handler destroys the system.
        if (touch && !p.held && self) m_pointers.erase(p.pointerId);
    }
}

void EventSystem::Press(PointerEventData& e, bool touch) {
    e.eligibleForClick = true;
    e.delta = Vector2::zero;
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // A finger does not hover before it touches, so its enter calls come here, ahead of the down
    // call.
    if (touch) EnterExit(e, e.pointerCurrentRaycast.Get());

    Ref<SceneObject> pressed(
        ExecuteEvents::ExecuteHierarchy(e.pointerCurrentRaycast.Get(), e, &IPointerDownHandler::OnPointerDown));
    // When nothing takes the down event, the click target becomes the pressed object, so a
    // component with only a click handler can still be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.Get());
    e.pointerPress = pressed;
    e.rawPointerPress = e.pointerCurrentRaycast;
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(e.pointerCurrentRaycast.Get());
    if (e.pointerDrag)
        ExecuteEvents::Execute(e.pointerDrag.Get(), e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag(PointerEventData& e, int threshold) {
    if (!e.pointerDrag || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        const float limit = static_cast<float>(threshold);
        // Measured from the press point and compared squared. With a threshold of 10, an offset of
        // (6, 7) gives 85 and waits, while (6, 8) gives 100 and starts the drag.
        if (e.useDragThreshold && (e.position - e.pressPosition).sqrMagnitude() < limit * limit) return;
        e.dragging = true;
        // Once a drag begins, the release no longer counts as a click.
        e.eligibleForClick = false;
        ExecuteEvents::Execute(e.pointerDrag.Get(), e, &IBeginDragHandler::OnBeginDrag);
    }
    ExecuteEvents::Execute(e.pointerDrag.Get(), e, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerEventData& e, PointerRecord& record, bool touch, bool canceled) {
    // The pressed object gets its up call wherever the pointer is now, and also when the pointer
    // was canceled.
    ExecuteEvents::Execute(e.pointerPress.Get(), e, &IPointerUpHandler::OnPointerUp);
    const Ref<SceneObject> clickTarget(
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast.Get()));
    // The click target under the release must be the object stored at the press. If a child took
    // the down event and only its parent takes clicks, the two differ and there is no click.
    if (!canceled && e.eligibleForClick && clickTarget && e.pointerPress == clickTarget) {
        const float now = Time::GetUnscaledTime();
        // Each click is measured against the one before it: clicks on one target at 1.0, 1.2 and
        // 1.4 seconds count 1, 2 and 3, and another at 2.0 starts again at 1.
        const bool again = record.lastClick == clickTarget && now - e.clickTime < kMultiClickSeconds;
        e.clickCount = again ? e.clickCount + 1 : 1;
        e.clickTime = now;
        record.lastClick = clickTarget;
        ExecuteEvents::Execute(clickTarget.Get(), e, &IPointerClickHandler::OnPointerClick);
    } else if (!canceled && e.dragging) {
        // Drop goes to what lies under the pointer and comes before the end of the drag. A
        // canceled pointer brings no drop, but the dragged object still gets its end call below.
        ExecuteEvents::ExecuteHierarchy(e.pointerCurrentRaycast.Get(), e, &IDropHandler::OnDrop);
    }
    if (e.dragging && e.pointerDrag) ExecuteEvents::Execute(e.pointerDrag.Get(), e, &IEndDragHandler::OnEndDrag);
    // Reset only after the calls above, so those handlers can still read the press and drag
    // objects.
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    if (touch) EnterExit(e, nullptr);
}

void EventSystem::EnterExit(PointerEventData& e, SceneObject* newEnter) {
    const Ref<SceneObject> target(newEnter);
    if (!target || !e.pointerEnter) {
        // Moved into a local list first, so the walk does not depend on e.hovered, which handlers
        // can reach through the event. This path also serves when the entered object has been
        // destroyed: whatever is left in the list gets its exit.
        const std::vector<Ref<SceneObject>> left = std::move(e.hovered);
        e.hovered.clear();
        for (const Ref<SceneObject>& o : left) ExecuteEvents::Execute(o.Get(), e, &IPointerExitHandler::OnPointerExit);
        e.pointerEnter = nullptr;
        if (!target) return;
    }
    if (e.pointerEnter == target) return;

    // Both chains are taken before any handler runs, so the set of objects to leave and enter does
    // not shift with the tree.
    const std::vector<Ref<SceneObject>> entering = ChainOf(target.Get());
    Ref<SceneObject> common;
    const std::vector<Ref<SceneObject>> leaving = ChainOf(e.pointerEnter.Get());
    for (const Ref<SceneObject>& o : leaving) {
        // The first match going up is the nearest shared ancestor. Moving between two children of
        // one parent exits the first child and enters the second, and the parent hears nothing.
        // Moving from a child to its parent only exits the child.
        if (std::find(entering.begin(), entering.end(), o) != entering.end()) {
            common = o;
            break;
        }
    }
    for (const Ref<SceneObject>& o : leaving) {
        if (o == common) break;
        std::erase(e.hovered, o);
        ExecuteEvents::Execute(o.Get(), e, &IPointerExitHandler::OnPointerExit);
    }
    // Set after the exit calls and before the enter calls, so exit handlers still see the old
    // object and enter handlers the new one.
    e.pointerEnter = target;
    for (const Ref<SceneObject>& o : entering) {
        if (o == common) break;
        if (!o) continue;
        e.hovered.push_back(o);
        ExecuteEvents::Execute(o.Get(), e, &IPointerEnterHandler::OnPointerEnter);
    }
}

}  // namespace engine
