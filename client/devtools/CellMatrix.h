#pragma once
// The walkable grid of a battle scene, as the level-building tool sees it: rows x columns cells of one size,
// enumerated column by column (all rows of column 0, then column 1, ...), each with its indices, its world
// position and whether it is blocked for good. ToLuaString writes the grid, the scene's four stand points and
// its battle-area outlines as Lua source into a table that the tool has already opened.
//
//   pathfinding::CellMatrix grid(rows, columns, 0.5f);
//   grid.At(x, z).position.y = 1.5f;
//   grid.At(x, z).blocked = true;
//   sw.WriteLine("return {");
//   grid.ToLuaString(sw, walls, *sceneRoot);   // closes the table

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Matrix4x4.h"
#include "engine/base/TextWriter.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/scene/SceneObject.h"

namespace pathfinding {

struct Cell {
    int x = 0;  // column, from 0
    int z = 0;  // row, from 0
    engine::Vector3 position;
    bool blocked = false;  // permanently blocked
};

// One battle area's outline: points on the ground plane (x, z as x, y). An area may be missing.
using WallPoints = std::optional<std::vector<engine::Vector2>>;

class CellMatrix {
public:
    // Caps the cell count so that a typo cannot allocate gigabytes.
    static constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;

    // Cells start unblocked at their centre on the ground: ((x + 0.5) * size, 0, (z + 0.5) * size). Throws
    // std::invalid_argument for fewer than one row or column, too many cells, or a size that is not above 0.
    CellMatrix(int rows, int columns, float cellSize);

    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    float GetCellSize() const { return m_cellSize; }
    // In enumeration order: column by column.
    const std::vector<Cell>& GetCells() const { return m_cells; }
    // Throws std::out_of_range outside the grid.
    Cell& At(int x, int z);
    const Cell& At(int x, int z) const;

    // The matrix's four rows as "{ a, b, c, d }" (three decimals), separated by ", ".
    static std::string MakeMatrixString(const engine::Matrix4x4& m44);
    // Writes the stand matrices of root's direct children "stand0".."stand3", the grid's size, the battle areas
    // (numbered from 1, missing ones keep their number) and the run-length cell table, then closes the caller's
    // table. A write error propagates.
    void ToLuaString(engine::TextWriter& sw, const std::vector<WallPoints>& wallPointList,
                     const engine::SceneObject& root) const;

private:
    std::size_t IndexOf(int x, int z) const;

    int m_rows;
    int m_columns;
    float m_cellSize;
    std::vector<Cell> m_cells;
};

}  // namespace pathfinding
