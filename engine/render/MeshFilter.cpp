/*
 * Returns the filter's copy while it is still the shared mesh, and copies afresh once
 * SetSharedMesh has put another in place.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::GetMesh() {
    Mesh* shared = m_sharedMesh.Get();
    if (m_ownCopy && shared == m_ownCopy.get()) return shared;
    m_ownCopy = shared ? std::make_shared<Mesh>(*shared) : std::make_shared<Mesh>();
    if (shared) m_ownCopy->SetName(shared->GetName() + " Instance");
    m_sharedMesh = m_ownCopy.get();
    return m_ownCopy.get();
}

}  // namespace engine
