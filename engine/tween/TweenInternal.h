#pragma once
// Library-internal helpers shared by the tween sources.

#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

template <class H>
H MakeHandle(const detail::TweenCore& core) {
    return H(core.slot, TweenManager::Instance().GenerationOf(core.slot), core.kind);
}

namespace detail {

// std::invalid_argument unless the duration is a finite number of at least 0.
void CheckDuration(float duration);
// std::invalid_argument for an empty getter or setter.
template <class F>
void CheckFunction(const F& f, const char* what) {
    if (!f) throw std::invalid_argument(std::string(what) + " must not be empty");
}

}  // namespace detail
}  // namespace engine
