/*
 * Appends vertices and index triples to the two lists that make up a graphic's mesh. Indices are
 * checked against the vertices present at the time of the call, so add vertices before the
 * triangles that use them.
 */
#include "engine/ui/VertexHelper.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
void CheckIndex(int index, std::size_t count, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw std::out_of_range(std::string("VertexHelper.") + what + ": vertex " + std::to_string(index) +
                                " of " + std::to_string(count));
}
}  // namespace

void VertexHelper::AddVert(Vector3 position, Color color, Vector2 uv0) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    m_vertices.push_back(v);
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    // All three are checked before any is stored, so a bad index never leaves part of a triangle
    // behind.
    for (int i : {a, b, c}) CheckIndex(i, m_vertices.size(), "AddTriangle");
    m_indices.insert(m_indices.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
    // Read before the insert, so it is the index of the first corner: with 4 vertices present, the
    // indices added are 4, 5, 6 and 6, 7, 4.
    const int start = GetCurrentVertCount();
    m_vertices.insert(m_vertices.end(), quad.begin(), quad.end());
    m_indices.insert(m_indices.end(), {start, start + 1, start + 2, start + 2, start + 3, start});
}

void VertexHelper::PopulateUIVertex(UIVertex& out, int index) const {
    CheckIndex(index, m_vertices.size(), "PopulateUIVertex");
    out = m_vertices[static_cast<std::size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& v, int index) {
    CheckIndex(index, m_vertices.size(), "SetUIVertex");
    m_vertices[static_cast<std::size_t>(index)] = v;
}

}  // namespace engine
