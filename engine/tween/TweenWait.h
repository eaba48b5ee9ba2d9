#pragma once
// Something a routine can co_await until a tween reaches a point: each wait is done at once when the tween is
// gone (killed, completed with auto-kill) or was never valid.
//
//   co_await tween.WaitForCompletion();
//   co_await tween.WaitForElapsedLoops(2);

#include <cstdint>

#include "engine/tween/Tween.h"

namespace engine {

class TweenWait {
public:
    enum class Kind { Completion, ElapsedLoops, Kill, Position, Rewind, Start };

    TweenWait(Tween tween, Kind kind, int loops = 0, float position = 0.0f);

    bool IsDone() const;
    Kind GetKind() const { return m_kind; }
    const Tween& GetTween() const { return m_tween; }

private:
    Tween m_tween;
    Kind m_kind;
    int m_loops;
    float m_position;
    std::uint32_t m_rewindsAtStart;
};

}  // namespace engine
