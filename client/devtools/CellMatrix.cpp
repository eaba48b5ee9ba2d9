/*
 * Builds a grid of cells in one flat vector and writes it out as Lua source. The constructor's
 * fill order and the index formula must agree, because cell access computes a position in the
 * vector instead of searching for it. The Lua writer depends on the same order: it walks the
 * vector once, opens a column at row 0 and closes it at the last row. Indices count from 0 in C++
 * and from 1 in the Lua text.
 */
#include "client/devtools/CellMatrix.h"

#include <stdexcept>

#include "engine/base/Format.h"
#include "engine/scene/Transform.h"

namespace pathfinding {

namespace {

// Fixed-point text; negative zero is not negative, so it loses its sign.
std::string Fixed(float value, int decimals) {
    if (value == 0.0f) value = 0.0f;
    return engine::Format(decimals == 2 ? "{0:F2}" : "{0:F3}", value);
}

const char* Flag(bool blocked) { return blocked ? "1" : "0"; }

}  // namespace

// The checks come before the reserve, so a rejected size allocates no cells.
CellMatrix::CellMatrix(int rows, int columns, float cellSize) : m_rows(rows), m_columns(columns), m_cellSize(cellSize) {
    if (rows < 1 || columns < 1)
        throw std::invalid_argument(engine::Format("CellMatrix: {0} x {1} cells is not a grid", rows, columns));
    // Widened to 64 bits before multiplying: 65536 x 65536 would overflow an int and could slip
    // past the cap. A grid of exactly kMaxCells, such as 2048 x 2048, is accepted.
    if (static_cast<std::int64_t>(rows) * columns > kMaxCells)
        throw std::invalid_argument(engine::Format("CellMatrix: {0} x {1} cells are too many", rows, columns));
    // Written as a negated comparison so that NaN is rejected too.
    if (!(cellSize > 0.0f)) throw std::invalid_argument(engine::Format("CellMatrix: cell size {0} is not above 0", cellSize));
    m_cells.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (int x = 0; x < columns; ++x)
        for (int z = 0; z < rows; ++z)
            m_cells.push_back({x, z, {(x + 0.5f) * cellSize, 0.0f, (z + 0.5f) * cellSize}, false});
}

// Column-major: with 3 rows, cell (1, 2) is at 1 * 3 + 2 = 5, the sixth cell pushed by the
// constructor. The range check is needed because a z beyond the last row would otherwise land in
// the next column.
std::size_t CellMatrix::IndexOf(int x, int z) const {
    if (x < 0 || x >= m_columns || z < 0 || z >= m_rows)
        throw std::out_of_range(engine::Format("CellMatrix: no cell ({0}, {1}) in {2} rows x {3} columns", x, z,
                                               m_rows, m_columns));
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_rows) + static_cast<std::size_t>(z);
}

Cell& CellMatrix::At(int x, int z) { return m_cells[IndexOf(x, z)]; }

const Cell& CellMatrix::At(int x, int z) const { return m_cells[IndexOf(x, z)]; }

std::string CellMatrix::MakeMatrixString(const engine::Matrix4x4& m44) {
    std::string out;
    for (int row = 0; row < 4; ++row) {
        if (row > 0) out += ", ";
        out += "{ ";
        for (int col = 0; col < 4; ++col) {
            if (col > 0) out += ", ";
            out += Fixed(m44.Get(row, col), 3);
        }
        out += " }";
    }
    return out;
}

void CellMatrix::ToLuaString(engine::TextWriter& sw, const std::vector<WallPoints>& wallPointList,
                             const engine::SceneObject& root) const {
    for (int i = 0; i < 4; ++i) {
        // A stand point that is not found gets no line, so its matrix key is absent from the Lua
        // table.
        if (const engine::Transform* stand = root.GetTransform()->Find("stand" + std::to_string(i)))
            sw.WriteLine("\tmatrix" + std::to_string(i) + " = {" + MakeMatrixString(stand->GetLocalToWorldMatrix()) +
                         "},");
    }
    sw.WriteLine("rows=" + std::to_string(m_rows) + ",");
    sw.WriteLine("columns=" + std::to_string(m_columns) + ",");
    sw.WriteLine(engine::Format("cellSize={0:G7},", m_cellSize));

    sw.WriteLine("battleareas={");
    for (std::size_t k = 0; k < wallPointList.size(); ++k) {
        const WallPoints& area = wallPointList[k];
        if (!area) continue;  // the next area keeps its number
        sw.WriteLine("    [" + std::to_string(k + 1) + "]={");
        for (const engine::Vector2& p : *area) sw.WriteLine("        {x=" + Fixed(p.x, 2) + ",z=" + Fixed(p.y, 2) + "},");
        sw.WriteLine("    },");
    }
    sw.WriteLine("},");

    // Run-length along each column: an entry only where the height or the blocked flag changes.
    sw.WriteLine("matrix={");
    // Height and flag of the previous cell. These starting values are never compared, because the
    // first cell has z 0 and takes the branch that writes both in full.
    float height = 0.0f;
    bool blocked = false;
    for (const Cell& c : m_cells) {
        const engine::Vector3& p = c.position;
        // Row 0 is written in full, so no column depends on the one before it. Take cell size 0.5
        // and a first column with heights 0, 0, 1.5, 1.5, of which only the last cell is blocked.
        // Row [1] gets x=0.25, y=0.00, z=0.25 and flag 0; row [2] is left out; [3] holds only
        // y=1.50; [4] holds an empty table and flag 1.
        if (c.z == 0) {
            sw.Write("[" + std::to_string(c.x + 1) + "]={\n");
            sw.Write("    [1]={{x=" + Fixed(p.x, 2) + ",y=" + Fixed(p.y, 2) + ",z=" + Fixed(p.z, 2) + "}," +
                     Flag(c.blocked) + ",},\n");
            height = p.y;
        } else if (p.y != height) {
            std::string entry = "    [" + std::to_string(c.z + 1) + "]={{y=" + Fixed(p.y, 2) + ",},";
            if (c.blocked != blocked) entry += std::string(Flag(c.blocked)) + ",";
            sw.Write(entry + "},\n");
            height = p.y;
        } else if (c.blocked != blocked) {
            sw.Write("    [" + std::to_string(c.z + 1) + "]={{}," + Flag(c.blocked) + ",},\n");
        }
        blocked = c.blocked;
        // Tested outside the branches above, since the last row may have written nothing, and in a
        // one-row grid it is also the first.
        if (c.z == m_rows - 1) sw.Write("},\n");
    }
    sw.WriteLine("},");
    // Closes the table that the caller opened, so nothing more can be added to it after this call.
    sw.WriteLine("}\n");
}

}  // namespace pathfinding
