/*
 * Keeps a grid of walking costs and searches it with A* for the cheapest route between two cells.
 * One flat, row-by-row array holds the cost of each cell, and the bounds check that turns a point
 * into an array position guards the setters and the search alike. A search works on its own
 * best-cost and parent arrays and leaves the grid unchanged, so one search does not affect the
 * next. A better route to a cell pushes a second queue entry instead of updating the first, and
 * the outdated one is dropped when it surfaces.
 */
#include "engine/lua/ModulePathGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>
#include <stdexcept>
#include <string>

namespace engine::pathing {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;

struct OpenNode {
    double f;
    double g;
    std::uint32_t seq;  // push order: the last tie-break, so equal paths are chosen the same way every run
    std::int32_t index;
};

// Lowest f first; among equal f the deeper node (larger g, nearer the goal), then the earlier push.
struct LaterFirst {
    // std::priority_queue keeps the greatest element on top, so this returns true when a must come
    // out after b.
    bool operator()(const OpenNode& a, const OpenNode& b) const {
        if (a.f != b.f) return a.f > b.f;
        if (a.g != b.g) return a.g < b.g;
        return a.seq > b.seq;
    }
};

struct Step {
    int dx, dy;
    bool diagonal;
};
// Straight steps must stay ahead of the diagonal ones: Find leaves the loop at the first diagonal
// entry when diagonals are off.
constexpr Step kSteps[] = {
    {1, 0, false}, {-1, 0, false}, {0, 1, false}, {0, -1, false},
    {1, 1, true},  {-1, 1, true},  {1, -1, true}, {-1, -1, true},
};

}  // namespace

// Each side is checked before the product is formed, so the multiplication cannot overflow.
// 4096x1024 is exactly the limit and passes; 4096x1025 throws.
void PathGrid::CheckSize(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1 || width > kMaxCells || height > kMaxCells || width * height > kMaxCells) {
        throw std::invalid_argument("grid size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " must be at least 1x1 and at most " + std::to_string(kMaxCells) + " cells");
    }
}

PathGrid::PathGrid(int width, int height) : m_width(width), m_height(height) {
    CheckSize(width, height);
    m_cost.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1.0);
}

// Row-major position: on a grid 10 wide, (3, 2) gives 2 * 10 + 3 = 23.
std::size_t PathGrid::Index(GridPoint p) const {
    if (!Contains(p)) {
        throw std::out_of_range("cell (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is outside the " +
                                std::to_string(m_width) + "x" + std::to_string(m_height) + " grid");
    }
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(p.x);
}

double PathGrid::MaxCost() const {
    // A path has fewer steps than cells, each at most sqrt(2) times a cost, and the estimate stays below twice
    // that: with this bound every sum the search makes stays below half the largest double.
    return std::numeric_limits<double>::max() / (8.0 * static_cast<double>(m_cost.size()));
}

// The negated comparisons also refuse NaN, for which every ordering test is false. Zero has to be
// refused because it would mark the cell as blocked.
void PathGrid::SetCost(GridPoint p, double cost) {
    if (!(cost > 0) || !(cost <= MaxCost())) {
        char text[160];
        std::snprintf(text, sizeof text, "cell cost must be above 0 and at most %.14g on this grid, got %.14g",
                      MaxCost(), cost);
        throw std::invalid_argument(text);
    }
    m_cost[Index(p)] = cost;
}

void PathGrid::SetBlocked(GridPoint p) { m_cost[Index(p)] = 0; }

std::optional<double> PathGrid::Cost(GridPoint p) const {
    const double c = m_cost[Index(p)];
    if (c == 0) return std::nullopt;
    return c;
}

std::optional<GridPath> PathGrid::Find(GridPoint start, GridPoint goal, bool diagonal) const {
    const std::size_t startIndex = Index(start), goalIndex = Index(goal);
    if (m_cost[startIndex] == 0 || m_cost[goalIndex] == 0) return std::nullopt;
    if (startIndex == goalIndex) return GridPath{{start}, 0};

    // Scaling the distance by the cheapest cell keeps the estimate a lower bound whatever the costs are.
    double minCost = std::numeric_limits<double>::infinity();
    for (const double c : m_cost)
        if (c > 0) minCost = std::min(minCost, c);
    // With diagonals, the shorter axis is covered by diagonal steps and the rest by straight ones:
    // 5 across and 2 down gives 5 + 0.4142 * 2 = 5.83, against 7 without diagonals.
    const auto estimate = [&](int x, int y) {
        const double dx = std::abs(x - goal.x), dy = std::abs(y - goal.y);
        const double d = diagonal ? std::max(dx, dy) + (kSqrt2 - 1) * std::min(dx, dy) : dx + dy;
        return d * minCost;
    };
    const auto walkable = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < m_width && y < m_height &&
               m_cost[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] > 0;
    };

    // Infinity means the cell has not been reached yet, and parent -1 means nothing leads to it.
    std::vector<double> g(m_cost.size(), std::numeric_limits<double>::infinity());
    std::vector<std::int32_t> parent(m_cost.size(), -1);
    std::priority_queue<OpenNode, std::vector<OpenNode>, LaterFirst> open;
    std::uint32_t seq = 0;
    g[startIndex] = 0;
    open.push({estimate(start.x, start.y), 0, seq++, static_cast<std::int32_t>(startIndex)});

    while (!open.empty()) {
        const OpenNode node = open.top();
        open.pop();
        const auto index = static_cast<std::size_t>(node.index);
        if (node.g > g[index]) continue;  // superseded by a cheaper entry
        // Stop when the goal is taken out, not when it is first pushed: until then a cheaper way
        // in may still turn up.
        if (index == goalIndex) break;
        const int x = static_cast<int>(index % static_cast<std::size_t>(m_width));
        const int y = static_cast<int>(index / static_cast<std::size_t>(m_width));
        for (const Step& s : kSteps) {
            if (s.diagonal && !diagonal) break;
            const int nx = x + s.dx, ny = y + s.dy;
            if (!walkable(nx, ny)) continue;
            // Going from (2, 2) to (3, 3) needs both (3, 2) and (2, 3) walkable.
            if (s.diagonal && (!walkable(nx, y) || !walkable(x, ny))) continue;
            const std::size_t next = static_cast<std::size_t>(ny) * static_cast<std::size_t>(m_width) +
                                     static_cast<std::size_t>(nx);
            // Only the entered cell is paid for, so the start's own cost never counts. A diagonal
            // step into a cell of cost 3 adds about 4.24.
            const double ng = node.g + m_cost[next] * (s.diagonal ? kSqrt2 : 1.0);
            if (ng < g[next]) {
                g[next] = ng;
                parent[next] = node.index;
                open.push({ng + estimate(nx, ny), ng, seq++, static_cast<std::int32_t>(next)});
            }
        }
    }
    // A start equal to the goal has already returned, so a goal without a parent was never
    // reached.
    if (parent[goalIndex] < 0) return std::nullopt;

    GridPath path;
    path.cost = g[goalIndex];
    // The start keeps parent -1, since no sum of positive costs beats its 0, and that ends the
    // walk.
    for (std::int32_t i = static_cast<std::int32_t>(goalIndex); i >= 0; i = parent[static_cast<std::size_t>(i)]) {
        path.points.push_back({i % m_width, i / m_width});
    }
    std::reverse(path.points.begin(), path.points.end());
    return path;
}

}  // namespace engine::pathing
