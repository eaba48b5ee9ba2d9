#include "engine/tween/TweenManager.h"

#include <stdexcept>

#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/ValueCores.h"

namespace engine {

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    // Slot 0 is never used, so a default handle (0, 0) finds nothing.
    m_slots.emplace_back();
    for (auto& list : m_lists)
        list.reserve(static_cast<std::size_t>(DefaultTweenersCapacity + DefaultSequencesCapacity));
}

TweenManager::~TweenManager() {
    // Process exit: drop everything without running callbacks.
    m_busy = 1;
    for (auto& slot : m_slots) slot.core.reset();
    m_graveyard.clear();
}

void TweenManager::AttachToPlayer() {
    Player* player = Player::TryCurrent();
    if (!player) return;
    if (!m_alive.expired()) return;
    if (m_everAttached) {
        // The player these tweens ran under has gone, and their targets with it.
        KillAllSilently();
    }
    auto alive = std::make_shared<char>(0);
    m_alive = alive;
    m_everAttached = true;
    m_hooks[static_cast<int>(UpdateType::Fixed)] = player->AddHook(
        Phase::FixedStep,
        [this, alive] {
            const float dt = Time::GetFixedDeltaTime();
            Update(UpdateType::Fixed, dt, dt);
        },
        HookOrder::Tween);
    m_hooks[static_cast<int>(UpdateType::Normal)] = player->AddHook(
        Phase::Animation,
        [this, alive] { Update(UpdateType::Normal, Time::GetDeltaTime(), Time::GetUnscaledDeltaTime()); },
        HookOrder::Tween);
    m_hooks[static_cast<int>(UpdateType::Late)] = player->AddHook(
        Phase::Late, [this, alive] { Update(UpdateType::Late, Time::GetDeltaTime(), Time::GetUnscaledDeltaTime()); },
        HookOrder::Tween);
}

bool TweenManager::IsAttached() const { return !m_alive.expired(); }

void TweenManager::ReleaseHooks() {
    if (m_alive.expired()) return;
    if (Player* player = Player::TryCurrent()) {
        for (int& token : m_hooks) {
            if (token) player->RemoveHook(token);
            token = 0;
        }
    }
    m_alive.reset();
}

void TweenManager::Detach() { ReleaseHooks(); }

namespace {

// One root step. The commonest value kinds (floats: fades and fills; colours; 2D and 3D vectors: sizes, moves
// and scales) take their common step inlined here, after a compare or two instead of a virtual call; the other
// kinds go through the vtable. A core's kind names its class (Create and the pools, kept by kind, see to that).
[[gnu::always_inline]] inline void AdvanceByKind(detail::TweenCore& t, float dt) {
    using detail::ValueCore;
    switch (t.kind) {
        case TweenKind::Float:
            return t.Advance<ValueCore<float, TweenKind::Float>>(dt);
        case TweenKind::Vector3:
            return t.Advance<ValueCore<Vector3, TweenKind::Vector3>>(dt);
        case TweenKind::Color:
            return t.Advance<ValueCore<Color, TweenKind::Color>>(dt);
        case TweenKind::Vector2:
            return t.Advance<ValueCore<Vector2, TweenKind::Vector2>>(dt);
        default:
            return t.Advance(dt);
    }
}

}  // namespace

void TweenManager::Update(UpdateType type, float deltaTime, float unscaledDeltaTime) {
    Busy busy(*this);
    auto& list = m_lists[static_cast<int>(type)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = list[i];
        if (!t) continue;
        const float dt = (t->independent ? unscaledDeltaTime : deltaTime) * t->timeScale;
        if (!(dt > 0.0f)) continue;
        AdvanceByKind(*t, dt);
    }
}

std::uint32_t TweenManager::AcquireSlot(std::unique_ptr<detail::TweenCore> core) {
    std::uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    core->slot = index;
    m_slots[index].core = std::move(core);
    return index;
}

detail::TweenCore* TweenManager::Find(std::uint32_t slot, std::uint32_t generation) const {
    if (slot == 0 || slot >= m_slots.size()) return nullptr;
    const Slot& s = m_slots[slot];
    if (s.generation != generation || !s.core || s.core->killed) return nullptr;
    return s.core.get();
}

void TweenManager::List(detail::TweenCore& tween, UpdateType type) {
    auto& list = m_lists[static_cast<int>(type)];
    tween.updateType = type;
    tween.listIndex = static_cast<int>(list.size());
    list.push_back(&tween);
}

void TweenManager::Unlist(detail::TweenCore& tween) {
    if (tween.listIndex < 0) return;
    const int type = static_cast<int>(tween.updateType);
    m_lists[type][static_cast<std::size_t>(tween.listIndex)] = nullptr;
    ++m_holes[type];
    tween.listIndex = -1;
    if (m_busy == 0) Sweep();
}

