#pragma once
// A model loaded from glTF 2.0 (.gltf JSON with embedded or neighbouring buffers, or .glb): its meshes (one Mesh
// per glTF mesh, its primitives as sub-meshes), materials (name and base colour), skins (joints and inverse bind
// matrices, put on the skinned meshes as bind poses), the node tree and the animation clips.
//
// glTF is right-handed and the engine left-handed: x is negated on load (positions, normals, translations),
// rotations become (x, -y, -z, w), matrices S M S with S = diag(-1, 1, 1), and triangle winding is reversed so
// fronts stay fronts. Texture coordinates flip to the engine's bottom-left origin (v' = 1 - v).
//
// Instantiate builds the node tree under one root object named after the model: a node with a mesh gets a
// MeshFilter and a MeshRenderer, a node with a mesh and a skin a SkinnedMeshRenderer whose bones are the joint
// nodes of the new tree. Clip paths are relative to that root, so clip->Sample(*root->GetTransform(), t) poses it.
//
// A file that is not glTF, is cut short or refers outside its own data is a GltfError naming the file and the
// fault - never a crash. Loading from memory (bundles) refuses external files. Images are not decoded.
//
//   auto model = engine::ModelAsset::LoadFromFile("hero.glb");
//   engine::SceneObject* hero = model->Instantiate();
//   model->FindClip("Walk")->Sample(*hero->GetTransform(), 0.5f);

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Matrix4x4.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class SceneObject;
class Transform;

class GltfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ModelNode {
    std::string name;
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
    int mesh = -1;  // index into GetMeshes()
    int skin = -1;  // index into GetSkins()
    std::vector<int> children;
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices; bone i of the weights is joints[i]
    int skeleton = -1;        // the root joint node, -1 when not given
};

class ModelAsset final : public Object {
public:
    const char* TypeName() const override { return "engine.ModelAsset"; }

    // Both throw GltfError. `name` names the model in messages and becomes its object name.
    static std::shared_ptr<ModelAsset> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<ModelAsset> LoadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name);

    const std::vector<std::shared_ptr<Mesh>>& GetMeshes() const { return m_meshes; }
    // Material slot of each sub-mesh of mesh i: an index into GetMaterials(), -1 for none.
    const std::vector<int>& GetSubMeshMaterials(int mesh) const { return m_subMeshMaterials.at(static_cast<std::size_t>(mesh)); }
    const std::vector<std::shared_ptr<Material>>& GetMaterials() const { return m_materials; }
    const std::vector<ModelSkin>& GetSkins() const { return m_skins; }
    const std::vector<ModelNode>& GetNodes() const { return m_nodes; }
    // The nodes at the top of the tree (the default scene's, else every node without a parent).
    const std::vector<int>& GetRootNodes() const { return m_roots; }
    const std::vector<std::shared_ptr<AnimationClip>>& GetClips() const { return m_clips; }
    // By name, exact; null when missing.
    Mesh* FindMesh(std::string_view name) const;
    AnimationClip* FindClip(std::string_view name) const;

    // Builds the tree (see above) as a root of the active scene, or under `parent` with the root at its origin.
    SceneObject* Instantiate(Transform* parent = nullptr) const;

private:
    friend class GltfReader;
    std::vector<std::shared_ptr<Mesh>> m_meshes;
    std::vector<std::vector<int>> m_subMeshMaterials;
    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<ModelSkin> m_skins;
    std::vector<ModelNode> m_nodes;
    std::vector<int> m_roots;
    std::vector<std::shared_ptr<AnimationClip>> m_clips;
};

}  // namespace engine
