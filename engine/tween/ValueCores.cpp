/*
 * Works out what text, Euler rotation, quaternion, point list and path tweens show at a given
 * progress. CaptureStart reads the getter and resolves the two ends into private members; where a
 * kind has its own From, that does the same with the ends swapped and writes the starting value at
 * once. ApplyValue then works from those resolved members, so changing endValue or the waypoints
 * after the capture has no effect on the steps. Reset puts the fields back to their defaults for
 * the next use of the core.
 */
#include "engine/tween/ValueCores.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/base/Utf.h"
#include "engine/runtime/Random.h"

namespace engine::detail {

// Text.

namespace {

// Splits a text into visible characters; with rich text, tags ("<b>", "</color>") are not characters.
// cuts[i] is the byte length of the text that shows i visible characters (tags before character i+1 included).
void Scan(const std::string& text, bool richText, std::vector<std::string>* chars, std::vector<std::size_t>* cuts) {
    // The list begins with the entry for no visible characters, so it holds one entry more than
    // there are characters and back() below is valid. With rich text, "<b>Hi</b>" gives 3, 4, 9:
    // the opening tag goes into the first entry, the closing tag into the last.
    if (cuts) {
        cuts->clear();
        cuts->push_back(0);
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (richText && text[pos] == '<') {
            const std::size_t close = text.find('>', pos);
            // A '<' with no '>' after it falls through and counts as an ordinary character.
            if (close != std::string::npos) {
                pos = close + 1;
                if (cuts) cuts->back() = pos;
                continue;
            }
        }
        const std::size_t begin = pos;
        NextCodePoint(text, pos);
        // Moves on by at least one byte, or the loop would not end on bytes the decoder does not
        // step over.
        if (pos <= begin) pos = begin + 1;
        if (chars) chars->push_back(text.substr(begin, pos - begin));
        if (cuts) cuts->push_back(pos);
    }
}

// The default also serves Custom, which draws from letters and digits when scrambleChars is empty.
const char* ScrambleSet(ScrambleMode mode) {
    switch (mode) {
        case ScrambleMode::Uppercase:
            return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        case ScrambleMode::Lowercase:
            return "abcdefghijklmnopqrstuvwxyz";
        case ScrambleMode::Numerals:
            return "0123456789";
        default:
            return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    }
}

}  // namespace

// The end text stays one string with cut positions because it is shown as a growing prefix. The
// start text is split into characters because its tail is shown, and its rich-text tags are
// dropped on the way.
void StringCore::Prepare(const std::string& start, const std::string& end) {
    m_end = end;
    Scan(m_end, richTextEnabled, nullptr, &m_endCuts);
    // Cannot wrap below zero: even for an empty text Scan leaves the first entry.
    m_endVisible = m_endCuts.size() - 1;
    m_startChars.clear();
    Scan(start, richTextEnabled, &m_startChars, nullptr);
}

void StringCore::CaptureStart() {
    const std::string start = getter();
    // A relative end is the start text with endValue appended. From "ab" with "cd" the end is
    // "abcd", so the first half of the tween still shows "ab".
    Prepare(start, relative ? start + endValue : endValue);
}

// Swaps the ends: the getter's text becomes the goal, and endValue, or the current text plus
// endValue, the start.
void StringCore::From(bool isRelative) {
    if (startupDone || started) throw std::logic_error("From must be set before the tween starts");
    const std::string current = getter();
    Prepare(isRelative ? current + endValue : endValue, current);
    relative = false;
    // For a speed-based tween the duration holds characters per second until here: 20 characters
    // at 10 become 2 seconds. This has to follow Prepare, which fills the counts Distance reads.
    if (speedBased && !parent) duration = duration > 0.0f ? Distance() / duration : 0.0f;
    startupDone = true;
    ApplyValue(0.0f, 0, GotoMode::Silent);
}

// Progress is clamped, so an easing that overshoots cannot ask for more characters than there are.
void StringCore::ApplyValue(float progress, int, GotoMode) {
    // The text grows or shrinks from the start's length to the end's: the first `reached` characters are the end
    // text's, the start text shows on after them.
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const std::size_t total = std::max(m_endVisible, m_startChars.size());
    const std::size_t reached = std::min(total, static_cast<std::size_t>(std::lround(p * static_cast<float>(total))));
    const std::size_t shown = std::min(reached, m_endVisible);
    std::string out = m_end.substr(0, shown == m_endVisible ? m_end.size() : m_endCuts[shown]);
    // Scrambled text has the end's number of visible characters from the first step: "Hello" with
    // two characters reached is "He" and three random ones, drawn anew at each step. The start
    // text is not shown.
    if (scrambleMode != ScrambleMode::None) {
        std::vector<std::string> pool;
        // Splitting into code points keeps a multi-byte custom character whole. The built-in sets
        // are plain ASCII and can be indexed by byte.
        if (scrambleMode == ScrambleMode::Custom) Scan(scrambleChars, false, &pool, nullptr);
        const char* set = ScrambleSet(scrambleMode);
        const int setSize = static_cast<int>(std::char_traits<char>::length(set));
        for (std::size_t i = shown; i < m_endVisible; ++i) {
            if (!pool.empty())
                out += pool[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())))];
            else
                out += set[Random::Range(0, setSize)];
        }
    } else {
        // Counts from reached, not shown, so the old tail keeps shrinking once the end text is
        // complete. "Hello" to "Hi" shows "Hillo" at 0.4, "Hio" at 0.8 and "Hi" at 1.
        for (std::size_t i = reached; i < m_startChars.size(); ++i) out += m_startChars[i];
    }
    setter(out);
}

