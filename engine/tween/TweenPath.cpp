/*
 * Measures a path once and then answers questions by distance. The constructor samples every
 * segment into a table of running lengths, with a second table holding the length at each segment
 * end. PointAt searches the first table to turn a share of the length back into a segment and its
 * parameter, and the waypoint queries use the second. Both tables must match the points, type and
 * resolution they were built from, so a changed path means a new object.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

TweenPath::TweenPath(std::vector<Vector3> points, PathType type, bool closed, int resolution)
    : m_points(std::move(points)), m_type(type), m_closed(closed) {
    // Control reads the second and the second last point to mirror the ends of an open path, so
    // two points are the least it can work with.
    if (m_points.size() < 2) throw std::invalid_argument("a path needs at least one waypoint besides its start");
    // A straight segment is measured exactly by one sample; a spline is measured by chords, so
    // more samples bring the table closer to the true length.
    m_resolution = type == PathType::Linear ? 1 : std::max(1, resolution);
    const int segments = SegmentCount();
    // One entry for the start and one per sample: 3 points, open, with resolution 10 give 2 * 10 +
    // 1 = 21.
    m_lengths.reserve(static_cast<std::size_t>(segments * m_resolution + 1));
    m_lengths.push_back(0.0f);
    m_waypointLength.push_back(0.0f);
    float total = 0.0f;
    for (int s = 0; s < segments; ++s) {
        Vector3 prev = SegmentPoint(s, 0.0f);
        for (int i = 1; i <= m_resolution; ++i) {
            const Vector3 p = SegmentPoint(s, static_cast<float>(i) / static_cast<float>(m_resolution));
            total += Vector3::Distance(prev, p);
            m_lengths.push_back(total);
            prev = p;
        }
        m_waypointLength.push_back(total);
    }
}

int TweenPath::SegmentCount() const {
    const int n = static_cast<int>(m_points.size());
    // Closing adds the segment from the last point to the first: 4 points make 4 segments instead
    // of 3.
    return m_closed ? n : n - 1;
}

// Waypoint by index, wrapping for closed paths and repeating the ends of open ones.
Vector3 TweenPath::Control(int index) const {
    const int n = static_cast<int>(m_points.size());
    // The remainder of a negative number is negative in C++, hence the second step: for n = 4,
    // index -1 gives -1, then 3.
    if (m_closed) return m_points[static_cast<std::size_t>(((index % n) + n) % n)];
    if (index < 0) {
        // Mirror the first segment so the spline leaves the start with its direction.
        return m_points[0] + (m_points[0] - m_points[1]);
    }
    // Mirrors the last segment in the same way. The furthest request is index n, from the last
    // segment n - 2 plus 2.
    if (index >= n)
        return m_points[static_cast<std::size_t>(n - 1)] +
               (m_points[static_cast<std::size_t>(n - 1)] - m_points[static_cast<std::size_t>(n - 2)]);
    return m_points[static_cast<std::size_t>(index)];
}

Vector3 TweenPath::SegmentPoint(int segment, float u) const {
    const Vector3 p1 = Control(segment);
    const Vector3 p2 = Control(segment + 1);
    if (m_type == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, u);
    const Vector3 p0 = Control(segment - 1);
    const Vector3 p3 = Control(segment + 2);
    const float u2 = u * u, u3 = u2 * u;
    // Catmull-Rom: u = 0 gives p1 and u = 1 gives p2, so the curve passes through the waypoints
    // and neighbouring segments meet.
    return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

Vector3 TweenPath::PointAt(float percentage) const {
    if (!IsValid()) return Vector3::zero;
    const float total = Length();
    if (total <= 0.0f) return m_points.front();
    const float d = std::clamp(percentage, 0.0f, 1.0f) * total;
    // First sample whose cumulative length reaches d.
    const auto it = std::lower_bound(m_lengths.begin(), m_lengths.end(), d);
    std::size_t i = static_cast<std::size_t>(it - m_lengths.begin());
    if (i == 0) return SegmentPoint(0, 0.0f);
    if (i >= m_lengths.size()) i = m_lengths.size() - 1;
    const float a = m_lengths[i - 1], b = m_lengths[i];
    // The search leaves a < d <= b, so samples of zero length are passed over and f is the share
    // of this sample already covered.
    const float f = b > a ? (d - a) / (b - a) : 1.0f;
    const std::size_t sample = i - 1;  // sample index within the whole path
    const int segment = static_cast<int>(sample / static_cast<std::size_t>(m_resolution));
    const int inSegment = static_cast<int>(sample % static_cast<std::size_t>(m_resolution));
    // With resolution 10, i = 14 and f = 0.5, sample 13 lies in segment 1 at place 3, so u = 3.5 /
    // 10 = 0.35.
    const float u = (static_cast<float>(inSegment) + f) / static_cast<float>(m_resolution);
    return SegmentPoint(segment, u);
}

std::vector<Vector3> TweenPath::DrawPoints(int subdivisionsPerSegment) const {
    std::vector<Vector3> out;
    if (!IsValid()) return out;
    const int sub = m_type == PathType::Linear ? 1 : std::max(1, subdivisionsPerSegment);
    const int segments = SegmentCount();
    out.reserve(static_cast<std::size_t>(segments * sub + 1));
    out.push_back(SegmentPoint(0, 0.0f));
    for (int s = 0; s < segments; ++s) {
        // Steps are even in u, not in length, so spline points may be spaced unevenly.
        for (int i = 1; i <= sub; ++i) out.push_back(SegmentPoint(s, static_cast<float>(i) / static_cast<float>(sub)));
    }
    return out;
}

float TweenPath::WaypointPercentage(int index) const {
    if (!IsValid() || index < 0 || index >= static_cast<int>(m_waypointLength.size())) return 0.0f;
    const float total = Length();
    return total > 0.0f ? m_waypointLength[static_cast<std::size_t>(index)] / total : 0.0f;
}

int TweenPath::WaypointIndexAt(float percentage) const {
    if (!IsValid()) return 0;
    const float d = std::clamp(percentage, 0.0f, 1.0f) * Length();
    // The last waypoint whose length is at most d; the end of an open path is its last waypoint.
    const auto it = std::upper_bound(m_waypointLength.begin(), m_waypointLength.end(), d);
    int index = static_cast<int>(it - m_waypointLength.begin()) - 1;
    const int last = static_cast<int>(m_points.size()) - 1;
    if (index > last) index = m_closed ? last + 1 : last;
    return std::max(index, 0);
}

}  // namespace engine
