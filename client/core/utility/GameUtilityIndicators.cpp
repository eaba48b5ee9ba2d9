// GameUtility: flat ground-indicator meshes (lines, rectangles, circles, sectors, ranges) that scripts then place,
// scale and colour.

#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/utility/GameUtility.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace velko {

namespace {

// Builds the indicator objects from unit quads lying flat at y = 0. Each public Create function
// for a shape hands a root name and a list of quads to Build, which makes the root, has BuildQuad
// turn each entry into a mesh through CreateMeshGo, and hangs the results under the root. The
// quads of one indicator start in the same place and differ in their texture band, so the caller
// has to move and scale them. An invalid layer throws before any object is created.
enum class Shape { Strip, Centred };

struct Quad {
    // Kept as a bare pointer, so the text must outlive the build; the callers here pass string
    // literals.
    const char* name;
    Shape shape;
    float low, high;  // the texture band along v
};

void CheckLayer(int layer) {
    // A layer is one bit of a 32-bit mask, which leaves 0 to 31 as valid numbers.
    if (layer < 0 || layer > 31) throw std::invalid_argument("layer must be 0 to 31, got " + std::to_string(layer));
}

// Under the parent keeping the world rotation and scale, at local position zero.
void Attach(engine::Transform* child, engine::Transform* parent) {
    // The order matters: attaching with true preserves the world placement, position included, so
    // the local position is cleared afterwards.
    child->SetParent(parent, true);
    child->SetLocalPosition(engine::Vector3::zero);
}

engine::SceneObject* BuildQuad(const Quad& q, engine::Material* mat, int layer) {
    // A strip runs from z = 0 to 1, so scaling it along z stretches it away from its origin. A
    // centred quad runs from -0.5 to 0.5 and grows evenly in both directions.
    const float z0 = q.shape == Shape::Strip ? 0.0f : -0.5f;
    const float z1 = z0 + 1.0f;
    const std::vector<engine::Vector3> vertices = {{-0.5f, 0.0f, z0}, {-0.5f, 0.0f, z1}, {0.5f, 0.0f, z1}, {0.5f, 0.0f, z0}};
    // Listed in the order of the vertices: low belongs to the z0 edge and high to the z1 edge.
    // Part2 of the line thus shows v from 0.4 to 0.66 over its full length.
    const std::vector<engine::Vector2> uvs = {{0.0f, q.low}, {0.0f, q.high}, {1.0f, q.high}, {1.0f, q.low}};
    return GameUtility::CreateMeshGo(q.name, vertices, uvs, mat, layer);
}

// The root and its quads, in order.
std::vector<engine::Transform*> Build(const char* rootName, std::initializer_list<Quad> quads, engine::Transform* parent,
                                      engine::Material* mat, int layer) {
    // Checked before the root is created, so a bad layer leaves no empty root behind in the scene.
    CheckLayer(layer);
    std::vector<engine::Transform*> made;
    engine::Transform* root = engine::SceneObject::Create(rootName)->GetTransform();
    Attach(root, parent);
    // The root takes index 0 and the quads follow in list order; the Create functions rely on
    // these positions.
    made.push_back(root);
    for (const Quad& q : quads) {
        engine::Transform* quad = BuildQuad(q, mat, layer)->GetTransform();
        Attach(quad, root);
        made.push_back(quad);
    }
    return made;
}

}  // namespace

engine::SceneObject* GameUtility::CreateMeshGo(const std::string& name, std::span<const engine::Vector3> vertices,
                                               std::span<const engine::Vector2> uvs, engine::Material* material,
                                               int layer) {
    // The triangle list below uses indices 0 to 3, so fewer vertices would leave it pointing past
    // the end.
    if (vertices.size() < 4)
        throw std::invalid_argument("CreateMeshGo: a quad needs at least 4 vertices, got " + std::to_string(vertices.size()));
    if (uvs.size() != vertices.size())
        throw std::invalid_argument("CreateMeshGo: " + std::to_string(uvs.size()) + " uvs for " +
                                    std::to_string(vertices.size()) + " vertices");
    // Repeated here because this function can also be called directly, without Build.
    CheckLayer(layer);
    engine::SceneObject* go = engine::SceneObject::Create(name);
    engine::Mesh* mesh = engine::RuntimeAssets::Make<engine::Mesh>();
    mesh->SetVertices({vertices.begin(), vertices.end()});
    mesh->SetUV({uvs.begin(), uvs.end()});
    // Two triangles share the diagonal from corner 0 to corner 2, so the vertices must go round
    // the quad in order. Vertices beyond the fourth are stored but belong to no triangle.
    mesh->SetTriangles({0, 1, 2, 2, 3, 0});
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // Without a material the renderer keeps the state it was created with.
    if (material) renderer->SetSharedMaterial(material);
    go->SetLayer(layer);
    return go;
}

engine::Transform* GameUtility::CreateLine(engine::Transform* parent, engine::Material* mat, int layer) {
    // The bands meet at 0.4 and 0.66, so the three parts together cover the texture once from 0 to
    // 1. A script can then stretch one part without distorting the others.
    return Build("Line",
                 {{"Part1", Shape::Strip, 0.0f, 0.4f}, {"Part2", Shape::Strip, 0.4f, 0.66f},
                  {"Part3", Shape::Strip, 0.66f, 1.0f}},
                 parent, mat, layer)[0];
}

engine::Transform* GameUtility::CreateRect(engine::Transform* parent, engine::Material* mat, int layer) {
    return Build("Rect",
                 {{"Part1", Shape::Strip, 0.0f, 0.3f}, {"Part2", Shape::Strip, 0.3f, 0.7f},
                  {"Part3", Shape::Strip, 0.7f, 1.0f}},
                 parent, mat, layer)[0];
}

engine::Transform* GameUtility::CreateCircle(engine::Transform* parent, engine::Material* mat, int layer) {
    return Build("Circle", {{"Part1", Shape::Centred, 0.0f, 1.0f}}, parent, mat, layer)[0];
}

engine::Transform* GameUtility::CreateHalfCircle(engine::Transform* parent, engine::Material* mat, int layer) {
    return Build("HalfCircle", {{"Part1", Shape::Centred, 0.0f, 1.0f}}, parent, mat, layer)[0];
}

engine::Transform* GameUtility::CreateSector(engine::Transform* parent, engine::Material* mat, int layer) {
    return Build("Sector", {{"Part1", Shape::Strip, 0.0f, 1.0f}}, parent, mat, layer)[0];
}

engine::Transform* GameUtility::CreateRange(engine::Transform* parent, engine::Material* mat, int layer) {
    return Build("Range", {{"RangePart1", Shape::Centred, 0.0f, 1.0f}}, parent, mat, layer)[0];
}

std::array<engine::Transform*, 2> GameUtility::CreateRingSector(engine::Transform* parent, engine::Material* mat,
                                                                int layer) {
    // One quad is listed, so the result holds exactly two transforms, the root and Part1, and both
    // indices below are valid.
    const std::vector<engine::Transform*> made =
        Build("RingSector", {{"Part1", Shape::Strip, 0.0f, 1.0f}}, parent, mat, layer);
    return {made[0], made[1]};
}

}  // namespace velko
