/*
 * Waits by running a coroutine on the component itself, so the wait ends early if the component's
 * routines are stopped. YieldAndCallback checks the callback, then starts CoBody, which picks the
 * await from the variant's alternative.
 */
#include "client/luahost/CoroutineRunner.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/ComponentRegistry.h"

namespace velko {

CoroutineRunner::CoroutineRunner() { RegisterType(); }

void CoroutineRunner::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<CoroutineRunner>("velko.CoroutineRunner");
        return true;
    }();
    (void)registered;
}

void CoroutineRunner::YieldAndCallback(Yieldable toYield, std::function<void()> callback) {
    // Checked here so the caller gets the error at once, not later from inside the routine.
    if (!callback) throw std::invalid_argument("YieldAndCallback: the callback must not be nil");
    StartRoutine(CoBody(std::move(toYield), std::move(callback)));
}

engine::Routine CoroutineRunner::CoBody(Yieldable toYield, std::function<void()> callback) {
    if (auto* routine = std::get_if<engine::Routine>(&toYield)) {
        // Started on this component, so it runs at once and stops with it.
        if (!routine->IsStarted()) StartRoutine(*routine);
        // A routine the caller had already started is only awaited, not started a second time.
        co_await *routine;
    } else if (auto* wait = std::get_if<engine::WaitSeconds>(&toYield)) {
        co_await *wait;
    } else {
        co_await engine::NextFrame{};
    }
    callback();
}

}  // namespace velko
