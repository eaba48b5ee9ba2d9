// The grid export as Lua source: the worked example against its golden text, then the number forms, gaps in
// the battle areas, the run-length rules along a column, the stand children and a failing writer.

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/devtools/CellMatrix.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Vector2;
using pathfinding::CellMatrix;

class CellMatrixTest : public ::testing::Test {
protected:
    // Each call makes a new object, so an export given *Root() sees a scene root without stand
    // children.
    engine::SceneObject* Root() { return engine::SceneObject::Create("Scene"); }
    engine::SceneObject* Child(engine::SceneObject* parent, const std::string& name) {
        auto* child = engine::SceneObject::Create(name);
        // Passing false keeps the child's local values, so positions that a test sets afterwards
        // are relative to the parent.
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        return child;
    }
    std::string Export(const CellMatrix& grid, const std::vector<pathfinding::WallPoints>& walls,
                       const engine::SceneObject& root, const std::string& newLine = "\n") {
        std::ostringstream out;
        engine::TextWriter sw(out, newLine);
        grid.ToLuaString(sw, walls, root);
        return out.str();
    }
    // The text between the "matrix={" line and the closing lines.
    std::string CellTable(const CellMatrix& grid) {
        const std::string text = Export(grid, {}, *Root());
        const std::string open = "matrix={\n";
        // The cut works only with the "\n" terminator: it starts right after the opening line and
        // drops the fixed six-character tail, "},", "}" and an empty line. What remains is the
        // column blocks alone.
        const auto from = text.find(open) + open.size();
        return text.substr(from, text.size() - from - std::string("},\n}\n\n").size());
    }

    // No test steps the player; the export reads the transforms just as they were set, without a
    // frame in between.
    engine::Player m_player;
};

TEST_F(CellMatrixTest, WritesTheWorkedExample) {
    engine::SceneObject* root = Root();
    Child(root, "stand0")->GetTransform()->SetLocalPosition({5.0f, 0.0f, 2.0f});
    Child(root, "stands")->GetTransform()->SetLocalPosition({9.0f, 9.0f, 9.0f});  // not a stand point
    // Four rows run along z and two columns along x, and a cell's position is its centre: column 2
    // lies at (1 + 0.5) * 0.5 = 0.75. Indices are written from one, so At(0, 2) appears as [3].
    // Row 2 equals row 1 and is left out, and row 4 changes only the flag, hence the empty braces.
    CellMatrix grid(4, 2, 0.5f);
    grid.At(0, 2).position.y = 1.5f;
    grid.At(0, 3).position.y = 1.5f;
    grid.At(0, 3).blocked = true;
    const std::vector<pathfinding::WallPoints> walls = {
        std::vector<Vector2>{{1.0f, -3.456f}, {2.5f, 0.0f}}, std::nullopt, std::vector<Vector2>{{0.0f, 0.0f}}};

    EXPECT_EQ(Export(grid, walls, *root),
              "\tmatrix0 = {{ 1.000, 0.000, 0.000, 5.000 }, { 0.000, 1.000, 0.000, 0.000 }, "
              "{ 0.000, 0.000, 1.000, 2.000 }, { 0.000, 0.000, 0.000, 1.000 }},\n"
              "rows=4,\n"
              "columns=2,\n"
              "cellSize=0.5,\n"
              "battleareas={\n"
              "    [1]={\n"
              "        {x=1.00,z=-3.46},\n"
              "        {x=2.50,z=0.00},\n"
              "    },\n"
              "    [3]={\n"
              "        {x=0.00,z=0.00},\n"
              "    },\n"
              "},\n"
              "matrix={\n"
              "[1]={\n"
              "    [1]={{x=0.25,y=0.00,z=0.25},0,},\n"
              "    [3]={{y=1.50,},},\n"
              "    [4]={{},1,},\n"
              "},\n"
              "[2]={\n"
              "    [1]={{x=0.75,y=0.00,z=0.25},0,},\n"
              "},\n"
              "},\n"
              "}\n\n");
}

TEST_F(CellMatrixTest, LinesTakeTheWritersTerminatorAndVerbatimTextKeepsItsOwn) {
    CellMatrix grid(1, 1, 1.0f);
    // Two kinds of line end are expected in one text. The header and section lines take the
    // writer's "\r\n", while the column blocks and the final brace keep a plain "\n".
    EXPECT_EQ(Export(grid, {}, *Root(), "\r\n"),
              "rows=1,\r\ncolumns=1,\r\ncellSize=1,\r\nbattleareas={\r\n},\r\nmatrix={\r\n"
              "[1]={\n    [1]={{x=0.50,y=0.00,z=0.50},0,},\n},\n"
              "},\r\n}\n\r\n");
}

