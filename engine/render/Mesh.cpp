/*
 * Holds vertex streams and per-sub-mesh triangle lists, and keeps them consistent with each other.
 * The vertex count is the reference: optional streams must be empty or exactly that long, and
 * triangle indices must lie below it. Callers therefore set vertices first, then the other streams
 * and triangles, as the plane and cube builders do. A smaller vertex array can drop triangles and
 * streams that no longer fit. The methods that change data end with Touch().
 */
#include "engine/render/Mesh.h"

#include <stdexcept>
#include <string>

namespace engine {

// The streams and triangle lists are copied by value, so editing one mesh leaves the other alone.
// The object part is built fresh and only the name is carried over.
Mesh::Mesh(const Mesh& source)
    : Object(),
      m_vertices(source.m_vertices),
      m_normals(source.m_normals),
      m_tangents(source.m_tangents),
      m_uv(source.m_uv),
      m_colors(source.m_colors),
      m_boneWeights(source.m_boneWeights),
      m_bindPoses(source.m_bindPoses),
      m_subMeshes(source.m_subMeshes),
      m_bounds(source.m_bounds) {
    SetName(source.GetName());
}

std::shared_ptr<Mesh> Mesh::CreatePlane() {
    // Eleven vertices a side make ten cells a side: 121 vertices and 200 triangles, spanning -5 to
    // 5 in x and z, with uv running from 0 to 1.
    constexpr int side = 11;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    for (int iz = 0; iz < side; ++iz) {
        for (int ix = 0; ix < side; ++ix) {
            vertices.emplace_back(static_cast<float>(ix) - 5.0f, 0.0f, static_cast<float>(iz) - 5.0f);
            uv.emplace_back(static_cast<float>(ix) / 10.0f, static_cast<float>(iz) / 10.0f);
        }
    }
    std::vector<int> triangles;
    for (int iz = 0; iz + 1 < side; ++iz) {
        for (int ix = 0; ix + 1 < side; ++ix) {
            // The first cell has a = 0, b = 11, c = 12 and d = 1, giving triangles 0, 11, 12 and
            // 0, 12, 1. Going along z before x makes their cross product point up, in line with
            // the normals set below.
            const int a = iz * side + ix, b = a + side, c = b + 1, d = a + 1;
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Plane");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::vector<Vector3>(static_cast<std::size_t>(side * side), Vector3::up));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateCube() {
    // Each face: its normal n and an up direction u; right = n x u, so (c0, c1, c2) winds along n.
    const std::array<std::array<Vector3, 2>, 6> faces = {{{Vector3::right, Vector3::up},
                                                           {Vector3::left, Vector3::up},
                                                           {Vector3::up, Vector3::forward},
                                                           {Vector3::down, Vector3::back},
                                                           {Vector3::forward, Vector3::up},
                                                           {Vector3::back, Vector3::up}}};
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    // Faces share no vertices, so the cube has 24 instead of 8. That gives each face its own flat
    // normal and full uv square.
    for (const auto& [n, u] : faces) {
        const Vector3 r = Vector3::Cross(n, u);
        const int first = static_cast<int>(vertices.size());
        // For n = (1, 0, 0) and u = (0, 1, 0), r is (0, 0, 1), so the corners run from (0.5, -0.5,
        // -0.5) through (0.5, 0.5, -0.5) and (0.5, 0.5, 0.5) to (0.5, -0.5, 0.5). The cube has
        // unit edges centred on the origin.
        vertices.insert(vertices.end(), {(n - r - u) * 0.5f, (n - r + u) * 0.5f, (n + r + u) * 0.5f,
                                         (n + r - u) * 0.5f});
        uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        normals.insert(normals.end(), 4, n);
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Cube");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

void Mesh::CheckStreamLength(std::size_t length, const char* what) const {
    // Length zero is accepted, as it is how a caller removes an optional stream.
    if (length != 0 && length != m_vertices.size())
        throw std::invalid_argument(std::string("Mesh: ") + what + " has " + std::to_string(length) +
                                    " entries for " + std::to_string(m_vertices.size()) + " vertices");
}

// Streams whose length still matches are kept with their old values, so a mesh can be deformed
// without setting uv or colours again. Bounds are not updated here; RecalculateBounds does that.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    m_vertices = std::move(vertices);
    const int count = static_cast<int>(m_vertices.size());
    for (auto& triangles : m_subMeshes) {
        for (int index : triangles) {
            if (index >= count) {
                // One index out of range empties every list, but the number of sub-meshes stays.
                // Going from 4 vertices to 3 with a quad 0, 1, 2, 0, 2, 3 trips on index 3. The
                // list being walked is cleared as well, so the break must follow at once, before
                // its iterators are used again.
                for (auto& t : m_subMeshes) t.clear();
                break;
            }
        }
    }
    // Optional streams that no longer match are dropped rather than left inconsistent.
    if (m_normals.size() != m_vertices.size()) m_normals.clear();
    if (m_tangents.size() != m_vertices.size()) m_tangents.clear();
    if (m_uv.size() != m_vertices.size()) m_uv.clear();
    if (m_colors.size() != m_vertices.size()) m_colors.clear();
    if (m_boneWeights.size() != m_vertices.size()) m_boneWeights.clear();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckStreamLength(normals.size(), "normals");
    m_normals = std::move(normals);
    Touch();
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    CheckStreamLength(tangents.size(), "tangents");
    m_tangents = std::move(tangents);
    Touch();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    CheckStreamLength(uv.size(), "uv");
    m_uv = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckStreamLength(colors.size(), "colors");
    m_colors = std::move(colors);
    Touch();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    CheckStreamLength(weights.size(), "boneWeights");
    m_boneWeights = std::move(weights);
    Touch();
}

// The number of bind poses is not tied to the vertex count, so there is no length check, and
// SetVertices leaves them alone.
void Mesh::SetBindPoses(std::vector<Matrix4x4> bindPoses) {
    m_bindPoses = std::move(bindPoses);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 0) throw std::invalid_argument("Mesh: negative sub-mesh count");
    // Growing adds empty sub-meshes; shrinking drops the last ones together with their triangles.
    m_subMeshes.resize(static_cast<std::size_t>(count));
    Touch();
}

// The reference points into the mesh. Changing the sub-mesh count, including through SetTriangles
// with a new index, can invalidate it, so copy the list before making such a change.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= GetSubMeshCount())
        throw std::out_of_range("Mesh: sub-mesh " + std::to_string(subMesh) + " outside " +
                                std::to_string(GetSubMeshCount()));
    return m_subMeshes[static_cast<std::size_t>(subMesh)];
}

// All checks run before anything is stored, so a rejected list leaves the mesh as it was. An empty
// list passes them and empties the sub-mesh.
void Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
    if (subMesh < 0) throw std::out_of_range("Mesh: negative sub-mesh index");
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("Mesh: " + std::to_string(triangles.size()) +
                                    " triangle indices are not a multiple of 3");
    const int count = static_cast<int>(m_vertices.size());
    for (int index : triangles) {
        if (index < 0 || index >= count)
            throw std::out_of_range("Mesh: triangle index " + std::to_string(index) + " outside " +
                                    std::to_string(count) + " vertices");
    }
    // Setting sub-mesh 3 on a mesh with one sub-mesh grows it to four, with 1 and 2 left empty.
    if (subMesh >= GetSubMeshCount()) m_subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    m_subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    // The bounds cover all vertices of the mesh, not just those this list uses.
    if (calculateBounds) RecalculateBounds();
    Touch();
}

// Lists are joined in sub-mesh order. Indices need no offset because all sub-meshes share one
// vertex array.
std::vector<int> Mesh::GetAllTriangles() const {
    std::vector<int> all;
    for (const auto& t : m_subMeshes) all.insert(all.end(), t.begin(), t.end());
    return all;
}

void Mesh::SetBounds(const Bounds& bounds) {
    m_bounds = bounds;
    Touch();
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds();
    } else {
        // Both corners start from a real vertex. Starting from zero would pull the origin into the
        // box of a mesh that lies away from it.
        Vector3 mn = m_vertices.front(), mx = m_vertices.front();
        for (const Vector3& v : m_vertices) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        m_bounds.SetMinMax(mn, mx);
    }
    Touch();
}

// Sums face normals into their three corners and then normalises, so vertices shared between faces
// come out smooth while duplicated ones, as in CreateCube, keep hard edges. Indices are used
// unchecked, relying on the range that SetTriangles and SetVertices maintain.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_vertices.size(), Vector3::zero);
    for (const auto& triangles : m_subMeshes) {
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const auto a = static_cast<std::size_t>(triangles[i]);
            const auto b = static_cast<std::size_t>(triangles[i + 1]);
            const auto c = static_cast<std::size_t>(triangles[i + 2]);
            // Unnormalised cross product: its length is twice the area, so larger faces weigh more.
            const Vector3 n = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (Vector3& n : normals) n = n.normalized();
    m_normals = std::move(normals);
    Touch();
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_tangents.clear();
    m_uv.clear();
    m_colors.clear();
    m_boneWeights.clear();
    m_bindPoses.clear();
    // One empty sub-mesh remains, so GetTriangles(0) still works on a cleared mesh.
    m_subMeshes.assign(1, {});
    m_bounds = Bounds();
    Touch();
}

}  // namespace engine
