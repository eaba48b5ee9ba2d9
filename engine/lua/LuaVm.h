#pragma once
// Internal to the binding layer: the state behind one open Lua VM. LuaEnv, LuaRef and the call frames share it
// through std::shared_ptr, so it outlives a close that was deferred until the running call returned.

#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/lua/LuaEnv.h"
#include "engine/lua/LuaError.h"

namespace engine::lua::detail {

struct ClassInfo;

struct DelegateInfo {
    std::string name;       // the name it was registered under
    std::string signature;  // the C++ signature, for messages
};

class LuaVm : public std::enable_shared_from_this<LuaVm> {
public:
    LuaVm();
    ~LuaVm();
    LuaVm(const LuaVm&) = delete;
    LuaVm& operator=(const LuaVm&) = delete;

    // Open and not asked to close: new calls into Lua may start.
    bool Usable() const { return L != nullptr && !closeRequested; }
    // Closes now when no call is running, otherwise when the outermost call returns.
    void RequestClose();
    void EnterCall() { ++depth; }
    // May destroy this VM (its last owner let go during the call): touch nothing of it afterwards. Inline, as
    // every call from C++ into Lua ends here; only the outermost call with work left goes out of line.
    void LeaveCall() {
        if (--depth == 0 && ((closeRequested && L) || keepAlive)) LeaveOutermostCall();
    }
    // Answers whether the calling thread is the one that made this VM, without asking the thread library.
    bool OnMainThread() const { return &ThreadMarker() == mainThreadMarker; }
    // Usable() and OnMainThread() in one compare, for the hottest calls.
    bool CallableHere() const { return &ThreadMarker() == callMarker; }
    // Drops one owner. During a call the last owner is parked in keepAlive instead, so the VM outlives the
    // running call without every call paying for a reference count of its own. Main thread only.
    static void Release(std::shared_ptr<LuaVm>& owner);

    lua_State* L = nullptr;
    const std::uint64_t generation;
    int depth = 0;
    bool closeRequested = false;
    bool closing = false;  // inside lua_close (finalizers running)
    bool staleReleaseLogged = false;
    const std::thread::id mainThread;
    const void* const mainThreadMarker;  // ThreadMarker() of the main thread
    const void* callMarker = nullptr;    // mainThreadMarker while Usable(), else null
    std::shared_ptr<LuaVm> keepAlive;  // set while a call runs after every outside owner let go

    std::vector<LuaLoader> loaders;
    int objectCacheRef = LUA_NOREF;  // weak-valued table: object identity -> its userdata

    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes;
    std::unordered_map<std::string, ClassInfo*> classesByName;
    // Dynamic type -> the class its objects are pushed as (null: push as the static type).
    std::unordered_map<std::type_index, const ClassInfo*> dynamicClasses;
    std::unordered_map<std::type_index, DelegateInfo> delegates;

    const ClassInfo* Find(const std::type_info& type) const;

private:
    // One per thread; its address tells threads apart.
    static const char& ThreadMarker() {
        static thread_local const char marker = 0;
        return marker;
    }
    void LeaveOutermostCall();
    void CloseNow();
};

// The message handler of every protected call: keeps the message and adds Lua's traceback.
int MessageHandler(lua_State* L);
inline void PushMessageHandler(lua_State* L) { lua_pushcfunction(L, &MessageHandler); }
// The error of a failed protected call, from the value on top of the stack.
LuaError ErrorFromTop(lua_State* L, int status);
// Loads a text chunk (a leading UTF-8 BOM dropped); the Lua status code, the function or the message on top.
int LoadChunk(lua_State* L, std::string_view bytes, const char* chunkName);

// The VM a state belongs to (coroutine threads included).
inline LuaVm& VmOf(lua_State* L) { return **static_cast<LuaVm**>(lua_getextraspace(L)); }

// Holds a VM for the length of one call from C++ into Lua, so that a close requested meanwhile waits.
class CallScope {
public:
    explicit CallScope(std::shared_ptr<LuaVm> vm) : m_vm(std::move(vm)) { m_vm->EnterCall(); }
    ~CallScope() {
        m_vm->LeaveCall();
        LuaVm::Release(m_vm);  // inside an outer call the VM must outlive this scope
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    std::shared_ptr<LuaVm> m_vm;
};

}  // namespace engine::lua::detail
