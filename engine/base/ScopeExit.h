#pragma once
// Runs a callable when the scope ends, however it ends (return or exception): the one-off clean-ups of a function
// (reset a flag, restore a state, end a loan). A type that owns a resource gets its own destructor instead.
//
//   m_pumping = true;
//   const engine::ScopeExit reset([this] { m_pumping = false; });

#include <type_traits>
#include <utility>

namespace engine {

template <class F>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(F f) noexcept(std::is_nothrow_move_constructible_v<F>) : m_f(std::move(f)) {}
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_f;
};

}  // namespace engine