void StringCore::Reset() {
    TweenerCore::Reset();
    getter = nullptr;
    setter = nullptr;
    endValue.clear();
    scrambleChars.clear();
    m_end.clear();
    m_endCuts.clear();
    m_endVisible = 0;
    m_startChars.clear();
}

// Euler rotations.

void RotationCore::Resolve(Vector3 startEuler, Vector3 endEuler, bool endIsOffset) {
    m_startEuler = startEuler;
    m_start = Quaternion::Euler(startEuler);
    // m_change is what a progress of 1 adds, in degrees. The two add modes take the angles as
    // given; the others need the difference from the start, unless the end is already an offset.
    switch (rotateMode) {
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            m_change = endEuler;
            break;
        case RotateMode::FastBeyond360:
            // Whole turns are kept: from 0 to 720 degrees turns twice.
            m_change = endIsOffset ? endEuler : endEuler - startEuler;
            break;
        case RotateMode::Fast: {
            Vector3 c = endIsOffset ? endEuler : endEuler - startEuler;
            // Each axis takes its own short way round: from 350 to 10 degrees the difference of
            // -340 becomes 20.
            if (useShortest360Route)
                c = {Mathf::DeltaAngle(0.0f, c.x), Mathf::DeltaAngle(0.0f, c.y), Mathf::DeltaAngle(0.0f, c.z)};
            m_change = c;
            break;
        }
    }
}

void RotationCore::CaptureStart() {
    const Quaternion q = getter();
    Resolve(q.eulerAngles(), endValue, relative);
    // Replaces the rotation Resolve rebuilt from angles with the one actually read, so the add
    // modes start from it without conversion error.
    m_start = q;
}

void RotationCore::From(bool isRelative) {
    if (startupDone || started) throw std::logic_error("From must be set before the tween starts");
    // In these modes endValue is a turn to apply, not an orientation to start at, so there are no
    // ends to swap.
    if (rotateMode == RotateMode::WorldAxisAdd || rotateMode == RotateMode::LocalAxisAdd) {
        throw std::logic_error("From is not available for added rotations");
    }
    const Vector3 current = getter().eulerAngles();
    // Both arguments are absolute by now, hence the false. With a current angle of 90 and a
    // relative 30, the tween starts at 120 and changes by -30.
    Resolve(isRelative ? current + endValue : endValue, current, false);
    relative = false;
    if (speedBased && !parent) duration = duration > 0.0f ? Distance() / duration : 0.0f;
    startupDone = true;
    ApplyValue(0.0f, 0, GotoMode::Silent);
}

