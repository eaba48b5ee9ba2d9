/*
 * Keeps a timed list of world positions and turns it into a camera-facing strip. While the trail
 * is enabled, a frame hook calls Record, which drops expired points and appends the present
 * position; BakeForCamera only reads the list and leaves the geometry to LineRenderer.
 */
#include "engine/particles/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/LineRenderer.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
float Finite(float value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("TrailRenderer.") + what + " must be finite");
    return value;
}
}  // namespace

void TrailRenderer::SetTime(float seconds) {
    // The check comes before the assignment, so a rejected value leaves the old time in place.
    if (!(Finite(seconds, "time") >= 0.0f)) throw std::invalid_argument("TrailRenderer.time cannot be negative");
    m_time = seconds;
}

void TrailRenderer::SetStartWidth(float width) { m_startWidth = Finite(width, "startWidth"); }
void TrailRenderer::SetEndWidth(float width) { m_endWidth = Finite(width, "endWidth"); }

void TrailRenderer::Record() {
    const float now = Time::GetTime();
    std::erase_if(m_points, [&](const Point& p) { return now - p.time > m_time; });
    if (m_time <= 0.0f) return;
    const Vector3 at = GetTransform()->GetPosition();
    // Distance is measured from the last recorded point, not the last frame, so slow movement adds
    // up: at 0.04 a frame and a minimum of 0.1, every third frame adds a point.
    if (m_points.empty() || Vector3::Distance(m_points.back().position, at) >= std::max(minVertexDistance, 0.0f))
        m_points.push_back({at, now});
}

Matrix4x4 TrailRenderer::BakeForCamera(Mesh& out, const Camera& camera) const {
    const float now = Time::GetTime();
    std::vector<Vector3> strip{GetTransform()->GetPosition()};
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) {
        // Points are stored oldest first, so the first expired one ends this backward walk. Age is
        // tested again because time may have been shortened since the last Record.
        if (now - it->time > m_time) break;
        // Coinciding points would give the strip no direction there.
        if (Vector3::Distance(strip.back(), it->position) > 1e-5f) strip.push_back(it->position);
    }
    LineRenderer::BuildStrip(strip, {m_startWidth, m_endWidth, startColor, endColor}, camera, Matrix4x4::identity, out);
    return Matrix4x4::identity;
}

void TrailRenderer::OnEnable() {
    // Without this, the strip would join points from before the trail was disabled to the object's
    // new position.
    Clear();
    if (m_hook != 0) return;
    const Ref<TrailRenderer> self(this);
    m_hook = Player::Current().AddHook(
        Phase::Render,
        [self] {
            if (TrailRenderer* t = self.Get()) t->Record();
        },
        HookOrder::Trails);
}

void TrailRenderer::OnDisable() {
    if (m_hook == 0) return;
    if (Player* p = Player::TryCurrent()) p->RemoveHook(m_hook);
    m_hook = 0;
}

}  // namespace engine