TEST_F(CellMatrixTest, WritesOnlyTheStandChildrenThatExist) {
    engine::SceneObject* root = Root();
    // stand2 is created before stand0, but the output must go by number: matrix0 stands at the
    // very start of the text, and the rows line follows directly after the matrix2 line.
    Child(root, "stand2")->GetTransform()->SetLocalPosition({0.0f, 7.0f, 0.0f});
    Child(root, "stand0")->GetTransform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    Child(Child(root, "group"), "stand1");  // not a direct child
    const std::string text = Export(CellMatrix(1, 1, 1.0f), {}, *root);
    const auto m0 = text.find("\tmatrix0 = {{ 1.000, 0.000, 0.000, 1.000 }");
    const auto m2 = text.find("\tmatrix2 = {{ 1.000, 0.000, 0.000, 0.000 }, { 0.000, 1.000, 0.000, 7.000 }");
    EXPECT_EQ(m0, 0u);
    EXPECT_NE(m2, std::string::npos);
    EXPECT_EQ(text.find("matrix1"), std::string::npos);
    EXPECT_EQ(text.find("matrix3"), std::string::npos);
    EXPECT_EQ(text.find("rows="), text.find('\n', m2) + 1);
}

TEST_F(CellMatrixTest, StandMatricesAreWorldMatricesRowByRow) {
    engine::SceneObject* root = Root();
    root->GetTransform()->SetLocalPosition({1000.0f, 0.0f, 0.0f});
    root->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    engine::SceneObject* stand = Child(root, "stand3");
    // The parent's scale and offset are part of the result: 1000 + 2 * 117.25 = 1234.5 and 2 *
    // -0.03125 = -0.0625, which is written as -0.063. All these values are exact in binary, so the
    // last digit shows the rounding rule and not float noise.
    stand->GetTransform()->SetLocalPosition({117.25f, 0.0f, -0.03125f});
    const std::string text = Export(CellMatrix(1, 1, 1.0f), {}, *root);
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "\tmatrix3 = {{ 2.000, 0.000, 0.000, 1234.500 }, { 0.000, 2.000, 0.000, 0.000 }, "
              "{ 0.000, 0.000, 2.000, -0.063 }, { 0.000, 0.000, 0.000, 1.000 }},");
}

TEST_F(CellMatrixTest, NumberForms) {
    struct Case {
        float x, z;
        const char* line;
    };
    const Case cases[] = {
        {-3.456f, 3.454f, "        {x=-3.46,z=3.45},"},   // rounded, sign kept
        {0.125f, -0.125f, "        {x=0.13,z=-0.13},"},   // exact ties away from zero
        {-0.001f, -0.0f, "        {x=-0.00,z=0.00},"},    // negative rounds to "-0.00"; negative zero is not negative
        {1234567.0f, 12.0f, "        {x=1234567.00,z=12.00},"},  // no group separator
    };
    for (const Case& c : cases) {
        // Each case is a single point in a single battle area. The search text includes the lines
        // around it, so extra characters or a second point would not match.
        const std::string text = Export(CellMatrix(1, 1, 1.0f), {std::vector<Vector2>{{c.x, c.z}}}, *Root());
        EXPECT_NE(text.find(std::string("    [1]={\n") + c.line + "\n    },\n"), std::string::npos) << c.line;
    }
    struct Size {
        float size;
        const char* line;
    };
    // The cell size has no fixed number of decimals: 1 is written without a point, and a third
    // with seven digits. The line ends on both sides of the search text make sure that the whole
    // line is compared.
    for (const Size& s : {Size{1.0f, "cellSize=1,"}, Size{0.1f, "cellSize=0.1,"}, Size{2.25f, "cellSize=2.25,"},
                          Size{1.0f / 3.0f, "cellSize=0.3333333,"}})
        EXPECT_NE(Export(CellMatrix(1, 1, s.size), {}, *Root()).find(std::string("\n") + s.line + "\n"),
                  std::string::npos)
            << s.line;
}

TEST_F(CellMatrixTest, MissingBattleAreasKeepTheirNumbers) {
    // An absent area is skipped but still uses up its number, while an empty one writes an empty
    // block. Index 1 therefore becomes [2] and index 3 becomes [4].
    const std::vector<pathfinding::WallPoints> walls = {std::nullopt, std::vector<Vector2>{}, std::nullopt,
                                                        std::vector<Vector2>{{1.0f, 2.0f}}};
    const std::string text = Export(CellMatrix(1, 1, 1.0f), walls, *Root());
    EXPECT_NE(text.find("battleareas={\n    [2]={\n    },\n    [4]={\n        {x=1.00,z=2.00},\n    },\n},\nmatrix={"),
              std::string::npos);
}

