#pragma once
// State an engine folder keeps for one player: made on first use while that player is current, owned by a hook it
// adds to that player (which runs `update` on it each frame), so it goes with the player and a later player starts
// afresh. Main thread only.
//
//   struct InputState { void Update(); std::vector<PointerAction> queue; };
//   engine::PlayerLocal<InputState> g_input(Phase::Input, HookOrder::InputState, [](InputState& s) { s.Update(); });
//   if (const InputState* s = g_input.Existing()) ...   // null without a player or before first use
//   g_input.Current().queue.push_back(action);           // made now if need be; std::logic_error without a player

#include <memory>

#include "engine/runtime/Player.h"

namespace engine {

template <class S>
class PlayerLocal {
public:
    using Update = void (*)(S&);

    PlayerLocal(Phase phase, int order, Update update) : m_phase(phase), m_order(order), m_update(update) {}

    S* Existing() const {
        const auto held = m_held.lock();
        return held && held->player == Player::TryCurrent() ? &held->state : nullptr;
    }

    S& Current() {
        Player& player = Player::Current();
        if (const auto held = m_held.lock(); held && held->player == &player) return held->state;
        auto held = std::make_shared<Held>();
        held->player = &player;
        player.AddHook(m_phase, [held, update = m_update] { update(held->state); }, m_order);
        m_held = held;
        return held->state;
    }

private:
    struct Held {
        Player* player = nullptr;
        S state;
    };
    std::weak_ptr<Held> m_held;
    Phase m_phase;
    int m_order;
    Update m_update;
};

}  // namespace engine
