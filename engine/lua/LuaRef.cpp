#include "engine/lua/LuaRef.h"

#include <lauxlib.h>
#include <lua.h>

#include <stdexcept>
#include <thread>

#include "engine/base/Debug.h"
#include "engine/base/ScopeExit.h"
#include "engine/lua/LuaVm.h"

namespace engine {

namespace lua::detail {

struct RefSlot {
    std::shared_ptr<LuaVm> vm;
    int ref = LUA_NOREF;
    std::uint64_t generation = 0;
    bool staleLogged = false;

    RefSlot(std::shared_ptr<LuaVm> v, int r) : vm(std::move(v)), ref(r), generation(vm->generation) {}
    ~RefSlot() {
        const bool mainThread = std::this_thread::get_id() == vm->mainThread;
        Unref(mainThread);
        // A running call borrows the VM from its references; the last one going mid-call must not close it.
        if (mainThread) LuaVm::Release(vm);
    }
    RefSlot(const RefSlot&) = delete;
    RefSlot& operator=(const RefSlot&) = delete;

    bool Live() const { return vm->Usable() && vm->generation == generation; }

private:
    void Unref(bool mainThread) const {
        if (vm->closing) return;  // the state is going away with everything in it
        if (vm->L == nullptr || vm->generation != generation) {
            if (!vm->staleReleaseLogged) {
                vm->staleReleaseLogged = true;
                Debug::LogWarning("LuaRef: references released after their Lua VM was closed; nothing to release");
            }
            return;
        }
        if (!mainThread) {
            // Touching the state from here would race the main thread; the slot stays until the VM closes.
            Debug::LogError("LuaRef released off the main thread; its registry slot is kept");
            return;
        }
        luaL_unref(vm->L, LUA_REGISTRYINDEX, ref);
    }
};

namespace {

[[noreturn]] void ThrowOffThread(const char* what) {
    throw std::logic_error(std::string(what) + ": Lua references are used on the main thread only");
}

inline void CheckThread(const LuaVm& vm, const char* what) {
    if (!vm.OnMainThread()) [[unlikely]]
        ThrowOffThread(what);
}

}  // namespace

}  // namespace lua::detail

using lua::detail::LuaVm;
using lua::detail::RefSlot;

LuaRef LuaRef::FromStack(lua_State* L, int index) {
    if (lua_type(L, index) <= LUA_TNIL) return {};
    LuaVm& vm = lua::detail::VmOf(L);
    lua::detail::CheckThread(vm, "LuaRef");
    lua_pushvalue(L, index);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    LuaRef r;
    r.m_slot = std::make_shared<RefSlot>(vm.shared_from_this(), ref);
    return r;
}

bool LuaRef::IsStale() const { return m_slot && !m_slot->Live(); }

void LuaRef::NoteStale(const char* action) const {
    if (!m_slot || m_slot->staleLogged) return;
    m_slot->staleLogged = true;
    Debug::LogWarning(std::string("LuaRef: ") + action + " through a reference whose Lua VM was closed; ignored");
}

bool LuaRef::Push(lua_State* L) const {
    if (m_slot && !m_slot->Live()) NoteStale("push");
    if (!IsValid()) {
        lua_pushnil(L);
        return false;
    }
    if (&lua::detail::VmOf(L) != m_slot->vm.get()) throw std::logic_error("LuaRef pushed onto another Lua VM");
    lua::detail::CheckThread(*m_slot->vm, "LuaRef");
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_slot->ref);
    return true;
}

lua_State* LuaRef::State() const { return IsValid() ? m_slot->vm->L : nullptr; }

std::uint64_t LuaRef::Generation() const { return m_slot ? m_slot->generation : 0; }

int LuaRef::Type() const {
    if (!IsValid()) return LUA_TNIL;
    lua_State* L = m_slot->vm->L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_slot->ref);
    const int t = lua_type(L, -1);
    lua_pop(L, 1);
    return t;
}

