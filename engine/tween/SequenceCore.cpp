/*
 * Plays a sorted list of nested tweens and callbacks along one timeline. TimelineAt turns a loop
 * number and time into a position, and SetTimeline moves there from the last one, walking the
 * items in start order going forwards and in reverse going back. A callback or child may kill the
 * sequence, so the walk checks `killed` after each and then returns without storing the new
 * position.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace engine::detail {

void SequenceCore::Insert(float at, TweenCore& tween) {
    m_items.push_back({at, &tween, {}});
    // A tween of span 2 inserted at 3 stretches a duration of 4 to 5; one that ends earlier leaves
    // it alone.
    duration = std::max(duration, at + tween.NestedSpan());
    SortItems();
}

void SequenceCore::InsertCallback(float at, TweenCallback callback) {
    m_items.push_back({at, nullptr, std::move(callback)});
    duration = std::max(duration, at);
    SortItems();
}

void SequenceCore::Shift(float by) {
    for (Item& item : m_items) item.start += by;
    duration += by;
}

void SequenceCore::SortItems() {
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

bool SequenceCore::Contains(const TweenCore& tween) const {
    if (&tween == this) return true;
    for (const Item& item : m_items) {
        if (!item.tween) continue;
        if (item.tween == &tween) return true;
        if (item.tween->IsSequence() && static_cast<const SequenceCore*>(item.tween)->Contains(tween)) return true;
    }
    return false;
}

float SequenceCore::TimelineAt(int loop, float time) const {
    if (duration <= 0.0f) return 0.0f;
    float n = time / duration;
    // Odd yoyo loops run mirrored: time 0.5 of duration 2 gives n = 0.25, then 0.75, so linear
    // easing lands on 1.5.
    if (loopType == LoopType::Yoyo && (loop & 1)) n = 1.0f - n;
    // A sequence's own default ease is linear, so its timeline keeps the times it was built with.
    const bool plain = ease == Ease::Unset && !customEase;
    return std::clamp((plain ? n : EaseProgress(n)) * duration, 0.0f, duration);
}

void SequenceCore::ApplyState(int loop, float time, GotoMode mode) { SetTimeline(TimelineAt(loop, time), mode); }

void SequenceCore::EnterLoop(int loop, bool atStart) {
    SetTimeline(TimelineAt(loop, atStart ? 0.0f : duration), GotoMode::Silent);
}

void SequenceCore::SetTimeline(float to, GotoMode mode) {
    const float from = m_timeline;
    const bool fires = FiresInternal(mode);
    const GotoMode childMode = ChildMode(mode);
    // Items may be appended by callbacks only before the start, so the list is stable here; index anyway.
    if (to > from || (to == from && !m_entered)) {
        const bool fromStart = !m_entered;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const Item& item = m_items[i];
            if (item.start > to) break;
            if (!item.tween) {
                // Excluding `from` stops a callback firing twice: one at 1 fires on the move 0.5
                // to 1, not on 1 to 1.5. Only the first entry includes its starting point.
                if (fires && (item.start > from || (fromStart && item.start == from))) {
                    const TweenCallback callback = item.callback;  // the callback may change the sequence
                    Invoke(callback);
                    if (killed) return;
                }
                continue;
            }
            item.tween->GotoNested(std::min(to - item.start, item.tween->NestedSpan()), childMode);
            if (killed) return;
        }
        m_timeline = to;
        m_entered = true;
        return;
    }
    if (to == from) return;
    // In reverse order the earliest tween writes last, so where several share a property its value
    // wins. Items not yet reached are skipped.
    for (std::size_t i = m_items.size(); i-- > 0;) {
        const Item& item = m_items[i];
        if (item.start > from) continue;
        if (!item.tween) {
            if (fires && to <= item.start && item.start < from) {
                const TweenCallback callback = item.callback;
                Invoke(callback);
                if (killed) return;
            }
            continue;
        }
        item.tween->GotoNested(std::max(0.0f, to - item.start), childMode);
        if (killed) return;
    }
    m_timeline = to;
    // Back at the start, so the next forward move fires callbacks at 0 again.
    if (to <= 0.0f) m_entered = false;
}

void SequenceCore::Reset() {
    TweenCore::Reset();
    ease = Ease::Linear;
    m_items.clear();
    m_timeline = 0.0f;
    m_entered = false;
    lastInsertTime = 0.0f;
}

}  // namespace engine::detail