void TweenManager::Relist(detail::TweenCore& tween, UpdateType type) {
    if (tween.listIndex >= 0 && tween.updateType == type) return;
    Busy busy(*this);
    Unlist(tween);
    List(tween, type);
}

void TweenManager::Kill(detail::TweenCore& tween, bool fireCallbacks) {
    if (tween.killed) return;
    Busy busy(*this);
    tween.killed = true;
    Unlist(tween);
    // Handles read as dead from here on, also inside the OnKill callbacks.
    Slot& slot = m_slots[tween.slot];
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    if (tween.IsSequence()) {
        for (const auto& item : static_cast<detail::SequenceCore&>(tween).Items()) {
            if (item.tween) Kill(*item.tween, fireCallbacks);
        }
    }
    if (fireCallbacks) tween.Fire(&detail::TweenExtras::onKill);
    m_graveyard.push_back(std::move(slot.core));
    m_freeSlots.push_back(tween.slot);
}

void TweenManager::Sweep() {
    if (m_sweeping) return;
    m_sweeping = true;
    for (int type = 0; type < 3; ++type) {
        if (m_holes[type] == 0) continue;
        auto& list = m_lists[type];
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            detail::TweenCore* t = list[i];
            if (!t) continue;
            t->listIndex = static_cast<int>(out);
            list[out++] = t;
        }
        list.resize(out);
        m_holes[type] = 0;
    }
    // Resetting a core destroys its callbacks, whose captures may call back into the library: take the dead
    // cores out first and repeat until none are left.
    while (!m_graveyard.empty()) {
        std::vector<std::unique_ptr<detail::TweenCore>> dead;
        dead.swap(m_graveyard);
        for (auto& core : dead) {
            const bool sequence = core->IsSequence();
            int& pooled = sequence ? m_pooledSequences : m_pooledTweeners;
            const int capacity = sequence ? m_sequencesCapacity : m_tweenersCapacity;
            if (core->recyclable && pooled < capacity) {
                core->Reset();
                core->killed = true;  // pooled cores are not live tweens
                m_pools[static_cast<int>(core->kind)].push_back(std::move(core));
                ++pooled;
            } else {
                core.reset();
            }
        }
    }
    m_sweeping = false;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> TweenManager::RootHandles() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const auto& list : m_lists) {
        for (const detail::TweenCore* t : list) {
            if (t && !t->killed) out.emplace_back(t->slot, m_slots[t->slot].generation);
        }
    }
    // Creation order across the three lists: slots are reused, so order by nothing but list position is
    // enough for the global controls (each acts on one tween at a time).
    return out;
}

int TweenManager::TotalActiveTweens() const {
    int n = 0;
    for (std::size_t i = 1; i < m_slots.size(); ++i) {
        if (m_slots[i].core && !m_slots[i].core->killed) ++n;
    }
    return n;
}

int TweenManager::TotalPlayingTweens() const {
    int n = 0;
    for (const auto& list : m_lists) {
        for (const detail::TweenCore* t : list) {
            if (t && !t->killed && t->playing) ++n;
        }
    }
    return n;
}

int TweenManager::PooledTweens() const { return m_pooledTweeners + m_pooledSequences; }

void TweenManager::SetCapacity(int tweeners, int sequences) {
    if (tweeners < 0 || sequences < 0) throw std::invalid_argument("tween capacities must not be negative");
    m_tweenersCapacity = tweeners;
    m_sequencesCapacity = sequences;
    for (auto& list : m_lists) list.reserve(static_cast<std::size_t>(tweeners) + static_cast<std::size_t>(sequences));
}

void TweenManager::ClearPools() {
    for (auto& pool : m_pools) pool.clear();
    m_pooledTweeners = 0;
    m_pooledSequences = 0;
}

void TweenManager::KillAllSilently() {
    Busy busy(*this);
    for (const auto& [slot, generation] : RootHandles()) {
        if (detail::TweenCore* t = Find(slot, generation)) Kill(*t, false);
    }
    // Tweens nested in sequences die with their sequence; anything left (never listed) goes too.
    for (std::size_t i = 1; i < m_slots.size(); ++i) {
        if (m_slots[i].core && !m_slots[i].core->killed) Kill(*m_slots[i].core, false);
    }
}

void TweenManager::Clear() {
    KillAllSilently();
    ClearPools();
    m_tweenersCapacity = DefaultTweenersCapacity;
    m_sequencesCapacity = DefaultSequencesCapacity;
}

}  // namespace engine
