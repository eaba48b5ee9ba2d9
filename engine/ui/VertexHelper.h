#pragma once
// The mesh a UI graphic fills when it rebuilds: vertices (position in the rectangle's local space, colour,
// texture coordinates) and triangles as index triples. Main thread only.
//
//   void OnPopulateMesh(engine::VertexHelper& vh) override {
//       vh.Clear();
//       vh.AddUIVertexQuad({engine::UIVertex::At({0, 0}, c, {0, 0}), ...});   // two triangles
//   }

#include <array>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"

namespace engine {

struct UIVertex {
    Vector3 position;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector2 uv0;
    Vector2 uv1;
    // Defaults for flat UI quads facing the camera.
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};

    static UIVertex At(Vector2 position, Color color, Vector2 uv) {
        UIVertex v;
        v.position = Vector3(position);
        v.color = color;
        v.uv0 = uv;
        return v;
    }
    bool operator==(const UIVertex&) const = default;
};

class VertexHelper {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    int GetCurrentVertCount() const { return static_cast<int>(m_vertices.size()); }
    int GetCurrentIndexCount() const { return static_cast<int>(m_indices.size()); }

    void AddVert(const UIVertex& v) { m_vertices.push_back(v); }
    void AddVert(Vector3 position, Color color, Vector2 uv0);
    // Indices of vertices added so far; anything else throws std::out_of_range.
    void AddTriangle(int a, int b, int c);
    // Corners in order round the quad: triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);

    // Throws std::out_of_range for an index outside the vertices.
    void PopulateUIVertex(UIVertex& out, int index) const;
    void SetUIVertex(const UIVertex& v, int index);

    const std::vector<UIVertex>& GetVertices() const { return m_vertices; }
    const std::vector<int>& GetIndices() const { return m_indices; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace engine
