#pragma once
// A C++ handle to a Lua value (a callback, a table): a registry reference tagged with its VM's generation.
//
// Copies share one registry slot, released when the last copy goes. Once the VM is closed the reference is stale:
// pushing or calling it does nothing (pushes nil, returns a default value) and logs once per reference; releasing
// it does nothing. Created, used and released on the main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/lua/Convert.h"

namespace engine {

class LuaRef;

namespace lua::detail {
struct RefSlot;
class LuaVm;
class CallFrame;
// What a frame does, for the hottest calls (the frame ticks: up to kMaxNumberArgs floating-point arguments, no
// results) in one step that finds the handler from the top instead of reading the stack's base. Each arity is its
// own function, so the arguments stay in registers.
inline constexpr int kMaxNumberArgs = 4;
template <class... D>
void CallWithNumbers(const LuaRef& function, const char* what, D... args);
}  // namespace lua::detail

class LuaRef {
public:
    LuaRef() = default;

    // References the value at index; nil (or no value) gives an empty reference.
    static LuaRef FromStack(lua_State* L, int index);

    bool IsEmpty() const { return m_slot == nullptr; }
    // Set once, but the VM it belongs to has been closed (or is closing).
    bool IsStale() const;
    // Set and its VM usable.
    bool IsValid() const { return !IsEmpty() && !IsStale(); }
    explicit operator bool() const { return IsValid(); }

    // Pushes the value onto L (a thread of the same VM); nil when empty or stale. False when it pushed nil.
    bool Push(lua_State* L) const;
    // The VM's main state, null when empty or stale.
    lua_State* State() const;
    // The VM generation it was made in, 0 when empty.
    std::uint64_t Generation() const;
    // Lua type code (LUA_T*) of the value; LUA_TNIL when empty or stale.
    int Type() const;

    // Same Lua value (raw equality) in the same VM.
    bool RawEquals(const LuaRef& other) const;

    // Calls the value with the arguments, protected; R is void, one type or a std::tuple of several.
    // A Lua error throws engine::LuaError. Stale: returns R{} and logs once. Empty: throws engine::LuaError.
    template <class R = void, class... A>
    R Call(const A&... args) const {
        return CallAs<R>("LuaRef", args...);
    }
    // The same, naming the caller ("LuaFunction") in the error lines.
    template <class R = void, class... A>
    R CallAs(const char* caller, const A&... args) const;

    void Reset() { m_slot.reset(); }

    // Logs the "stale reference" line the first time it is reached for this reference.
    void NoteStale(const char* action) const;

private:
    template <class R, class... A>
    R CallFramed(const char* caller, const A&... args) const;

    friend class lua::detail::CallFrame;
    template <class... D>
    friend void lua::detail::CallWithNumbers(const LuaRef&, const char*, D...);
    std::shared_ptr<lua::detail::RefSlot> m_slot;
};

namespace lua {

template <>
struct Convert<LuaRef> {
    static void Push(lua_State* L, const LuaRef& v) { v.Push(L); }
    static LuaRef Get(lua_State* L, int i) { return LuaRef::FromStack(L, i); }
    static int Match(lua_State*, int) { return kConvertible; }
};

namespace detail {

// One protected call from C++ into Lua on a reference: pushes the traceback handler and the function, holds the
// VM for the duration (a close requested meanwhile waits), and restores the stack when it ends.
class CallFrame {
public:
    CallFrame(const LuaRef& function, const char* what);
    ~CallFrame();
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    // False when the reference was stale (nothing pushed; the caller returns a default value).
    bool Ok() const { return m_L != nullptr; }
    lua_State* L() const { return m_L; }
    // pcall with nargs pushed arguments; throws LuaError with message and traceback.
    void Call(int nargs, int nresults);
    int FirstResult() const { return m_base + 2; }
    [[noreturn]] void ThrowResultError(const ArgError& e) const;

private:
    LuaVm* m_vm = nullptr;
    lua_State* m_L = nullptr;
    int m_base = 0;
    const char* m_what;
};

}  // namespace detail
}  // namespace lua

template <class R, class... A>
R LuaRef::CallAs(const char* caller, const A&... args) const {
    if constexpr (std::is_void_v<R> && sizeof...(A) <= lua::detail::kMaxNumberArgs &&
                  (std::is_floating_point_v<A> && ...)) {
        lua::detail::CallWithNumbers(*this, caller, static_cast<double>(args)...);
    } else {
        return CallFramed<R>(caller, args...);
    }
}

template <class R, class... A>
R LuaRef::CallFramed(const char* caller, const A&... args) const {
    lua::detail::CallFrame frame(*this, caller);
    if (!frame.Ok()) {
        if constexpr (!std::is_void_v<R>)
            return R{};
        else
            return;
    }
    (lua::Push(frame.L(), args), ...);
    frame.Call(static_cast<int>(sizeof...(A)), lua::detail::Results<R>::kCount);
    if constexpr (!std::is_void_v<R>) {
        try {
            return lua::detail::Results<R>::Get(frame.L(), frame.FirstResult());
        } catch (const lua::ArgError& e) {
            frame.ThrowResultError(e);
        }
    }
}

}  // namespace engine
