#pragma once
// The Lua VM wrapper. One LuaEnv owns one Lua 5.3 state:
// - standard libraries without dofile, loadfile and package.loadlib; `load` accepts text chunks only;
// - `require` searches package.preload, then the loaders added with AddLoader, and nothing else (never the
//   file system);
// - chunks are text only, a leading UTF-8 BOM is dropped;
// - errors from running Lua code throw engine::LuaError with the message and Lua's traceback;
// - Close() (or the destructor) during a call into Lua waits until the outermost call returns; from then on the
//   env reads as closed and new calls do nothing.
// Every VM gets a generation number from one process-wide counter; LuaRefs carry it to detect a closed VM.
// Main thread only. Needs no Lua header: bindings include engine/lua/Class.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/lua/Convert.h"
#include "engine/lua/LuaError.h"
#include "engine/lua/LuaFunction.h"
#include "engine/lua/LuaRef.h"

namespace engine {

namespace lua::detail {
class LuaVm;
}

using LuaCFunction = int (*)(lua_State*);

// What a loader gives for a module: the chunk text and the name it is loaded under ("Common/Main.lua" shows in
// messages as "Common/Main.lua:3:"). An empty name means the module name. A loader whose text already sits in
// memory that outlives the load (a cached asset) may hand it as `text` instead of copying it into `bytes`; a
// non-empty `text` is the chunk, read before anything else runs.
struct LuaChunk {
    std::string bytes;
    std::string chunkName;
    std::string_view text = {};

    std::string_view Text() const { return text.empty() ? std::string_view(bytes) : text; }
};

// Answers a module name with a chunk, or nullopt when the module is not its own.
using LuaLoader = std::function<std::optional<LuaChunk>(const std::string& moduleName)>;

class LuaEnv {
public:
    LuaEnv();
    ~LuaEnv();
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;

    bool IsOpen() const;
    // This VM's generation (unique in the process, never 0).
    std::uint64_t Generation() const { return m_generation; }
    // The main state, null once closed (or closing).
    lua_State* State() const;
    // Nesting depth of calls from C++ into this VM that are running now.
    int CallDepth() const;

    // Loaders are asked in the order added, after package.preload.
    void AddLoader(LuaLoader loader);
    // package.preload[name] = open
    void AddPreload(std::string_view name, LuaCFunction open);

    // Compiles and runs a text chunk. The chunk name is used as Lua uses it ("chunk" shows as [string "chunk"];
    // "@name" shows as name).
    void DoString(std::string_view text, std::string_view chunkName = "chunk");
    // Compiles a text chunk into a function without running it; a syntax error throws LuaError.
    LuaRef Load(std::string_view text, std::string_view chunkName = "chunk");

    // The function at a global path ("Update", "GameMain.StartUpdater"), looked up now; empty when the path
    // does not name a function.
    template <class Sig>
    LuaFunction<Sig> Global(std::string_view path) const {
        LuaRef ref = GlobalRef(path);
        if (ref.Type() != 6 /* LUA_TFUNCTION */) return {};
        return LuaFunction<Sig>(std::move(ref));
    }
    // The value at a global path (nil when a part is missing), converted to T; a mismatch throws LuaError.
    template <class T>
    T Get(std::string_view path) const;
    // Sets the value at a global path, creating missing tables on the way.
    template <class T>
    void Set(std::string_view path, const T& value);

    // Per-frame housekeeping hook for the host; nothing is pending here (bound objects are released by the
    // collector's finalizers), so it does nothing.
    void Tick() {}

    // One incremental garbage-collection step of the given size; true when it finished a cycle.
    bool GcStep(int size);
    void FullGc();

    void Close();

    // The reference to whatever the global path holds (empty when nil).
    LuaRef GlobalRef(std::string_view path) const;
    // The entries of a table with a string key and a function value, in the table's own (unspecified) order;
    // empty for anything that is not a table. No metamethod runs.
    std::vector<std::pair<std::string, LuaRef>> TableFunctions(const LuaRef& table) const;

private:
    void SetFromTop(std::string_view path);

    std::shared_ptr<lua::detail::LuaVm> m_vm;
    std::uint64_t m_generation;
};

template <class T>
T LuaEnv::Get(std::string_view path) const {
    const LuaRef ref = GlobalRef(path);
    lua_State* L = State();
    if (!L) throw LuaError("the Lua VM is closed");
    ref.Push(L);
    const int top = lua::detail::Top(L);
    try {
        T value = lua::Convert<T>::Get(L, top);
        lua::detail::SetTop(L, top - 1);
        return value;
    } catch (const lua::ArgError& e) {
        lua::detail::SetTop(L, top - 1);
        throw LuaError("bad value at '" + std::string(path) + "' (" + e.what() + ")");
    }
}

template <class T>
void LuaEnv::Set(std::string_view path, const T& value) {
    lua_State* L = State();
    if (!L) throw LuaError("the Lua VM is closed");
    lua::Push(L, value);
    SetFromTop(path);
}

}  // namespace engine