void RotationCore::ApplyValue(float progress, int increments, GotoMode) {
    // Each increment adds one whole change: 90 degrees at progress 0.5 with 2 increments is 225.
    // Progress is not clamped, so an overshooting ease turns past the end.
    Vector3 angles = m_change * (progress + static_cast<float>(increments));
    Quaternion q;
    switch (rotateMode) {
        case RotateMode::WorldAxisAdd:
            // The side of the product picks the axes: on the left the turn is about the world's,
            // on the right about the object's own.
            q = Quaternion::Euler(angles) * m_start;
            break;
        case RotateMode::LocalAxisAdd:
            q = m_start * Quaternion::Euler(angles);
            break;
        default: {
            // Adding angles and converting afterwards, instead of blending quaternions, is what
            // lets turns over 180 degrees run in full.
            Vector3 e = m_startEuler + angles;
            if (snapping) e = {std::round(e.x), std::round(e.y), std::round(e.z)};
            q = Quaternion::Euler(e);
            break;
        }
    }
    setter(q);
}

void RotationCore::Reset() {
    TweenerCore::Reset();
    getter = nullptr;
    setter = nullptr;
    endValue = {};
    m_start = Quaternion::identity;
    m_startEuler = m_change = {};
}

// Quaternions.

void QuaternionCore::CaptureStart() {
    m_start = getter();
    // A relative end is multiplied on the right, so endValue is a turn in the start's own frame.
    // From uses the same order.
    m_end = relative ? m_start * endValue : endValue;
}

void QuaternionCore::From(bool isRelative) {
    if (startupDone || started) throw std::logic_error("From must be set before the tween starts");
    const Quaternion current = getter();
    m_start = isRelative ? current * endValue : endValue;
    m_end = current;
    relative = false;
    // Needs m_start and m_end set first, as Distance is the angle between them.
    if (speedBased && !parent) duration = duration > 0.0f ? Distance() / duration : 0.0f;
    startupDone = true;
    ApplyValue(0.0f, 0, GotoMode::Silent);
}

void QuaternionCore::ApplyValue(float progress, int, GotoMode) {
    setter(Quaternion::SlerpUnclamped(m_start, m_end, progress));
}

void QuaternionCore::Reset() {
    TweenerCore::Reset();
    getter = nullptr;
    setter = nullptr;
    endValue = m_start = m_end = Quaternion::identity;
}

// Point lists.

void Vector3ArrayCore::CaptureStart() {
    m_start = getter();
    m_points.clear();
    // Offsets count from the start, not from the point before: a start at x 1 with entries 2 and 3
    // gives points at 3 and 4.
    for (const Vector3& p : endValues) m_points.push_back(offsets || relative ? m_start + p : p);
    float total = 0.0f;
    for (float d : durations) total += d;
    m_ends.clear();
    float sum = 0.0f;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        sum += durations[i];
        // Durations 1, 1, 2 give arrivals at 0.25, 0.5 and 1. If they add up to zero, the points
        // are spaced evenly, which avoids dividing by zero.
        m_ends.push_back(total > 0.0f ? sum / total : static_cast<float>(i + 1) / static_cast<float>(durations.size()));
    }
    // Rounding in the sum could leave the last share beside 1, and the tween would then not end on
    // its last point.
    if (!m_ends.empty()) m_ends.back() = 1.0f;
}

