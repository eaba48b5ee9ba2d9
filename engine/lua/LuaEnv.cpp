#include "engine/lua/LuaEnv.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <atomic>
#include <new>
#include <string>
#include <stdexcept>

#include "engine/base/ScopeExit.h"
#include "engine/lua/ClassInfo.h"
#include "engine/lua/LuaVm.h"

namespace engine {

namespace lua::detail {

namespace {

std::atomic<std::uint64_t> g_generations{0};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// An error outside any protected call would abort the process; it becomes a C++ exception instead.
int Panic(lua_State* L) {
    const char* msg = lua_tostring(L, -1);
    throw LuaError(std::string("unprotected Lua error: ") + (msg ? msg : "(no message)"));
}

// load(chunk [, chunkname [, mode [, env]]]) that never loads binary chunks: the mode loses its "b", so "b" alone
// loads nothing. The arguments are checked here, where Lua knows the function as 'load'. The load itself runs
// without the VM's message handler, so a failing reader gives load's caller the reader's own message.
int TextOnlyLoad(lua_State* L) {
    if (!lua_isstring(L, 1)) luaL_checktype(L, 1, LUA_TFUNCTION);
    luaL_optstring(L, 2, nullptr);
    std::string mode = luaL_optstring(L, 3, "bt");
    std::erase(mode, 'b');
    if (lua_gettop(L) < 3) lua_settop(L, 3);  // [chunk, chunkname, mode, (env)]
    lua_pushlstring(L, mode.data(), mode.size());
    lua_replace(L, 3);  // [chunk, chunkname, text-only mode, (env)]
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);  // [load, chunk, chunkname, mode, (env)]
    if (lua_pcall(L, n, LUA_MULTRET, 0) != LUA_OK) return lua_error(L);
    return lua_gettop(L);
}

// package.searchers[2]: the loaders added to the env, in order.
int CustomSearcher(lua_State* L) {
    const std::string name = luaL_checkstring(L, 1);
    LuaVm& vm = VmOf(L);
    std::string chunkName;
    for (std::size_t i = 0; i < vm.loaders.size(); ++i) {
        const LuaLoader loader = vm.loaders[i];
        std::optional<LuaChunk> chunk;
        std::string error;
        try {
            chunk = loader(name);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!error.empty()) luaL_error(L, "error loading module '%s': %s", name.c_str(), error.c_str());
        if (!chunk) continue;
        const std::string& shown = chunk->chunkName.empty() ? name : chunk->chunkName;
        chunkName.reserve(shown.size() + 1);
        chunkName.assign(1, '@').append(shown);
        if (LoadChunk(L, chunk->Text(), chunkName.c_str()) != LUA_OK) {
            const std::string msg = lua_tostring(L, -1);
            luaL_error(L, "error loading module '%s' from '%s':\n\t%s", name.c_str(), chunkName.c_str() + 1,
                       msg.c_str());
        }
        lua_pushstring(L, chunkName.c_str() + 1);
        return 2;
    }
    lua_pushfstring(L, "\n\tno custom loader has '%s'", name.c_str());
    return 1;
}

int SetupState(lua_State* L) {
    luaL_openlibs(L);
    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");

    lua_getglobal(L, "load");
    lua_pushcclosure(L, &TextOnlyLoad, 1);
    lua_setglobal(L, "load");

    lua_getglobal(L, "package");
    const int package = lua_gettop(L);
    lua_pushnil(L);
    lua_setfield(L, package, "loadlib");
    lua_getfield(L, package, "searchers");  // [package, old]
    lua_createtable(L, 2, 0);               // [package, old, new]
    lua_rawgeti(L, -2, 1);                  // [package, old, new, the preload searcher]
    lua_rawseti(L, -2, 1);                  // new[1] = old[1]
    lua_pushcfunction(L, &CustomSearcher);
    lua_rawseti(L, -2, 2);                  // new[2] = CustomSearcher
    lua_setfield(L, package, "searchers");  // [package, old]   package.searchers = new
    lua_settop(L, 0);

    // Object identity cache: weak values, so an object's userdata goes when Lua no longer holds it.
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    VmOf(L).objectCacheRef = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_newtable(L);
    lua_setglobal(L, "engine");
    return 0;
}

// [path] -> [..., value at path]: reads through tables and userdata with their metamethods, nil past anything else.
int LookupPath(lua_State* L) {
    std::size_t n = 0;
    const char* p = lua_tolstring(L, 1, &n);
    lua_pushglobaltable(L);  // [path, v = _G]
    ForEachPathPart(std::string_view(p, n), [L](std::string_view part, bool) {
        const int t = lua_type(L, -1);
        if (t != LUA_TTABLE && t != LUA_TUSERDATA) {
            lua_pushnil(L);  // [path, ..., v, nil]
            return false;
        }
        lua_getfield(L, -1, std::string(part).c_str());  // [path, ..., v, v[part]]: the next v
        return true;
    });
    return 1;
}

// [path, value] -> []: assigns with metamethods, creating plain tables where a part is nil.
int AssignPath(lua_State* L) {
    std::size_t n = 0;
    const char* p = lua_tolstring(L, 1, &n);
    lua_pushglobaltable(L);  // [path, value, t = _G]
    ForEachPathPart(std::string_view(p, n), [L](std::string_view part, bool last) {
        const std::string key(part);
        if (last) {
            lua_pushvalue(L, 2);               // [path, value, t, value]
            lua_setfield(L, -2, key.c_str());  // [path, value, t]   t[key] = value
            return false;
        }
        if (lua_getfield(L, -1, key.c_str()) <= LUA_TNIL) {  // [path, value, t, t[key]]
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);              // [path, value, t, new, new]
            lua_setfield(L, -3, key.c_str());  // [path, value, t, new]   t[key] = new
        }
        lua_remove(L, -2);  // [path, value, t[key]]: the next t
        return true;
    });
    return 0;
}

int GcStepFn(lua_State* L) {
    const int size = static_cast<int>(lua_tointeger(L, 1));
    lua_pushboolean(L, size < 0 ? (lua_gc(L, LUA_GCCOLLECT, 0), 1) : lua_gc(L, LUA_GCSTEP, size));
    return 1;
}

// Restores the stack top on every way out, before the call scope may close the VM.
class StackGuard {
public:
    StackGuard(lua_State* L) : m_L(L), m_top(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(m_L, m_top); }
    int Top() const { return m_top; }

private:
    lua_State* m_L;
    int m_top;
};

// Runs a C function protected with the message handler; nresults values are left above guard.Top() + 1.
void ProtectedCall(lua_State* L, const StackGuard& guard, lua_CFunction fn, int nargs, int nresults) {
    PushMessageHandler(L);
    lua_insert(L, guard.Top() + 1);  // [..., handler, args...]
    lua_pushcfunction(L, fn);
    lua_insert(L, guard.Top() + 2);  // [..., handler, fn, args...]
    const int status = lua_pcall(L, nargs, nresults, guard.Top() + 1);
    if (status != LUA_OK) throw ErrorFromTop(L, status);
}

}  // namespace

