-- pathing: A* on a grid of walkable cells with costs (1-based coordinates).
local T = require("assert")
local pathing = require("pathing")

local SQRT2 = math.sqrt(2)

-- A grid from rows of text: '#' blocked, '.' cost 1, a digit that cost, 'h' cost 0.5; 'S' and 'G' mark start
-- and goal (cost 1).
local function fromRows(rows)
    local grid = pathing.new(#rows[1], #rows)
    local s, g
    for y, row in ipairs(rows) do
        for x = 1, #row do
            local c = row:sub(x, x)
            if c == "#" then grid:set(x, y, false)
            elseif c:match("%d") then grid:set(x, y, tonumber(c))
            elseif c == "h" then grid:set(x, y, 0.5)
            elseif c == "S" then s = {x, y}
            elseif c == "G" then g = {x, y} end
        end
    end
    return grid, s, g
end

-- Every step goes to a walkable neighbour (diagonals only when allowed, never across a blocked corner) and the
-- step costs add up to the reported cost.
local function checkPath(grid, path, cost, s, g, diagonal)
    T.eq({path[1].x, path[1].y}, s, "starts at the start")
    T.eq({path[#path].x, path[#path].y}, g, "ends at the goal")
    local sum = 0
    for i = 2, #path do
        local a, b = path[i - 1], path[i]
        local dx, dy = math.abs(b.x - a.x), math.abs(b.y - a.y)
        T.truthy(dx <= 1 and dy <= 1 and dx + dy >= 1, "step " .. i .. " is to a neighbour")
        local c = grid:get(b.x, b.y)
        T.truthy(c, "step " .. i .. " enters a walkable cell")
        if dx + dy == 2 then
            T.truthy(diagonal, "diagonal step without permission")
            T.truthy(grid:get(b.x, a.y) and grid:get(a.x, b.y), "step " .. i .. " cuts a corner")
            sum = sum + c * SQRT2
        else
            sum = sum + c
        end
    end
    T.near(sum, cost, 1e-9, "cost of the steps")
end

-- Plain Dijkstra over the same moves: the reference cost, or nil when unreachable.
local function referenceCost(grid, s, g, diagonal)
    local w, h = grid:size()
    local dist, done = {}, {}
    local function key(x, y) return (y - 1) * w + x end
    dist[key(s[1], s[2])] = 0
    while true do
        local best, bx, by
        for y = 1, h do
            for x = 1, w do
                local d = dist[key(x, y)]
                if d and not done[key(x, y)] and (not best or d < best) then best, bx, by = d, x, y end
            end
        end
        if not best then return nil end
        if bx == g[1] and by == g[2] then return best end
        done[key(bx, by)] = true
        for dy = -1, 1 do
            for dx = -1, 1 do
                local nx, ny = bx + dx, by + dy
                local diag = dx ~= 0 and dy ~= 0
                if (dx ~= 0 or dy ~= 0) and (diagonal or not diag) and nx >= 1 and ny >= 1 and nx <= w and ny <= h then
                    local c = grid:get(nx, ny)
                    if c and (not diag or (grid:get(nx, by) and grid:get(bx, ny))) then
                        local nd = best + c * (diag and SQRT2 or 1)
                        local k = key(nx, ny)
                        if not dist[k] or nd < dist[k] then dist[k] = nd end
                    end
                end
            end
        end
    end
end

local tests = {}

function tests.maze_shortest_path()
    -- The route along the top is 17 steps; the shortest goes down the left side: 15.
    local grid, s, g = fromRows({
        "S..#....",
        "##.#.##.",
        ".....#..",
        ".#####.#",
        ".......G",
    })
    local path, cost = grid:find(s[1], s[2], g[1], g[2])
    T.truthy(path, "a path exists")
    T.eq(#path - 1, 15, "steps")
    T.eq(cost, 15)
    checkPath(grid, path, cost, s, g, false)
    T.eq(path[2], {x = 2, y = 1}, "points are {x =, y =} tables")
end

function tests.costs_steer_the_path()
    local cases = {
        -- Expensive middle row: around the top, 7 steps of 1.
        {{"111111", "S9999G", "111111"}, false, 7},
        -- A bottom row cheaper than 1: six cells at 0.5, then 1 up into the goal.
        {{"......", "S9999G", "hhhhhh"}, false, 4},
        {{"S999G", "....."}, false, 6},
        {{".....", "S...G", "....."}, true, 4},
        {{"S....", ".....", ".....", ".....", "....G"}, true, 4 * SQRT2},
        {{"S#", "#G"}, true, nil},        -- the only diagonal crosses two blocked corners
        {{"S#", ".G"}, true, 2},          -- one blocked corner: no diagonal, around it
    }
    for i, c in ipairs(cases) do
        local grid, s, g = fromRows(c[1])
        local path, cost = grid:find(s[1], s[2], g[1], g[2], c[2])
        local expected = referenceCost(grid, s, g, c[2])
        T.near(expected or -1, c[3] or -1, 1e-9, "reference for case " .. i)
        if expected == nil then
            T.isnil(path, "case " .. i)
        else
            T.truthy(path, "case " .. i)
            T.near(cost, expected, 1e-9, "case " .. i)
            checkPath(grid, path, cost, s, g, c[2])
        end
    end
end

function tests.no_path_cases()
    local grid = fromRows({"....", ".##.", ".#..", ".#.#"})
    grid:set(3, 3, false)
    grid:set(4, 3, false)
    T.isnil(grid:find(1, 1, 3, 4), "walled in")
    T.isnil(grid:find(1, 1, 3, 4, true), "walled in, diagonals too")
    T.isnil(grid:find(2, 2, 1, 1), "blocked start")
    T.isnil(grid:find(1, 1, 2, 2), "blocked goal")
    local path, cost = grid:find(4, 1, 4, 1)
    T.eq(path, {{x = 4, y = 1}}, "start is the goal")
    T.eq(cost, 0)
end

function tests.matches_a_plain_search_on_random_grids()
    local state = 987654321
    local function rnd(n)
        state = (state * 1103515245 + 12345) % 2147483648
        return state % n
    end
    local costs = {0.25, 1, 1, 2, 3.5}
    for round = 1, 24 do
        local w, h = 6 + rnd(8), 5 + rnd(8)
        local grid = pathing.new(w, h)
        for y = 1, h do
            for x = 1, w do
                if rnd(100) < 28 then grid:set(x, y, false) else grid:set(x, y, costs[1 + rnd(#costs)]) end
            end
        end
        local s, g = {1 + rnd(w), 1 + rnd(h)}, {1 + rnd(w), 1 + rnd(h)}
        grid:set(s[1], s[2], 1)
        grid:set(g[1], g[2], 1)
        local diagonal = round % 2 == 0
        local expected = referenceCost(grid, s, g, diagonal)
        local path, cost = grid:find(s[1], s[2], g[1], g[2], diagonal)
        if expected == nil then
            T.isnil(path, "round " .. round)
        else
            T.truthy(path, "round " .. round)
            T.near(cost, expected, 1e-9, "round " .. round)
            checkPath(grid, path, cost, s, g, diagonal)
            T.eq(grid:find(s[1], s[2], g[1], g[2], diagonal), path, "the same query gives the same path")
        end
    end
end

function tests.cells_and_size()
    local grid = pathing.new(4, 3)
    T.eq({grid:size()}, {4, 3})
    T.eq(tostring(grid), "pathing.grid(4x3)")
    T.eq(grid:get(4, 3), 1, "cells start at cost 1")
    grid:set(4, 3, 2.5)
    T.eq(grid:get(4, 3), 2.5)
    grid:set(4, 3, false)
    T.eq(grid:get(4, 3), false)
    grid:set(4, 3, 1)
    T.eq(grid:get(4, 3), 1, "a blocked cell can be opened again")
end

function tests.bad_arguments_raise()
    local grid = pathing.new(10, 5)
    local cases = {
        {function() grid:find(0, 1, 2, 2) end, "out of range 1..10"},
        {function() grid:find(1, 1, 2, 6) end, "out of range 1..5"},
        {function() grid:find(1, 1, 11, 1) end, "out of range 1..10"},
        {function() grid:find(1, 1, 2, 2, 1) end, "boolean expected"},
        {function() grid:set(11, 1, 1) end, "out of range"},
        {function() grid:get(1, 0) end, "out of range"},
        {function() grid:set(1.5, 1, 1) end, "no integer representation"},
        {function() grid:set(1, 1, 0) end, "finite number above 0"},
        {function() grid:set(1, 1, -2) end, "finite number above 0"},
        {function() grid:set(1, 1, 0 / 0) end, "finite number above 0"},
        {function() grid:set(1, 1, math.huge) end, "finite number above 0"},
        {function() grid:set(1, 1, 1e308) end, "(a path's total must fit a number)"},
        {function() grid:set(1, 1, true) end, "cost (number) or false expected"},
        {function() grid:set(1, 1) end, "cost (number) or false expected"},
        {function() grid.find({}, 1, 1, 1, 1) end, "pathing.grid expected"},
        {function() pathing.new(0, 5) end, "must be at least 1x1"},
        {function() pathing.new(5, -1) end, "must be at least 1x1"},
        {function() pathing.new(3000, 3000) end, "at most 4194304 cells"},
        {function() pathing.new("5", 5) end, "integer expected, got string"},
    }
    for i, c in ipairs(cases) do T.raises(c[1], c[2]) end
    T.eq(getmetatable(grid), "pathing.grid", "the metatable is protected")
end

-- Costs close to the largest allowed still sum to a finite total: the path is found, not lost to an overflow.
function tests.huge_costs_sum_to_a_finite_total()
    local grid = pathing.new(3, 1)
    for x = 1, 3 do grid:set(x, 1, 1e306) end
    local path, cost = grid:find(1, 1, 3, 1)
    T.eq(#path, 3)
    T.eq(cost, 2e306)
    T.raises(function() pathing.new(3, 1):set(2, 1, 1e307) end, "at most")
end

return T.run(tests)