float Vector3ArrayCore::Distance() const {
    float d = 0.0f;
    Vector3 prev = m_start;
    for (const Vector3& p : m_points) {
        d += Vector3::Distance(prev, p);
        prev = p;
    }
    return d;
}

void Vector3ArrayCore::ApplyValue(float progress, int, GotoMode) {
    if (m_points.empty()) return;
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // Finds the first point not yet passed. With arrivals 0.25, 0.5 and 1, progress 0.375 picks
    // index 1, and f is 0.5: halfway from the first point to the second.
    std::size_t i = static_cast<std::size_t>(std::lower_bound(m_ends.begin(), m_ends.end(), p) - m_ends.begin());
    if (i >= m_points.size()) i = m_points.size() - 1;
    const float segStart = i == 0 ? 0.0f : m_ends[i - 1];
    const float segLen = m_ends[i] - segStart;
    // A leg that takes no time counts as finished, so its point is reached at once.
    const float f = segLen > 0.0f ? (p - segStart) / segLen : 1.0f;
    const Vector3 from = i == 0 ? m_start : m_points[i - 1];
    Vector3 v = f >= 1.0f ? m_points[i] : Vector3::LerpUnclamped(from, m_points[i], f);
    if (axisConstraint != AxisConstraint::None) {
        // Read at each step, so the axes left out keep what other code has written to them
        // meanwhile.
        Vector3 current = getter();
        if (HasAxis(axisConstraint, AxisConstraint::X)) current.x = v.x;
        if (HasAxis(axisConstraint, AxisConstraint::Y)) current.y = v.y;
        if (HasAxis(axisConstraint, AxisConstraint::Z)) current.z = v.z;
        v = current;
    }
    if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    setter(v);
}

void Vector3ArrayCore::Reset() {
    TweenerCore::Reset();
    getter = nullptr;
    setter = nullptr;
    endValues.clear();
    durations.clear();
    offsets = false;
    m_start = {};
    m_points.clear();
    m_ends.clear();
}

// Paths.

void PathCore::CaptureStart() {
    const Vector3 start = getter();
    std::vector<Vector3> points;
    points.reserve(waypoints.size() + 1);
    points.push_back(start);
    for (const Vector3& w : waypoints) points.push_back(relative ? start + w : w);
    m_path = TweenPath(std::move(points), pathType, closePath, resolution);
    // No waypoint reported yet, so the first step that fires callbacks can report waypoint 0, the
    // start itself.
    m_lastWaypoint = -1;
}

void PathCore::ApplyValue(float progress, int, GotoMode mode) {
    if (!m_path.IsValid()) return;
    const float pct = std::clamp(progress, 0.0f, 1.0f);
    Vector3 pos = m_path.PointAt(pct);
    if (lockPosition != AxisConstraint::None) {
        const Vector3 current = getter();
        if (HasAxis(lockPosition, AxisConstraint::X)) pos.x = current.x;
        if (HasAxis(lockPosition, AxisConstraint::Y)) pos.y = current.y;
        if (HasAxis(lockPosition, AxisConstraint::Z)) pos.z = current.z;
    }
    if (snapping) pos = {std::round(pos.x), std::round(pos.y), std::round(pos.z)};
    setter(pos);
    if (lookAt != LookAt::None && pathMode != PathMode::Ignore) Orient(pos, pct);
    // Every waypoint passed since the last step is reported, in the order passed.
    const int waypoint = m_path.WaypointIndexAt(pct);
    // Goes one index at a time in either direction: from 1 to 4 reports 2, 3, 4, and back again 3,
    // 2, 1. The index also moves when the mode fires nothing, so a silent jump is not reported
    // later.
    while (m_lastWaypoint != waypoint) {
        m_lastWaypoint += waypoint > m_lastWaypoint ? 1 : -1;
        if (FiresInternal(mode)) {
            if (const TweenExtras* x = ExtrasOrNull()) {
                Invoke(x->onWaypointChange, m_lastWaypoint % static_cast<int>(m_path.Waypoints().size()));
            }
            // The callback may have killed this tween, so nothing more is reported.
            if (killed) return;
        }
    }
}