int MessageHandler(lua_State* L) {
    luaL_tolstring(L, 1, nullptr);     // the message (non-strings through __tostring)
    luaL_traceback(L, L, nullptr, 1);  // "stack traceback:\n\t..."
    lua_createtable(L, 2, 0);  // [error, message, traceback, t]
    lua_insert(L, -3);         // [error, t, message, traceback]
    lua_rawseti(L, -3, 2);     // [error, t, message]   t[2] = traceback
    lua_rawseti(L, -2, 1);     // [error, t]            t[1] = message
    return 1;
}

LuaError ErrorFromTop(lua_State* L, int status) {
    if (status == LUA_ERRRUN && lua_type(L, -1) == LUA_TTABLE) {
        lua_rawgeti(L, -1, 1);  // [..., {message, traceback}, message]
        lua_rawgeti(L, -2, 2);  // [..., {message, traceback}, message, traceback]
        const char* msg = lua_tostring(L, -2);
        const char* tb = lua_tostring(L, -1);
        LuaError e(msg ? msg : "", tb ? tb : "");
        lua_pop(L, 3);
        return e;
    }
    const char* msg = lua_tostring(L, -1);
    LuaError e(msg ? msg : (status == LUA_ERRMEM ? "not enough memory" : "error in error handling"));
    lua_pop(L, 1);
    return e;
}

