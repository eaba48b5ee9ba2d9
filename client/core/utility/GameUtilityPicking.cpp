// GameUtility: a screen point onto the ground, the unit a tap landed on, and whether a tap landed on UI.

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "client/core/utility/GameUtility.h"
#include "engine/base/ScopeExit.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"

namespace velko {

// Turns screen points into world rays and finished taps into unit numbers. ScreenPos2TerrainPos
// casts a ray from the main camera, while TouchWujiangIndex uses the camera it is given, reads the
// number from the name of the object hit and discards it if CheckGuiRaycastObjects finds UI at the
// same point. Both tap functions ask FinishedTap, so they must run in the frame in which the tap
// ends. This list is the shared buffer for UI hits, filled and emptied again within one check.
std::vector<engine::RaycastResult> GameUtility::raycastResultList;

namespace {

constexpr float kUnlimited = std::numeric_limits<float>::max();  // 3.4028235e38
// Returned when the ray hits nothing, so callers have to compare with this point before using a
// position.
const engine::Vector3 kMiss{-1000.0f, -1000.0f, -1000.0f};

// A decimal int32 with blanks (tab to carriage return, space) around it and at most one sign; else none.
std::optional<int> ParseIndex(std::string_view name) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!name.empty() && blank(name.front())) name.remove_prefix(1);
    while (!name.empty() && blank(name.back())) name.remove_suffix(1);
    // The sign is taken off by hand because from_chars accepts a minus but no plus.
    bool negative = false;
    if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
        negative = name.front() == '-';
        name.remove_prefix(1);
    }
    // A digit must follow directly; otherwise from_chars would accept the second sign in "+-5".
    if (name.empty() || name.front() < '0' || name.front() > '9') return std::nullopt;
    // Wider than the result, so that "-2147483648" works: its magnitude does not fit an int.
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), magnitude);
    // Refuses text after the digits, as in "12a", and numbers too large even for 64 bits.
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

// Where a tap or click finished this frame, if one did: exactly one touch that ended or was cancelled; without
// touch input, the left mouse button released.
std::optional<engine::Vector2> FinishedTap() {
    using engine::Input;
    // Where touch is supported the mouse is not consulted, even if no finger is down.
    if (Input::GetTouchSupported()) {
        if (Input::GetTouchCount() != 1) return std::nullopt;
        const engine::Touch touch = Input::GetTouch(0);
        if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) return std::nullopt;
        return touch.position;
    }
    if (!Input::GetMouseButtonUp(0)) return std::nullopt;
    const engine::Vector3 mouse = Input::GetMousePosition();
    return engine::Vector2(mouse.x, mouse.y);
}

}  // namespace

engine::Vector3 GameUtility::ScreenPos2TerrainPos(engine::Vector2 screenPos, const std::string& terrainLayer) {
    const int layer = engine::LayerMask::NameToLayer(terrainLayer);
    // An unknown layer name gives an empty mask, so the ray can hit nothing and the result is
    // kMiss. Layer 3 gives 1 << 3 = 8.
    const int mask = layer < 0 ? 0 : static_cast<int>(1u << layer);
    const engine::Camera* camera = engine::Camera::GetMain();
    if (!camera) throw std::logic_error("ScreenPos2TerrainPos: there is no main camera");
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(screenPos.x, screenPos.y, 0.0f)), &hit,
                                 kUnlimited, mask))
        return hit.point;
    return kMiss;
}

int GameUtility::TouchWujiangIndex(int layer, engine::Camera* fortressMainCamera, engine::PointerEventData* eventData) {
    if (!eventData || !fortressMainCamera) return 0;
    const std::optional<engine::Vector2> point = FinishedTap();
    if (!point) return 0;
    // The & 31 keeps the shift within the width of the mask, since shifting by 32 or more is
    // undefined.
    const int mask = static_cast<int>(1u << (layer & 31));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(fortressMainCamera->ScreenPointToRay(engine::Vector3(point->x, point->y, 0.0f)),
                                  &hit, kUnlimited, mask))
        return 0;
    const engine::SceneObject* unit = hit.GetSceneObject();
    const std::optional<int> index = unit ? ParseIndex(unit->GetName()) : std::nullopt;
    if (!index) return 0;
    // The UI test runs last, after a numbered unit was hit. A result of 0 stands for no tap, no
    // unit, a name that is no number or UI in the way, so a unit named "0" cannot be told apart
    // from these.
    return CheckGuiRaycastObjects(eventData) ? 0 : *index;
}

bool GameUtility::CheckGuiRaycastObjects(engine::PointerEventData* eventData) {
    if (!eventData) return false;
    const engine::EventSystem* system = engine::EventSystem::GetCurrent();
    if (!system) return false;
    // Both positions of the caller's event are overwritten with the tap. Without a finished tap
    // the event keeps its own position, and the UI is tested there.
    if (const std::optional<engine::Vector2> point = FinishedTap()) eventData->pressPosition = eventData->position = *point;
    // The list is empty again however the ray cast ends.
    const engine::ScopeExit emptied([] { raycastResultList.clear(); });
    system->RaycastAll(*eventData, raycastResultList);
    // The result is computed before emptied clears the list, so the hits still count here.
    return !raycastResultList.empty();
}

const std::vector<engine::RaycastResult>& GameUtility::RaycastResultList() {
    // Returns a reference to the shared list, not a copy. CheckGuiRaycastObjects clears it before
    // returning, so its hits cannot be read here afterwards.
    return raycastResultList;
}

}  // namespace velko
