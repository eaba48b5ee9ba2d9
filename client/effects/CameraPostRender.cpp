/*
 * Keeps the shared handler list ordered from the highest priority at the front to the lowest at
 * the back, and runs it from back to front. Adding a handler also puts the component on the
 * camera's object, whose OnPostRender then starts the walk for its cached camera. Add, delete and
 * dispatch sweep out dead entries as they pass them, and the list is emptied when the last
 * component is destroyed.
 */
#include "client/effects/CameraPostRender.h"

#include <stdexcept>

#include "client/effects/PostRenderEffectBase.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace velko {

CameraPostRender* CameraPostRender::Get(engine::SceneObject* go) {
    if (!go) throw std::invalid_argument("CameraPostRender.Get needs a scene object");
    if (auto* existing = go->GetComponent<CameraPostRender>()) return existing;
    return go->AddComponent<CameraPostRender>();
}

// Walks from the back to the first higher priority and inserts right behind it. With priorities
// 30, 20, 10 and a new 20, the walk passes 10 and 20, stops at 30 and gives 30, new 20, old 20,
// 10; the dispatch then runs 10, old 20, new 20, 30.
void CameraPostRender::AddHandler(engine::Camera* camera, PostRenderEffectBase* postRenderEffect,
                                  int postRenderPriority) {
    if (!camera || camera->IsDestroyed()) throw std::invalid_argument("CameraPostRender.AddHandler needs a live camera");
    if (!postRenderEffect || postRenderEffect->IsDestroyed())
        throw std::invalid_argument("CameraPostRender.AddHandler needs a live effect");
    // Without the component on this object, nothing here would answer the camera's OnPostRender
    // and the handler would not run.
    Get(camera->GetSceneObject());
    PostRenderHandler handler{engine::Ref<engine::Camera>(camera), postRenderPriority,
                              engine::Ref<PostRenderEffectBase>(postRenderEffect)};
    for (int i = static_cast<int>(s_handlers.size()) - 1; i >= 0; --i) {
        const PostRenderHandler& h = s_handlers[static_cast<std::size_t>(i)];
        if (h.IsDead()) {
            // Erasing moves only entries behind i, which the backward walk has already passed, so
            // none is skipped.
            s_handlers.erase(s_handlers.begin() + i);
            continue;
        }
        if (h.postRenderPriority > postRenderPriority) {
            s_handlers.insert(s_handlers.begin() + i + 1, std::move(handler));
            return;
        }
    }
    // Reached when no live handler has a higher priority, also for an empty list.
    s_handlers.insert(s_handlers.begin(), std::move(handler));
}

// A null effect matches nothing, so the call merely sweeps dead entries. A match ends the walk,
// and dead entries nearer the front wait for a later pass.
void CameraPostRender::DelHandler(PostRenderEffectBase* postRenderEffect) {
    const engine::Ref<PostRenderEffectBase> target(postRenderEffect);
    for (int i = static_cast<int>(s_handlers.size()) - 1; i >= 0; --i) {
        const PostRenderHandler& h = s_handlers[static_cast<std::size_t>(i)];
        if (h.IsDead()) {
            s_handlers.erase(s_handlers.begin() + i);
            continue;
        }
        if (target && h.postRenderEffect == target) {
            s_handlers.erase(s_handlers.begin() + i);
            return;
        }
    }
}

void CameraPostRender::HandlePostRender(engine::Camera* camera) {
    const engine::Ref<engine::Camera> self(camera);
    // By index with a copy of each entry: a draw may remove itself (or others) from the list.
    for (int i = static_cast<int>(s_handlers.size()) - 1; i >= 0; --i) {
        // The previous draw may have shortened the list: if the next index is 3 but two entries
        // remain, the walk goes on at 1, and it ends when none remain.
        if (i >= static_cast<int>(s_handlers.size())) i = static_cast<int>(s_handlers.size()) - 1;
        if (i < 0) break;
        const PostRenderHandler h = s_handlers[static_cast<std::size_t>(i)];
        if (h.IsDead()) {
            s_handlers.erase(s_handlers.begin() + i);
            continue;
        }
        if (!self || h.postRenderCamera != self) continue;
        PostRenderEffectBase* effect = h.postRenderEffect.Get();
        if (effect->IsPendingDestroy()) continue;  // pending destruction: no further calls
        effect->PostRender();
    }
}

void CameraPostRender::OnCreate() {
    // Looked up once, so the camera must already be on the object; otherwise OnPostRender does
    // nothing for this component.
    cachePostRenderCamera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    ++s_instanceCount;
}

void CameraPostRender::OnDestroy() {
    --s_instanceCount;
    if (s_instanceCount <= 0) {
        s_instanceCount = 0;
        s_handlers.clear();
    }
}

void CameraPostRender::OnPostRender() {
    if (cachePostRenderCamera) HandlePostRender(cachePostRenderCamera.Get());
}

}  // namespace velko
