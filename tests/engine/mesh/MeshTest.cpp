/*
 * Exercises Mesh without any file: its setters, its built-in shapes and how MeshFilter shares it.
 * A small valid triangle is the starting point for the setter tests, which check that a refused
 * change leaves the mesh untouched and that shrinking the vertices discards data that no longer
 * fits. The shapes are checked against their own geometry, and the filter test separates the
 * shared asset from the copy a filter makes for itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

// Three vertices and one triangle, with no normals or UVs, so a test can tell whether a refused
// stream was stored after all.
Mesh Triangle() {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    return m;
}

TEST(MeshTest, BadStreamsAndIndicesAreRefusedAndLeaveTheMeshAsItWas) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> change;
        // Selects the expected exception: an index that names no vertex or sub-mesh is
        // out_of_range, while a list of the wrong length is invalid_argument.
        bool outOfRange;  // else invalid_argument
    };
    const std::vector<Case> cases = {
        {"normals too short", [](Mesh& m) { m.SetNormals({{0, 1, 0}}); }, false},
        {"uv too long", [](Mesh& m) { m.SetUV(std::vector<Vector2>(4)); }, false},
        {"colors too short", [](Mesh& m) { m.SetColors({engine::Color::white}); }, false},
        {"bone weights too long", [](Mesh& m) { m.SetBoneWeights(std::vector<engine::BoneWeight>(5)); }, false},
        {"not triples", [](Mesh& m) { m.SetTriangles({0, 1}); }, false},
        {"index past the vertices", [](Mesh& m) { m.SetTriangles({0, 1, 3}); }, true},
        {"negative index", [](Mesh& m) { m.SetTriangles({0, -1, 2}); }, true},
        {"negative sub-mesh", [](Mesh& m) { m.SetTriangles({0, 1, 2}, -1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new mesh for each case, so an earlier change can't hide a later one.
        Mesh m = Triangle();
        const auto version = m.GetVersion();
        if (c.outOfRange)
            EXPECT_THROW(c.change(m), std::out_of_range);
        else
            EXPECT_THROW(c.change(m), std::invalid_argument);
        // An unchanged version shows that a refused call doesn't announce a change to whoever
        // watches the number.
        EXPECT_EQ(m.GetVersion(), version);
        EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2}));
        EXPECT_TRUE(m.GetNormals().empty());
        EXPECT_TRUE(m.GetUV().empty());
    }
}

TEST(MeshTest, ShrinkingTheVerticesDropsTrianglesThatNoLongerFit) {
    Mesh m = Triangle();
    m.SetUV({{0, 0}, {0, 1}, {1, 0}});
    // Two vertices remain, so index 2 of the only triangle names nothing, and the three UVs no
    // longer match the vertex count.
    m.SetVertices({{0, 0, 0}, {1, 1, 1}});
    EXPECT_TRUE(m.GetTriangles(0).empty());
    EXPECT_TRUE(m.GetUV().empty());
}

TEST(MeshTest, PrimitivesHaveTheirShapeAndWindAlongTheirNormals) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        std::size_t vertices, triangles;
        Vector3 size;
    };
    // The plane is a grid of 10 by 10 squares: 11 x 11 = 121 vertices and 2 x 100 = 200 triangles.
    // The cube has 4 vertices on each of 6 faces, 24 in all, so that every face can carry its own
    // normal, and 2 triangles per face.
    for (const Case& c : {Case{"plane", Mesh::CreatePlane(), 121, 200, {10, 0, 10}},
                          Case{"cube", Mesh::CreateCube(), 24, 12, {1, 1, 1}}}) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        ASSERT_EQ(m.GetVertices().size(), c.vertices);
        EXPECT_EQ(m.GetTriangles(0).size(), c.triangles * 3);
        EXPECT_EQ(m.GetBounds().size(), c.size);
        EXPECT_EQ(m.GetBounds().center, Vector3::zero);
        for (const Vector2& uv : m.GetUV()) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        // Normals recomputed from the winding must match the stored ones.
        Mesh again(m);
        // Works on a copy, which keeps the stored normals for the comparison.
        again.RecalculateNormals();
        for (std::size_t i = 0; i < m.GetVertices().size(); ++i) {
            EXPECT_NEAR(Vector3::Distance(again.GetNormals()[i], m.GetNormals()[i]), 0.0f, 1e-5f) << i;
            // Each vertex sits on the face its normal names.
            if (c.vertices == 24) {
                // The faces of a unit cube about the origin are half a unit out, so a corner (0.5,
                // 0.5, 0.5) with normal (1, 0, 0) gives 0.5. A normal pointing inwards would give
                // -0.5.
                EXPECT_FLOAT_EQ(Vector3::Dot(m.GetVertices()[i], m.GetNormals()[i]), 0.5f) << i;
            }
        }
    }
    const auto plane = Mesh::CreatePlane();
    EXPECT_EQ(plane->GetUV().front(), Vector2(0, 0));
    EXPECT_EQ(plane->GetUV().back(), Vector2(1, 1));
    for (const Vector3& n : plane->GetNormals()) EXPECT_EQ(n, Vector3::up);
}

TEST(MeshTest, FilterHandsOutAnOwnCopyAndLeavesTheSharedMeshAlone) {
    engine::Player player;
    engine::RegisterRenderTypes();
    const auto asset = Mesh::CreateCube();
    auto* filter = engine::SceneObject::Create("Box")->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(asset.get());
    EXPECT_EQ(filter->GetSharedMesh(), asset.get());
    // Asking for the filter's mesh makes a private copy and puts it in place of the shared one,
    // which the checks below confirm through both getters.
    Mesh* own = filter->GetMesh();
    ASSERT_NE(own, asset.get());
    EXPECT_EQ(filter->GetMesh(), own);  // made once
    EXPECT_EQ(filter->GetSharedMesh(), own);
    // Edits the copy down to one vertex; the asset must keep its 24.
    own->SetVertices({{0, 0, 0}});
    EXPECT_EQ(asset->GetVertices().size(), 24u);
    EXPECT_EQ(own->GetName(), "Cube Instance");

    // Copying a filter's object copies the shared mesh reference.
    filter->SetSharedMesh(asset.get());
    auto* clone = engine::Instantiate(*filter->GetSceneObject());
    EXPECT_EQ(clone->GetComponent<engine::MeshFilter>()->GetSharedMesh(), asset.get());
}

}  // namespace
