#pragma once
// Mesh data: vertex streams, triangles per sub-mesh, bounds, and for skinned meshes bone weights and bind poses.
// The renderer uploads a mesh when its version differs from the one it uploaded last, so every mutation goes
// through a setter that bumps the version. Main thread only.
//
//   auto mesh = std::make_shared<engine::Mesh>();
//   mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
//   mesh->SetTriangles({0, 1, 2});          // sub-mesh 0; throws std::out_of_range on a bad index
//   mesh->RecalculateBounds();

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/base/Color.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Object.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"

namespace engine {

// Up to four bone influences of one vertex; weights sum to 1 (or all zero: skinning leaves the vertex as it is).
struct BoneWeight {
    std::array<int, 4> boneIndex{};
    std::array<float, 4> weight{};
};

class Mesh : public Object {
public:
    Mesh() = default;
    // A copy of every stream, triangle, bind pose and the bounds, under the same name (a new object).
    Mesh(const Mesh& source);
    Mesh& operator=(const Mesh&) = delete;

    const char* TypeName() const override { return "engine.Mesh"; }

    // Primitives. The plane: 10 x 10 in local x-z around the origin, 11 x 11 vertices, normals up, uv 0..1 along
    // x and z. The cube: side 1 around the origin, 24 vertices (four per face, so faces keep their own normals),
    // uv 0..1 on every face. Triangles wind so that Cross(b - a, c - a) points along the face normal.
    static std::shared_ptr<Mesh> CreatePlane();
    static std::shared_ptr<Mesh> CreateCube();

    // Vertex streams. Optional streams (normals, uv, colors, boneWeights) are empty or as long as vertices.
    const std::vector<Vector3>& GetVertices() const { return m_vertices; }
    const std::vector<Vector3>& GetNormals() const { return m_normals; }
    const std::vector<Vector4>& GetTangents() const { return m_tangents; }
    const std::vector<Vector2>& GetUV() const { return m_uv; }
    const std::vector<Color>& GetColors() const { return m_colors; }
    const std::vector<BoneWeight>& GetBoneWeights() const { return m_boneWeights; }
    // Inverse bind matrices, one per bone of the skin.
    const std::vector<Matrix4x4>& GetBindPoses() const { return m_bindPoses; }

    // Setting vertices keeps the triangles when every index stays in range, otherwise clears them.
    void SetVertices(std::vector<Vector3> vertices);
    // Each throws std::invalid_argument when the length is neither 0 nor the vertex count.
    void SetNormals(std::vector<Vector3> normals);
    void SetTangents(std::vector<Vector4> tangents);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    void SetBoneWeights(std::vector<BoneWeight> weights);
    void SetBindPoses(std::vector<Matrix4x4> bindPoses);

    // Triangles (index triples) per sub-mesh; a renderer's material slot i draws sub-mesh i.
    int GetSubMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // Grows with empty sub-meshes or drops the last ones.
    void SetSubMeshCount(int count);
    // Throws std::out_of_range for a sub-mesh index outside the count.
    const std::vector<int>& GetTriangles(int subMesh = 0) const;
    // Throws std::invalid_argument when the length is not a multiple of 3 and std::out_of_range for an index
    // outside the vertices; grows the sub-mesh count when needed. Recalculates bounds unless told not to.
    void SetTriangles(std::vector<int> triangles, int subMesh = 0, bool calculateBounds = true);
    // All sub-meshes' triangles in order.
    std::vector<int> GetAllTriangles() const;

    const Bounds& GetBounds() const { return m_bounds; }
    void SetBounds(const Bounds& bounds);
    // The box around every vertex (an empty box at the origin without vertices).
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();

    // Drops every stream, triangle and bind pose.
    void Clear();

    // Bumped by every mutation; the renderer re-uploads when it changes.
    std::uint64_t GetVersion() const { return m_version; }

private:
    void Touch() { ++m_version; }
    void CheckStreamLength(std::size_t length, const char* what) const;

    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector4> m_tangents;
    std::vector<Vector2> m_uv;
    std::vector<Color> m_colors;
    std::vector<BoneWeight> m_boneWeights;
    std::vector<Matrix4x4> m_bindPoses;
    std::vector<std::vector<int>> m_subMeshes{1};
    Bounds m_bounds;
    std::uint64_t m_version = 1;
};

}  // namespace engine
