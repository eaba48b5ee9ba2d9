#pragma once
// A component on which scripts wait for something and then have a function called:
//   runner:YieldAndCallback(nil, f)                          -- f on the next frame
//   runner:YieldAndCallback(engine.WaitSeconds(0.5), f)      -- f once 0.5 s of scaled time have passed
//   runner:YieldAndCallback(qirn.LuaManager.Instance:InitLuaAB(), f)   -- the routine runs here; f when it ends
// A routine that stops with its host never calls f. Errors raised by f are logged as routine errors.
// Main thread only.

#include <functional>
#include <variant>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

namespace velko {

class CoroutineRunner final : public engine::Behaviour {
public:
    // Nothing: one frame. A routine: started here and awaited. A time wait: awaited.
    using Yieldable = std::variant<std::monostate, engine::Routine, engine::WaitSeconds>;

    CoroutineRunner();

    // Throws std::invalid_argument for an empty callback.
    void YieldAndCallback(Yieldable toYield, std::function<void()> callback);
    engine::Routine CoBody(Yieldable toYield, std::function<void()> callback);

    static void RegisterType();
};

}  // namespace velko
