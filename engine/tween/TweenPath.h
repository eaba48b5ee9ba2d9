#pragma once
// The geometry of a path tween: waypoints joined by straight lines or a Catmull-Rom spline, measured so that a
// percentage of the path is a percentage of its length (constant speed).

#include <vector>

#include "engine/base/Vector3.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenPath {
public:
    TweenPath() = default;
    // points[0] is the start. resolution: samples per spline segment for the length table (at least 1).
    // std::invalid_argument for fewer than two points.
    TweenPath(std::vector<Vector3> points, PathType type, bool closed, int resolution);

    bool IsValid() const { return m_points.size() >= 2; }
    float Length() const { return m_lengths.empty() ? 0.0f : m_lengths.back(); }
    // The point at a percentage of the length (clamped to 0..1).
    Vector3 PointAt(float percentage) const;
    // Points along the path for drawing: each segment divided into subdivisions parts (linear paths: corners only).
    std::vector<Vector3> DrawPoints(int subdivisionsPerSegment) const;
    // Waypoints, the start included as index 0.
    const std::vector<Vector3>& Waypoints() const { return m_points; }
    // Percentage of the length at which a waypoint lies (the closing return to the start counts as 1).
    float WaypointPercentage(int index) const;
    // The last waypoint passed at a percentage; a closed path back at its start gives the waypoint count.
    int WaypointIndexAt(float percentage) const;

private:
    int SegmentCount() const;
    Vector3 Control(int index) const;
    Vector3 SegmentPoint(int segment, float u) const;

    std::vector<Vector3> m_points;
    PathType m_type = PathType::Linear;
    bool m_closed = false;
    int m_resolution = 1;
    std::vector<float> m_lengths;         // cumulative length at every sample; samples per segment = resolution
    std::vector<float> m_waypointLength;  // cumulative length at every segment start, and the total
};

}  // namespace engine
