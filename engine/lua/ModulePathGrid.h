#pragma once
// The grid behind the "pathing" Lua module: cells that are walkable with a cost, or blocked, and A* between two
// cells. Coordinates here are 0-based; the Lua face adds one.

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::pathing {

struct GridPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(GridPoint, GridPoint) = default;
};

struct GridPath {
    std::vector<GridPoint> points;  // start first, goal last
    double cost = 0;                // sum of the costs of the steps
};

class PathGrid {
public:
    // Caps the cell count so that a typo cannot allocate gigabytes.
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;

    // Throws std::invalid_argument for a size below 1x1 or above kMaxCells.
    static void CheckSize(std::int64_t width, std::int64_t height);
    // Every cell starts walkable with cost 1. Checks the size as CheckSize does.
    PathGrid(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(GridPoint p) const { return p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height; }

    // The cost of entering the cell: a number above 0 and at most MaxCost() (throws std::invalid_argument
    // otherwise), so that no path's total, nor the search's estimates, can overflow a double.
    void SetCost(GridPoint p, double cost);
    double MaxCost() const;
    void SetBlocked(GridPoint p);
    // nullopt for a blocked cell.
    std::optional<double> Cost(GridPoint p) const;

    // The cheapest path, or nullopt when the start or the goal is blocked or the goal cannot be reached.
    // A step costs the entered cell's cost, times sqrt(2) for a diagonal step. Diagonal steps (when allowed)
    // never cut a corner: both cells beside the diagonal must be walkable. Equal-cost choices are made the same
    // way every time. Throws std::out_of_range for a point outside the grid.
    std::optional<GridPath> Find(GridPoint start, GridPoint goal, bool diagonal) const;

private:
    std::size_t Index(GridPoint p) const;

    int m_width;
    int m_height;
    std::vector<double> m_cost;  // 0 = blocked
};

}  // namespace engine::pathing
