#pragma once
// The tween clock and store: every live tween, the pools, and the player phases that advance them.
//
// The first tween made while a player is current registers three hooks with it: fixed tweens advance in each
// fixed step (by the fixed delta, independent or not: with time stopped there are no fixed steps), normal tweens
// in the animation phase, late tweens after LateUpdate (HookOrder::Tween). Without a
// player (or in tests) call Update yourself. Tweens left over from a player that has gone are cleared, without
// callbacks, when the next player attaches.
//
// Cores live in a slot table; a handle is (slot, generation) and the generation moves on when the tween is
// killed, so a kept handle never reaches a tween made later in the same slot. Callbacks may kill or create
// any tween: killed tweens are marked and unlisted, and their cores are recycled only when no tween code is
// running (mark and sweep). A step that ends more than 1000 loops of one tween (a loop far shorter than a frame)
// reports only the last 1000 of them. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenManager {
public:
    static constexpr int DefaultTweenersCapacity = 200;
    static constexpr int DefaultSequencesCapacity = 50;

    static TweenManager& Instance();

    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances the root tweens of one update type: by deltaTime, or by unscaledDeltaTime for independent ones
    // (each times the tween's own time scale). Tweens made during the call start in the next one.
    void Update(UpdateType type, float deltaTime, float unscaledDeltaTime);
    void Update(UpdateType type, float deltaTime) { Update(type, deltaTime, deltaTime); }

    // Registers the phase hooks with the current player when not done yet (called for every new tween).
    void AttachToPlayer();
    bool IsAttached() const;
    // Removes the hooks (the next tween attaches again).
    void Detach();

    // Counts of live tweens.
    int TotalActiveTweens() const;
    int TotalPlayingTweens() const;
    int PooledTweens() const;

    // Capacities: the tween lists are reserved for this many; killed recyclable tweens are kept for reuse up to
    // this many tweeners and sequences. std::invalid_argument for negative values.
    void SetCapacity(int tweeners, int sequences);
    void ClearPools();
    // Kills every tween without callbacks and empties the pools; capacities return to their defaults.
    void Clear();

    // Library-internal.
    detail::TweenCore* Find(std::uint32_t slot, std::uint32_t generation) const;
    std::uint32_t GenerationOf(std::uint32_t slot) const { return m_slots[slot].generation; }
    template <class Core>
    Core* Create(TweenKind kind);
    // Kills a tween (children first for a sequence); fires OnKill when asked. Nothing for a killed one.
    void Kill(detail::TweenCore& tween, bool fireCallbacks);
    // Root tweens now alive, in creation order (a snapshot that callbacks cannot disturb, as handles).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> RootHandles() const;
    // A root tween changes update type, or becomes nested in a sequence.
    void Relist(detail::TweenCore& tween, UpdateType type);
    void Unlist(detail::TweenCore& tween);

    // Keeps core memory alive while tween code runs; the outermost scope sweeps.
    class Busy {
    public:
        explicit Busy(TweenManager& m) : m_manager(m) { ++m.m_busy; }
        ~Busy() {
            if (--m_manager.m_busy == 0) m_manager.Sweep();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& m_manager;
    };

private:
    TweenManager();
    ~TweenManager();

    struct Slot {
        std::unique_ptr<detail::TweenCore> core;
        std::uint32_t generation = 1;
    };

    std::uint32_t AcquireSlot(std::unique_ptr<detail::TweenCore> core);
    void List(detail::TweenCore& tween, UpdateType type);
    void Sweep();
    void KillAllSilently();
    void ReleaseHooks();

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<detail::TweenCore*> m_lists[3];  // root tweens by update type; null where one was unlisted
    std::size_t m_holes[3] = {0, 0, 0};
    std::vector<std::unique_ptr<detail::TweenCore>> m_graveyard;  // killed, waiting for the sweep
    std::vector<std::unique_ptr<detail::TweenCore>> m_pools[static_cast<int>(TweenKind::Count)];
    int m_pooledTweeners = 0;
    int m_pooledSequences = 0;
    int m_tweenersCapacity = DefaultTweenersCapacity;
    int m_sequencesCapacity = DefaultSequencesCapacity;
    int m_busy = 0;
    bool m_sweeping = false;

    // Player attachment: the hooks hold `alive`; it expires when the player (and its hooks) go.
    std::weak_ptr<char> m_alive;
    bool m_everAttached = false;
    int m_hooks[3] = {0, 0, 0};
};

template <class Core>
Core* TweenManager::Create(TweenKind kind) {
    AttachToPlayer();
    std::unique_ptr<detail::TweenCore> core;
    auto& pool = m_pools[static_cast<int>(kind)];
    if (!pool.empty()) {
        core = std::move(pool.back());
        pool.pop_back();
        if (kind == TweenKind::Sequence)
            --m_pooledSequences;
        else
            --m_pooledTweeners;
    } else {
        core = std::make_unique<Core>();
    }
    Core* raw = static_cast<Core*>(core.get());
    raw->killed = false;
    AcquireSlot(std::move(core));
    List(*raw, UpdateType::Normal);
    return raw;
}

}  // namespace engine
