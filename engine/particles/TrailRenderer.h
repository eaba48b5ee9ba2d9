#pragma once
// A trail behind a moving object (a weapon's swing): the object's world positions of the last `time` seconds,
// drawn as a strip facing the camera from the object's present position (start width and colour) to the oldest
// point kept (end width and colour). A point is recorded once per frame, after everything has moved (Phase::Render
// at HookOrder::Trails, before the cameras), when the object is at least minVertexDistance from the last one.
// Points age by the scaled frame clock. Enabling a trail starts it afresh. Main thread only.
//
//   auto* trail = sword->AddComponent<engine::TrailRenderer>();
//   trail->SetTime(0.3f);
//   trail->SetStartWidth(0.2f);
//   trail->SetEndWidth(0.0f);

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/render/CameraGeometry.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer final : public Renderer, public CameraGeometry {
public:
    struct Point {
        Vector3 position;  // world space
        float time;        // Time::GetTime() when recorded
    };

    Color startColor = Color::white;
    Color endColor = Color::white;
    // World units; a negative value counts as 0.
    float minVertexDistance = 0.1f;

    // Seconds a point stays; finite and at least 0, else std::invalid_argument.
    float GetTime() const { return m_time; }
    void SetTime(float seconds);
    // Finite, else std::invalid_argument.
    float GetStartWidth() const { return m_startWidth; }
    void SetStartWidth(float width);
    float GetEndWidth() const { return m_endWidth; }
    void SetEndWidth(float width);

    // Drops every recorded point.
    void Clear() { m_points.clear(); }
    // The recorded points, oldest first.
    const std::vector<Point>& GetPoints() const { return m_points; }
    // Forgets points older than `time`, then records the object's position (what the frame hook does).
    void Record();

    // The strip in world space: the object's position, then the points kept, newest to oldest.
    Matrix4x4 BakeForCamera(Mesh& out, const Camera& camera) const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Point> m_points;
    float m_time = 5.0f;
    float m_startWidth = 1.0f;
    float m_endWidth = 1.0f;
    int m_hook = 0;
};

}  // namespace engine