bool LuaRef::RawEquals(const LuaRef& other) const {
    if (IsEmpty() || other.IsEmpty()) return IsEmpty() && other.IsEmpty();
    if (m_slot == other.m_slot) return true;
    if (!IsValid() || !other.IsValid() || m_slot->vm != other.m_slot->vm) return false;
    lua_State* L = m_slot->vm->L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_slot->ref);
    lua_rawgeti(L, LUA_REGISTRYINDEX, other.m_slot->ref);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

namespace lua::detail {

CallFrame::CallFrame(const LuaRef& function, const char* what) : m_what(what) {
    if (function.IsEmpty()) [[unlikely]]
        throw LuaError(std::string(what) + ": attempt to call an empty Lua reference");
    if (!function.m_slot->Live()) [[unlikely]] {
        function.NoteStale("call");
        return;
    }
    // Borrowed, not counted: an owner let go mid-call parks the VM in its keepAlive until the call returns.
    m_vm = function.m_slot->vm.get();
    CheckThread(*m_vm, what);
    m_L = m_vm->L;
    m_vm->EnterCall();
    m_base = lua_gettop(m_L);
    PushMessageHandler(m_L);
    lua_rawgeti(m_L, LUA_REGISTRYINDEX, function.m_slot->ref);
}

CallFrame::~CallFrame() {
    if (!m_L) return;
    lua_settop(m_L, m_base);
    m_vm->LeaveCall();  // may close the VM now
}

void CallFrame::Call(int nargs, int nresults) {
    const int status = lua_pcall(m_L, nargs, nresults, m_base + 1);
    if (status != LUA_OK) throw ErrorFromTop(m_L, status);
}

namespace {

// Why a number-only call cannot start: an empty reference throws, a stale one is noted, another thread throws.
[[gnu::cold]] void RefuseNumberCall(const LuaRef& function, const char* what) {
    if (function.IsEmpty()) throw LuaError(std::string(what) + ": attempt to call an empty Lua reference");
    if (function.IsStale()) return function.NoteStale("call");
    ThrowOffThread(what);
}

// The handler's message and traceback off the top, the handler under them popped too.
[[noreturn, gnu::cold]] void ThrowNumberCallError(lua_State* L, int status) {
    LuaError e = ErrorFromTop(L, status);
    lua_pop(L, 1);
    throw e;
}

}  // namespace

template <class... D>
void CallWithNumbers(const LuaRef& function, const char* what, D... args) {
    const RefSlot* slot = function.m_slot.get();
    if (!slot || !slot->vm->CallableHere() || slot->vm->generation != slot->generation) [[unlikely]]
        return RefuseNumberCall(function, what);
    LuaVm* vm = slot->vm.get();
    lua_State* L = vm->L;
    vm->EnterCall();
    const ScopeExit leave([vm] { vm->LeaveCall(); });  // may close the VM now
    PushMessageHandler(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot->ref);
    (lua_pushnumber(L, args), ...);
    // Exactly these values are above the base, so the handler is found from the top and popped alone: on
    // success nothing else is left, on an error the message sits above it.
    constexpr int nargs = static_cast<int>(sizeof...(D));
    const int status = lua_pcall(L, nargs, 0, -(nargs + 2));
    if (status != LUA_OK) [[unlikely]]
        ThrowNumberCallError(L, status);
    lua_pop(L, 1);
}

template void CallWithNumbers<>(const LuaRef&, const char*);
template void CallWithNumbers<double>(const LuaRef&, const char*, double);
template void CallWithNumbers<double, double>(const LuaRef&, const char*, double, double);
template void CallWithNumbers<double, double, double>(const LuaRef&, const char*, double, double, double);
template void CallWithNumbers<double, double, double, double>(const LuaRef&, const char*, double, double, double,
                                                              double);
static_assert(kMaxNumberArgs == 4, "one instantiation per arity above");

void CallFrame::ThrowResultError(const ArgError& e) const {
    throw LuaError(std::string("bad result #") + std::to_string(e.Index() - m_base - 1) + " from " + m_what + " (" +
                   e.what() + ")");
}

}  // namespace lua::detail

}  // namespace engine
