/*
 * Registers the component itself as a handler with CameraPostRender and removes it again, with
 * PostRender passing on to DoPostRender only while enabled.
 */
#include "client/effects/PostRenderEffectBase.h"

#include "client/effects/CameraPostRender.h"

namespace velko {

void PostRenderEffectBase::PostRender() {
    if (IsEnabled()) DoPostRender();
}

void PostRenderEffectBase::AddPostRenderEffect(engine::Camera* camera, int priority) {
    CameraPostRender::AddHandler(camera, this, priority);
}

void PostRenderEffectBase::DelPostRenderEffect() { CameraPostRender::DelHandler(this); }

}  // namespace velko