// Position is the point just written, with locks and snapping applied, in the same space as the
// path. If there is no transform or no usable direction, the rotation stays as it is.
void PathCore::Orient(Vector3 position, float pct) {
    engine::Transform* t = orient.Get();
    if (!t) return;
    Vector3 towards;
    switch (lookAt) {
        case LookAt::Ahead: {
            // The floor keeps the sampled point apart from the current one, or there would be no
            // direction to look in.
            const float ahead = std::max(lookAhead, 0.0001f);
            if (pct + ahead <= 1.0f || closePath) {
                float a = pct + ahead;
                // On a closed path the view wraps past the start: 0.995 plus 0.01 looks at about
                // 0.005.
                if (a > 1.0f) a -= 1.0f;
                towards = m_path.PointAt(a);
            } else {
                // Near the end: keep the direction the path arrives with.
                towards = position + (position - m_path.PointAt(std::max(0.0f, pct - ahead)));
            }
            break;
        }
        case LookAt::Position:
            towards = lookAtPosition;
            break;
        case LookAt::Transform: {
            engine::Transform* other = lookAtTransform.Get();
            if (!other) return;
            towards = other->GetPosition();
            // The path's positions are relative to the parent here, so the target must be brought
            // into that space before the subtraction.
            if (localSpace && t->GetParent()) towards = t->GetParent()->InverseTransformPoint(towards);
            break;
        }
        case LookAt::None:
            return;
    }
    Vector3 dir = towards - position;
    // Dropping one axis keeps the view direction in the plane of the 2D mode: xz for top-down, xy
    // for a side-scroller.
    if (pathMode == PathMode::TopDown2D) dir.y = 0.0f;
    if (pathMode == PathMode::Sidescroller2D) dir.z = 0.0f;
    // The limit is on the square, so directions shorter than 0.00001 units are ignored.
    if (dir.sqrMagnitude() < 1e-10f) return;
    // LookRotation alone would point the z axis along dir. The inverse factor first turns
    // forwardDirection onto z, so that direction faces the target instead.
    Quaternion q =
        Quaternion::LookRotation(dir, up) * Quaternion::Inverse(Quaternion::LookRotation(forwardDirection, up));
    // Read in the same space the result is written in, or the locked angles would be mixed with
    // angles of another space.
    const Quaternion current = localSpace ? t->GetLocalRotation() : t->GetRotation();
    if (lockRotation != AxisConstraint::None) {
        Vector3 e = q.eulerAngles();
        const Vector3 c = current.eulerAngles();
        if (HasAxis(lockRotation, AxisConstraint::X)) e.x = c.x;
        if (HasAxis(lockRotation, AxisConstraint::Y)) e.y = c.y;
        if (HasAxis(lockRotation, AxisConstraint::Z)) e.z = c.z;
        q = Quaternion::Euler(e);
    }
    if (localSpace)
        t->SetLocalRotation(q);
    else
        t->SetRotation(q);
}

void PathCore::Reset() {
    TweenerCore::Reset();
    getter = nullptr;
    setter = nullptr;
    waypoints.clear();
    // These values repeat the member initialisers in the class, so a changed default has to be
    // changed in both places.
    pathType = PathType::Linear;
    pathMode = PathMode::Full3D;
    resolution = 10;
    closePath = false;
    lockPosition = lockRotation = AxisConstraint::None;
    orient = Ref<engine::Transform>();
    localSpace = false;
    lookAt = LookAt::None;
    lookAhead = 0.01f;
    lookAtPosition = {};
    lookAtTransform = Ref<engine::Transform>();
    forwardDirection = Vector3::forward;
    up = Vector3::up;
    m_path = TweenPath();
    m_lastWaypoint = -1;
}

}  // namespace engine::detail