int LoadChunk(lua_State* L, std::string_view bytes, const char* chunkName) {
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    return luaL_loadbufferx(L, bytes.data(), bytes.size(), chunkName, "t");
}

LuaVm::LuaVm()
    : generation(++g_generations), mainThread(std::this_thread::get_id()), mainThreadMarker(&ThreadMarker()) {
    L = luaL_newstate();
    if (!L) throw std::bad_alloc();
    callMarker = mainThreadMarker;
    *static_cast<LuaVm**>(lua_getextraspace(L)) = this;
    lua_atpanic(L, &Panic);
    PushMessageHandler(L);
    lua_pushcfunction(L, &SetupState);
    if (lua_pcall(L, 0, 0, 1) != LUA_OK) {
        const LuaError e = ErrorFromTop(L, LUA_ERRRUN);
        CloseNow();
        throw e;
    }
    lua_settop(L, 0);
}

LuaVm::~LuaVm() {
    if (L) CloseNow();
}

const ClassInfo* LuaVm::Find(const std::type_info& type) const {
    const auto it = classes.find(std::type_index(type));
    return it == classes.end() ? nullptr : it->second.get();
}

void LuaVm::RequestClose() {
    closeRequested = true;
    callMarker = nullptr;
    if (depth == 0 && L) CloseNow();
}

void LuaVm::LeaveOutermostCall() {
    if (closeRequested && L) {
        CloseNow();  // drops keepAlive last
        return;
    }
    if (keepAlive) {
        const std::shared_ptr<LuaVm> last = std::move(keepAlive);  // destroys this VM on the way out
    }
}

void LuaVm::Release(std::shared_ptr<LuaVm>& owner) {
    if (owner && (owner->depth > 0 || owner->closing) && !owner->keepAlive && owner.use_count() == 1) {
        LuaVm& vm = *owner;
        vm.keepAlive = std::move(owner);
        return;
    }
    owner.reset();
}

void LuaVm::CloseNow() {
    lua_State* state = L;
    L = nullptr;
    closeRequested = true;
    callMarker = nullptr;
    closing = true;
    lua_close(state);
    closing = false;
    // Bound functions' storage may hold C++ objects; they go after every closure that used them.
    classesByName.clear();
    dynamicClasses.clear();
    classes.clear();
    delegates.clear();
    loaders.clear();
    if (keepAlive && depth == 0) {
        const std::shared_ptr<LuaVm> last = std::move(keepAlive);  // destroys this VM on the way out
    }
}

}  // namespace lua::detail

using lua::detail::LuaVm;
using lua::detail::StackGuard;

LuaEnv::LuaEnv() : m_vm(std::make_shared<LuaVm>()), m_generation(m_vm->generation) {}

LuaEnv::~LuaEnv() { Close(); }

bool LuaEnv::IsOpen() const { return m_vm && m_vm->Usable(); }

lua_State* LuaEnv::State() const { return IsOpen() ? m_vm->L : nullptr; }

int LuaEnv::CallDepth() const { return m_vm ? m_vm->depth : 0; }

void LuaEnv::AddLoader(LuaLoader loader) {
    if (!loader) throw std::invalid_argument("LuaEnv::AddLoader: empty loader");
    if (!IsOpen()) throw std::logic_error("LuaEnv::AddLoader: the Lua VM is closed");
    m_vm->loaders.push_back(std::move(loader));
}

void LuaEnv::AddPreload(std::string_view name, LuaCFunction open) {
    if (!open) throw std::invalid_argument("LuaEnv::AddPreload: null function");
    lua_State* L = State();
    if (!L) throw std::logic_error("LuaEnv::AddPreload: the Lua VM is closed");
    StackGuard guard(L);
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(L, open);
    lua_setfield(L, -2, std::string(name).c_str());
}

