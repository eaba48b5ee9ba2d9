/*
 * Keeps at most one live texture behind each handle: a request returns the existing one or has
 * CreateRT build it, and disposing empties the handle so that the next request builds again.
 * Pointers handed out earlier die with the texture, so callers must ask again after a dispose.
 */
#include "client/effects/RenderTextureMgr.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/render/RuntimeAssets.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneObject.h"

namespace velko {

namespace {

// Takes the handle by reference so that it is emptied together with the texture; one that is
// already null just stays null.
void DestroyAtOnce(engine::Ref<engine::RenderTexture>& rt) {
    if (engine::RenderTexture* t = rt.Get()) engine::DestroyNow(t);
    rt = nullptr;
}

}  // namespace

RenderTextureMgr& RenderTextureMgr::GetInstance() {
    static RenderTextureMgr m_instance;
    return m_instance;
}

void RenderTextureMgr::CreateRT(engine::Ref<engine::RenderTexture>& rt, int width, int height, int depth) {
    if (width < 1 || height < 1)
        throw std::invalid_argument("RenderTextureMgr.CreateRT: size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is below 1");
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        throw std::invalid_argument("RenderTextureMgr.CreateRT: depth bits must be 0, 16, 24 or 32");
    // The old texture goes before the new one is made, so the two never take up memory together.
    DestroyAtOnce(rt);
    auto* t = engine::RuntimeAssets::Make<engine::RenderTexture>(width, height, depth, engine::RenderTextureFormat::ARGB32);
    t->SetWrapMode(engine::TextureWrapMode::Clamp);
    t->SetFilterMode(engine::FilterMode::Bilinear);
    t->SetIsPowerOfTwo(false);
    t->SetHideFlags(engine::HideFlags::HideAndDontSave);
    t->Create();
    rt = engine::Ref<engine::RenderTexture>(t);
}

engine::RenderTexture* RenderTextureMgr::CreateScreenRT() {
    if (!screenRT) {
        // Multiplying before dividing matters in integers: a width of 1000 gives 2000 / 3 = 666,
        // while 2 / 3 first would give 0. The floor of 1 keeps CreateRT from throwing on a tiny
        // screen.
        CreateRT(screenRT, std::max(1, engine::Screen::Width() * 2 / 3), std::max(1, engine::Screen::Height() * 2 / 3), 24);
        screenRT->SetName("ScreenRT");
    }
    return screenRT.Get();
}

engine::RenderTexture* RenderTextureMgr::CreateScreenBlurRT() {
    if (!screenBlurRT) {
        CreateRT(screenBlurRT, std::max(1, engine::Screen::Width() / 2), std::max(1, engine::Screen::Height() / 2), 24);
        screenBlurRT->SetName("ScreenBlurRT");
    }
    return screenBlurRT.Get();
}

void RenderTextureMgr::DisposeScreenRT() { DestroyAtOnce(screenRT); }
void RenderTextureMgr::DisposeScreenBlurRT() { DestroyAtOnce(screenBlurRT); }

void RenderTextureMgr::Clear() {
    DisposeScreenBlurRT();
    DisposeScreenRT();
}

}  // namespace velko
