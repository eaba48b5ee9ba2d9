/*
 * Manages a renderer's material slots and poses skinned meshes on the CPU. Slots hold references,
 * while m_ownCopies owns the private copies that replace shared materials when a caller asks for
 * its own. For skinning, GetPosedMesh calls BakeMesh on a cached mesh and turns a bone mismatch
 * into a logged error and a null result. BakeMesh itself lets the exception through to direct
 * callers.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Debug.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

Material* Renderer::GetSharedMaterial() const {
    return m_sharedMaterials.empty() ? nullptr : m_sharedMaterials.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (m_sharedMaterials.empty()) {
        m_sharedMaterials.emplace_back(material);
    } else {
        m_sharedMaterials.front() = Ref<Material>(material);
    }
}

// The slot must be in range; both callers see to that. Two slots sharing one material get separate
// copies, since each call replaces just its own slot.
Material* Renderer::OwnCopyOf(std::size_t slot) {
    Material* current = m_sharedMaterials[slot].Get();
    if (!current) return nullptr;
    // Ownership is judged by address, so a repeated call returns the same copy and does not add
    // the name suffix again.
    const bool own = std::any_of(m_ownCopies.begin(), m_ownCopies.end(),
                                 [current](const std::shared_ptr<Material>& m) { return m.get() == current; });
    if (own) return current;
    auto copy = std::make_shared<Material>(*current);
    copy->SetName(current->GetName() + " (Instance)");
    m_ownCopies.push_back(copy);
    // Must come before the pruning below, which would otherwise find no slot using the new copy
    // and drop it from m_ownCopies.
    m_sharedMaterials[slot] = Ref<Material>(copy.get());
    // Copies no slot refers to any more are dropped.
    std::erase_if(m_ownCopies, [this](const std::shared_ptr<Material>& m) {
        return std::none_of(m_sharedMaterials.begin(), m_sharedMaterials.end(),
                            [&m](const Ref<Material>& r) { return r.Get() == m.get(); });
    });
    return copy.get();
}

Material* Renderer::GetMaterial() {
    if (m_sharedMaterials.empty()) return nullptr;
    return OwnCopyOf(0);
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    out.reserve(m_sharedMaterials.size());
    for (std::size_t i = 0; i < m_sharedMaterials.size(); ++i) out.push_back(OwnCopyOf(i));
    return out;
}

// Slots holding A, none, B, A give A, B.
std::vector<Material*> Renderer::GetDistinctSharedMaterials() const {
    std::vector<Material*> out;
    for (const auto& r : m_sharedMaterials) {
        Material* m = r.Get();
        if (m && std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    }
    return out;
}

// Bounds set explicitly win over the mesh's, even after the mesh is changed; with neither, the
// result is a default Bounds.
Bounds SkinnedMeshRenderer::GetLocalBounds() const {
    if (m_hasLocalBounds) return m_localBounds;
    const Mesh* mesh = m_sharedMesh.Get();
    return mesh ? mesh->GetBounds() : Bounds();
}

void SkinnedMeshRenderer::SetLocalBounds(const Bounds& bounds) {
    m_localBounds = bounds;
    m_hasLocalBounds = true;
}

// Everything that can throw over a bad bone index works on local vectors, so `out` is still
// untouched then. `out` must not be the shared mesh, whose remaining streams are read after `out`
// is cleared.
void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    const Mesh* mesh = m_sharedMesh.Get();
    if (!mesh) {
        out.Clear();
        return;
    }
    const auto& weights = mesh->GetBoneWeights();
    const auto& bindPoses = mesh->GetBindPoses();
    // With 3 bones and 4 bind poses the count is 3, so a non-zero weight on bone 3 throws.
    const std::size_t boneCount = std::min(m_bones.size(), bindPoses.size());
    // Bone matrices: bind space to this renderer's local space through the bone's current pose.
    const Matrix4x4 worldToLocal = GetTransform()->GetWorldToLocalMatrix();
    // Identity is what a missing bone keeps, leaving its vertices where the mesh has them.
    std::vector<Matrix4x4> skin(boneCount, Matrix4x4::identity);
    for (std::size_t i = 0; i < boneCount; ++i)
        if (const Transform* bone = m_bones[i].Get())
            skin[i] = worldToLocal * bone->GetLocalToWorldMatrix() * bindPoses[i];

    std::vector<Vector3> vertices = mesh->GetVertices();
    std::vector<Vector3> normals = mesh->GetNormals();
    for (std::size_t v = 0; v < weights.size(); ++v) {
        const BoneWeight& w = weights[v];
        Matrix4x4 blend = Matrix4x4::zero;
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            // Skipped before the index check, so an unused influence may carry any bone index.
            if (w.weight[k] == 0.0f) continue;
            const int bone = w.boneIndex[k];
            if (bone < 0 || static_cast<std::size_t>(bone) >= boneCount)
                throw std::out_of_range("SkinnedMeshRenderer: vertex " + std::to_string(v) + " names bone " +
                                        std::to_string(bone) + " of " + std::to_string(boneCount) +
                                        " (bones and bind poses)");
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) blend(r, c) += skin[static_cast<std::size_t>(bone)](r, c) * w.weight[k];
            total += w.weight[k];
        }
        // Without any weight the blend is all zeros; skipping keeps the vertex in place and avoids
        // dividing by zero.
        if (total == 0.0f) continue;
        // Weights 0.5 and 0.25 total 0.75, so two bones that both shift by 3 add up to 2.25, and
        // dividing restores 3.
        if (total != 1.0f) {
            // Weights that do not sum to one are scaled so the vertex is not pulled towards the origin.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) blend(r, c) /= total;
        }
        vertices[v] = blend.MultiplyPoint3x4(vertices[v]);
        // Normals may be fewer than vertices. They are renormalised because blended matrices can
        // change their length.
        if (v < normals.size()) normals[v] = blend.MultiplyVector(normals[v]).normalized();
    }

    out.Clear();
    out.SetVertices(std::move(vertices));
    out.SetNormals(std::move(normals));
    out.SetTangents(mesh->GetTangents());
    out.SetUV(mesh->GetUV());
    out.SetColors(mesh->GetColors());
    out.SetSubMeshCount(mesh->GetSubMeshCount());
    for (int i = 0; i < mesh->GetSubMeshCount(); ++i) out.SetTriangles(mesh->GetTriangles(i), i, false);
    out.RecalculateBounds();
}

// Bakes again on each call into the same mesh, so an earlier returned pointer shows the newest
// pose. The error flag is not reset when bones or mesh change.
const Mesh* SkinnedMeshRenderer::GetPosedMesh() const {
    if (!m_sharedMesh.Get()) return nullptr;
    if (!m_posed) m_posed = std::make_shared<Mesh>();
    try {
        BakeMesh(*m_posed);
    } catch (const std::out_of_range& e) {
        if (!m_posedErrorLogged) Debug::LogError("SkinnedMeshRenderer '" + GetSceneObject()->GetName() + "': " + e.what());
        m_posedErrorLogged = true;
        return nullptr;
    }
    return m_posed.get();
}

}  // namespace engine
