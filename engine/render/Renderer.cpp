#include "engine/render/Renderer.h"

#include <algorithm>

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

Material* Renderer::OwnCopyOf(std::size_t slot) {
    Material* current = m_sharedMaterials[slot].Get();
    if (!current) return nullptr;
    const bool own = std::any_of(m_ownCopies.begin(), m_ownCopies.end(),
                                 [current](const std::shared_ptr<Material>& m) { return m.get() == current; });
    if (own) return current;
    auto copy = std::make_shared<Material>(*current);
    copy->SetName(current->GetName() + " (Instance)");
    m_ownCopies.push_back(copy);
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

std::vector<Material*> Renderer::GetDistinctSharedMaterials() const {
    std::vector<Material*> out;
    for (const auto& r : m_sharedMaterials) {
        Material* m = r.Get();
        if (m && std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
    }
    return out;
}

}  // namespace engine