void LuaEnv::DoString(std::string_view text, std::string_view chunkName) {
    if (!IsOpen()) throw LuaError("the Lua VM is closed");
    lua::detail::CallScope scope(m_vm);
    lua_State* L = m_vm->L;
    StackGuard guard(L);
    lua::detail::PushMessageHandler(L);
    if (lua::detail::LoadChunk(L, text, std::string(chunkName).c_str()) != LUA_OK) {
        throw lua::detail::ErrorFromTop(L, LUA_ERRSYNTAX);
    }
    const int status = lua_pcall(L, 0, 0, guard.Top() + 1);
    if (status != LUA_OK) throw lua::detail::ErrorFromTop(L, status);
}

LuaRef LuaEnv::Load(std::string_view text, std::string_view chunkName) {
    lua_State* L = State();
    if (!L) throw LuaError("the Lua VM is closed");
    StackGuard guard(L);
    if (lua::detail::LoadChunk(L, text, std::string(chunkName).c_str()) != LUA_OK) {
        throw lua::detail::ErrorFromTop(L, LUA_ERRSYNTAX);
    }
    return LuaRef::FromStack(L, -1);
}

LuaRef LuaEnv::GlobalRef(std::string_view path) const {
    if (!IsOpen()) return {};
    lua::detail::CallScope scope(m_vm);
    lua_State* L = m_vm->L;
    StackGuard guard(L);
    lua_pushlstring(L, path.data(), path.size());
    lua::detail::ProtectedCall(L, guard, &lua::detail::LookupPath, 1, 1);
    return LuaRef::FromStack(L, -1);
}

std::vector<std::pair<std::string, LuaRef>> LuaEnv::TableFunctions(const LuaRef& table) const {
    std::vector<std::pair<std::string, LuaRef>> out;
    if (!IsOpen() || !table.IsValid()) return out;
    lua::detail::CallScope scope(m_vm);
    lua_State* L = m_vm->L;
    StackGuard guard(L);
    if (!lua_checkstack(L, 4)) return out;
    table.Push(L);
    if (!lua_istable(L, -1)) return out;
    const int t = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, t)) {
        // lua_type, not lua_isstring: a number key is not a name, and converting it would upset lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TFUNCTION) {
            std::size_t len = 0;
            const char* key = lua_tolstring(L, -2, &len);
            out.emplace_back(std::string(key, len), LuaRef::FromStack(L, -1));
        }
        lua_pop(L, 1);
    }
    return out;
}

void LuaEnv::SetFromTop(std::string_view path) {
    lua::detail::CallScope scope(m_vm);
    lua_State* L = m_vm->L;
    const int value = lua_gettop(L);
    const ScopeExit restore([L, value] { lua_settop(L, value - 1); });
    lua::detail::PushMessageHandler(L);
    lua_pushcfunction(L, &lua::detail::AssignPath);
    lua_pushlstring(L, path.data(), path.size());
    lua_pushvalue(L, value);
    const int status = lua_pcall(L, 2, 0, value + 1);
    if (status != LUA_OK) throw lua::detail::ErrorFromTop(L, status);
}

bool LuaEnv::GcStep(int size) {
    if (!IsOpen()) return false;
    lua::detail::CallScope scope(m_vm);
    lua_State* L = m_vm->L;
    StackGuard guard(L);
    lua_pushinteger(L, size < 0 ? 0 : size);
    lua::detail::ProtectedCall(L, guard, &lua::detail::GcStepFn, 1, 1);
    return lua_toboolean(L, -1) != 0;
}

void LuaEnv::FullGc() {
    if (!IsOpen()) return;
    lua::detail::CallScope scope(m_vm);
    lua_State* L = m_vm->L;
    StackGuard guard(L);
    lua_pushinteger(L, -1);
    lua::detail::ProtectedCall(L, guard, &lua::detail::GcStepFn, 1, 1);
}

void LuaEnv::Close() {
    if (!m_vm) return;
    m_vm->RequestClose();
    LuaVm::Release(m_vm);
}

}  // namespace engine
