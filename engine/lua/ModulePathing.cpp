// "pathing": A* on a grid of walkable cells with costs, for the scripts' unit movement. Coordinates are 1-based
// like the scripts' grid tables; a coordinate outside the grid is a Lua error.

#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/lua/ModulePathGrid.h"
#include "engine/lua/ModuleSupport.h"
#include "engine/lua/NativeModules.h"

namespace {

using engine::pathing::GridPoint;
using engine::pathing::PathGrid;
using namespace engine::lua::modules;

// Names the metatable in the Lua registry and is what luaL_checkudata compares against, so New, Gc
// and CheckGrid must all use this same key.
constexpr const char* kMeta = "pathing.grid";

PathGrid& CheckGrid(lua_State* L) { return *static_cast<PathGrid*>(luaL_checkudata(L, 1, kMeta)); }

// Reads two arguments, arg and arg + 1, and shifts them to 0-based: a script's (1, 1) becomes {0,
// 0}, and x = 10 on a grid 10 wide becomes 9.
GridPoint CheckPoint(lua_State* L, const PathGrid& grid, int arg) {
    const auto x = static_cast<int>(CheckIntegerIn(L, arg, 1, grid.Width()));
    const auto y = static_cast<int>(CheckIntegerIn(L, arg + 1, 1, grid.Height()));
    return {x - 1, y - 1};
}

// The size is checked on the full lua_Integer values because a cast to int could turn 4294967297
// into 1 and build the wrong grid. The grid lives inside the userdata block, so Lua owns its
// memory.
int New(lua_State* L) {
    return Guarded(L, [L] {
        const lua_Integer w = CheckInteger(L, 1), h = CheckInteger(L, 2);
        try {
            PathGrid::CheckSize(w, h);  // before the casts below
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(std::string("pathing.new: ") + e.what());
        }
        void* memory = lua_newuserdata(L, sizeof(PathGrid));
        new (memory) PathGrid(static_cast<int>(w), static_cast<int>(h));
        luaL_setmetatable(L, kMeta);  // only now: __gc must not run on a grid that was never built
        return 1;
    });
}

// Runs only the destructor, which releases the cost array; Lua frees the block itself.
int Gc(lua_State* L) {
    static_cast<PathGrid*>(luaL_checkudata(L, 1, kMeta))->~PathGrid();
    return 0;
}

int Set(lua_State* L) {
    PathGrid& grid = CheckGrid(L);
    const GridPoint p = CheckPoint(L, grid, 2);
    // Only a real false blocks the cell. A missing or nil fourth argument falls through to the
    // type error, so a forgotten cost does not block anything.
    if (lua_type(L, 4) == LUA_TBOOLEAN && !lua_toboolean(L, 4)) {
        grid.SetBlocked(p);
        return 0;
    }
    // Tested by type because lua_tonumber would also accept a numeric string.
    if (lua_type(L, 4) != LUA_TNUMBER) TypeError(L, 4, "cost (number) or false");
    const lua_Number cost = lua_tonumber(L, 4);
    luaL_argcheck(L, cost > 0 && std::isfinite(cost), 4, "cost must be a finite number above 0");
    // The limits SetCost enforces are tested here first, since it reports them with a C++
    // exception and this function does not run under Guarded.
    if (!(cost <= grid.MaxCost())) {
        lua_pushfstring(L, "cost must be at most %f on this grid (a path's total must fit a number)", grid.MaxCost());
        return luaL_argerror(L, 4, lua_tostring(L, -1));
    }
    grid.SetCost(p, cost);
    return 0;
}

// A blocked cell reads as false, the same value set takes to block it.
int Get(lua_State* L) {
    const PathGrid& grid = CheckGrid(L);
    const auto cost = grid.Cost(CheckPoint(L, grid, 2));
    if (cost) lua_pushnumber(L, *cost);
    else lua_pushboolean(L, 0);
    return 1;
}

// find(sx, sy, gx, gy[, diagonal]) -> {{x=, y=}, ...}, cost   or nil
int Find(lua_State* L) {
    const PathGrid& grid = CheckGrid(L);
    const GridPoint start = CheckPoint(L, grid, 2);
    const GridPoint goal = CheckPoint(L, grid, 4);
    if (!lua_isnoneornil(L, 6) && lua_type(L, 6) != LUA_TBOOLEAN) TypeError(L, 6, "boolean");
    // An absent or nil argument counts as false, so diagonal steps are off by default.
    const bool diagonal = lua_toboolean(L, 6) != 0;
    return Guarded(L, [&] {
        const auto path = grid.Find(start, goal, diagonal);
        if (!path) {
            lua_pushnil(L);
            return 1;
        }
        // When start and goal are the same walkable cell, the list holds that one point and the
        // cost is 0.
        lua_createtable(L, static_cast<int>(path->points.size()), 0);
        lua_Integer n = 0;
        for (const GridPoint& p : path->points) {
            lua_createtable(L, 0, 2);
            // Back to the scripts' 1-based coordinates, undoing CheckPoint's shift.
            lua_pushinteger(L, p.x + 1);
            lua_setfield(L, -2, "x");
            lua_pushinteger(L, p.y + 1);
            lua_setfield(L, -2, "y");
            lua_rawseti(L, -2, ++n);
        }
        lua_pushnumber(L, path->cost);
        return 2;
    });
}

int Size(lua_State* L) {
    const PathGrid& grid = CheckGrid(L);
    lua_pushinteger(L, grid.Width());
    lua_pushinteger(L, grid.Height());
    return 2;
}

int ToString(lua_State* L) {
    const PathGrid& grid = CheckGrid(L);
    lua_pushfstring(L, "pathing.grid(%dx%d)", grid.Width(), grid.Height());
    return 1;
}

const luaL_Reg kMethods[] = {
    {"set", Set}, {"get", Get}, {"find", Find}, {"size", Size}, {nullptr, nullptr},
};

const luaL_Reg kFunctions[] = {
    {"new", New},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_pathing(lua_State* L) {
    luaL_newmetatable(L, kMeta);
    lua_pushcfunction(L, Gc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, ToString);
    lua_setfield(L, -2, "__tostring");
    // The method table becomes __index, which is how grid:find(...) reaches Find with the grid as
    // argument 1.
    luaL_newlib(L, kMethods);
    lua_setfield(L, -2, "__index");
    lua_pushstring(L, kMeta);
    lua_setfield(L, -2, "__metatable");  // keeps scripts from reaching __gc
    // The metatable stays in the Lua registry under kMeta, where New looks it up.
    lua_pop(L, 1);
    luaL_newlib(L, kFunctions);
    return 1;
}
