#pragma once
// A sequence's core (library-internal): a timeline of nested tweens and callbacks.

#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(TweenKind::Sequence) { ease = Ease::Linear; }

    struct Item {
        float start = 0.0f;
        TweenCore* tween = nullptr;  // null for a callback
        TweenCallback callback;
    };

    // Building (before the sequence starts). `at` is a time on the sequence's timeline.
    void Insert(float at, TweenCore& tween);
    void InsertCallback(float at, TweenCallback callback);
    void Extend(float by) { duration += by; }
    // Moves everything later by `by` (for prepending).
    void Shift(float by);
    float lastInsertTime = 0.0f;

    const std::vector<Item>& Items() const { return m_items; }
    // True when `tween` is this sequence or nested anywhere inside it.
    bool Contains(const TweenCore& tween) const;

    void Reset() override;

protected:
    bool DoStartup() override { return true; }
    void ApplyState(int loop, float time, GotoMode mode) override;
    void EnterLoop(int loop, bool atStart) override;

private:
    float TimelineAt(int loop, float time) const;
    void SetTimeline(float to, GotoMode mode);
    void SortItems();

    std::vector<Item> m_items;  // by start, then insertion order
    float m_timeline = 0.0f;
    bool m_entered = false;  // the timeline moved forward from 0 (callbacks at 0 fired)
};

}  // namespace engine::detail
