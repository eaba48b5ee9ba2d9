/*
 * Turns the time since the delay into a cell index and shows that cell through the material's
 * texture offset and scale. Paused frames count towards neither the delay nor the animation.
 */
#include "client/components/scene/AnimationSpriteSheet.h"

#include <cmath>
#include <cstdint>

#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

void AnimationSpriteSheet::Update() {
    if (IsPaused()) return;
    const float dt = engine::Time::GetDeltaTime();
    timeSinceStart += dt;
    if (timeSinceStart < delay) return;
    timeAfterDelay += dt;
    // A sheet without cells has nothing to show; an index beyond 64 bits (or NaN) has no cell either.
    const std::int64_t cells = static_cast<std::int64_t>(uvX) * uvY;
    const double frames = static_cast<double>(timeAfterDelay) * fps;
    // Has to come before the modulo and the divisions below, which need a cell count and sizes
    // other than 0.
    if (uvX <= 0 || uvY <= 0 || !(std::fabs(frames) < 9.0e18)) return;
    // With 4 by 2 cells at 24 fps, 0.5 seconds give frame 12, and 12 % 8 = 4 is column 0, row 1.
    const std::int64_t index = static_cast<std::int64_t>(frames) % cells;
    const engine::Vector2 size(1.0f / static_cast<float>(uvX), 1.0f / static_cast<float>(uvY));
    const auto column = static_cast<float>(index % uvX);
    const auto row = static_cast<float>(index / uvX);

    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) return;
    // Texture v runs upwards, so the top row has the largest offset: with 2 rows, row 0 gets 0.5
    // and row 1 gets 0.
    material->SetMainTextureOffset({size.x * column, 1.0f - size.y - size.y * row});
    material->SetMainTextureScale(size);
}