TEST_F(CellMatrixTest, ColumnsCarryOnlyTheChanges) {
    struct Cell {
        float y;
        bool blocked;
    };
    struct Case {
        const char* name;
        std::vector<Cell> column;  // one column, rows from 0
        const char* table;
    };
    // A first cell is written in full, and a later one only where it differs from the cell before.
    // In the third case row 2 changes height and flag, row 3 nothing, and row 4 only the height,
    // so [3] is absent and [4] has no flag. In the last case 0.001 prints as 0.00 but still counts
    // as a change.
    const Case cases[] = {
        {"uniform column", {{0.5f, false}, {0.5f, false}, {0.5f, false}},
         "[1]={\n    [1]={{x=0.50,y=0.50,z=0.50},0,},\n},\n"},
        {"blocked first cell, then unblocked at the same height", {{0.0f, true}, {0.0f, false}},
         "[1]={\n    [1]={{x=0.50,y=0.00,z=0.50},1,},\n    [2]={{},0,},\n},\n"},
        {"height and flag change together", {{0.0f, false}, {-2.0f, true}, {-2.0f, true}, {1.0f, true}},
         "[1]={\n    [1]={{x=0.50,y=0.00,z=0.50},0,},\n    [2]={{y=-2.00,},1,},\n    [4]={{y=1.00,},},\n},\n"},
        {"one row", {{3.0f, true}}, "[1]={\n    [1]={{x=0.50,y=3.00,z=0.50},1,},\n},\n"},
        {"heights compare exactly", {{0.0f, false}, {0.001f, false}, {0.001f, false}},
         "[1]={\n    [1]={{x=0.50,y=0.00,z=0.50},0,},\n    [2]={{y=0.00,},},\n},\n"},
    };
    for (const Case& c : cases) {
        CellMatrix grid(static_cast<int>(c.column.size()), 1, 1.0f);
        for (std::size_t z = 0; z < c.column.size(); ++z) {
            grid.At(0, static_cast<int>(z)).position.y = c.column[z].y;
            grid.At(0, static_cast<int>(z)).blocked = c.column[z].blocked;
        }
        EXPECT_EQ(CellTable(grid), c.table) << c.name;
    }
}

TEST_F(CellMatrixTest, EachColumnStartsFromItsFirstCellButTheFlagCarriesOver) {
    // The remembered flag runs on across columns: column 2's first cell resets the height, not the flag, so its
    // second cell (unblocked after a blocked last cell of column 1) is written.
    CellMatrix grid(2, 2, 1.0f);
    grid.At(0, 1).blocked = true;
    // Column 1 ends blocked, yet column 2 is expected with just its first cell, written in full
    // with flag 0. Its second cell has the same height and flag, so it adds no entry.
    EXPECT_EQ(CellTable(grid),
              "[1]={\n    [1]={{x=0.50,y=0.00,z=0.50},0,},\n    [2]={{},1,},\n},\n"
              "[2]={\n    [1]={{x=1.50,y=0.00,z=0.50},0,},\n},\n");
}

TEST_F(CellMatrixTest, CellsGoColumnByColumn) {
    const CellMatrix grid(3, 2, 2.0f);
    ASSERT_EQ(grid.GetCells().size(), 6u);
    // With three rows per column a cell's index is x * 3 + z, so index 2 is the last cell of
    // column 0 and index 3 the first of column 1. At(1, 2) has its centre at z = (2 + 0.5) * 2 =
    // 5.
    EXPECT_EQ(grid.GetCells()[2].x, 0);
    EXPECT_EQ(grid.GetCells()[2].z, 2);
    EXPECT_EQ(grid.GetCells()[3].x, 1);
    EXPECT_EQ(grid.GetCells()[3].z, 0);
    EXPECT_FLOAT_EQ(grid.At(1, 2).position.z, 5.0f);
    EXPECT_THROW(grid.At(2, 0), std::out_of_range);
    EXPECT_THROW(grid.At(0, -1), std::out_of_range);
}

TEST_F(CellMatrixTest, BadGridsAndFailedWritesAreErrors) {
    EXPECT_THROW(CellMatrix(0, 3, 1.0f), std::invalid_argument);
    EXPECT_THROW(CellMatrix(3, -1, 1.0f), std::invalid_argument);
    // Each side is valid by itself here; it is the product, 4096 * 4096 = 16,777,216 cells, that
    // must be refused.
    EXPECT_THROW(CellMatrix(1 << 12, 1 << 12, 1.0f), std::invalid_argument);
    EXPECT_THROW(CellMatrix(2, 2, 0.0f), std::invalid_argument);
    EXPECT_THROW(CellMatrix(2, 2, std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);

    std::ostream broken(nullptr);  // refuses every write
    engine::TextWriter sw(broken);
    // A stream without a buffer is in a failed state from the start, so the export has to throw
    // and not return as if the text had been written.
    EXPECT_THROW(CellMatrix(1, 1, 1.0f).ToLuaString(sw, {}, *Root()), std::runtime_error);
}

}  // namespace
