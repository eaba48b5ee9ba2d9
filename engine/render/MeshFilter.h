#pragma once
// Hands a mesh to the MeshRenderer on the same object. The shared mesh is the asset the filter refers to;
// GetMesh hands out the filter's own copy, made on first use from the shared one, owned by the filter (freed
// with it) and put in place of the shared one, so changing it never changes the asset. Main thread only.
//
//   auto* filter = obj->AddComponent<engine::MeshFilter>();
//   filter->SetSharedMesh(asset);
//   filter->GetMesh()->SetColors(...);   // a copy; the asset stays as it was

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter final : public Component {
public:
    Mesh* GetSharedMesh() const { return m_sharedMesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { m_sharedMesh = mesh; }
    // The filter's own copy of the shared mesh (an empty own mesh when there is none).
    Mesh* GetMesh();
    // Makes the mesh the filter's shared mesh (no copy).
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

private:
    Ref<Mesh> m_sharedMesh;
    std::shared_ptr<Mesh> m_ownCopy;
};

}  // namespace engine
