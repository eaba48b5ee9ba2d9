/*
 * Builds the disc's mesh from the rectangle's width, the pivot and the segment count, and
 * registers the component with its fields. Changing the segment count marks the vertices dirty,
 * which leads back to OnPopulateMesh.
 */
#include "client/components/ui/CircleRawImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/ComponentRegistry.h"

void CircleRawImage::RegisterType() {
    static const bool registered = [] {
        engine::ComponentRegistry::Register<CircleRawImage>("CircleRawImage")
            .Inherits<engine::RawImage>()
            .Field("thickness", &CircleRawImage::thickness)
            .Property("segments", &CircleRawImage::GetSegments, &CircleRawImage::SetSegments);
        return true;
    }();
    (void)registered;
}

void CircleRawImage::SetSegments(int segments) {
    if (segments == _segments) return;
    _segments = segments;
    SetVerticesDirty();
}

void CircleRawImage::OnRectTransformDimensionsChange() {
    RawImage::OnRectTransformDimensionsChange();
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds. A width of 6 cuts a thickness of 5 to 3, and widening the rectangle later does not
    // bring the 5 back.
    thickness = std::clamp(thickness, 0.0f, std::max(0.0f, GetRectTransform()->GetRect().width * 0.5f));
}

void CircleRawImage::OnPopulateMesh(engine::VertexHelper& vh) {
    const engine::RectTransform* rect = GetRectTransform();
    const float w = rect->GetRect().width;
    const float h = rect->GetRect().height;
    // Negative for a positive pivot, so the fan starts on the left: pivot x 0.5 and width 100 give
    // -50, and angle 0 lands on (-50, 0), where u is 0.
    const float outer = -(rect->GetPivot().x * w);
    // No step for zero segments (one quad at angle 0 is all they draw).
    const float step = _segments > 0 ? 2.0f * std::numbers::pi_v<float> / static_cast<float>(_segments) : 0.0f;
    const engine::Color colour = GetColor();
    // A zero side maps the whole axis to the middle of the texture.
    auto vertexAt = [&](engine::Vector2 p) {
        const engine::Vector2 uv(w != 0.0f ? p.x / w + 0.5f : 0.5f, h != 0.0f ? p.y / h + 0.5f : 0.5f);
        return engine::UIVertex::At(p, colour, uv);
    };

    vh.Clear();
    engine::Vector2 prev(0.0f, 0.0f);
    float a = 0.0f;
    // The bound is inclusive because the first pass only moves prev from the centre to the rim.
    // With 36 segments the step is 10 degrees and the 37th pass closes the circle.
    for (int i = 0; i <= _segments; ++i) {
        const engine::Vector2 p(outer * std::cos(a), outer * std::sin(a));
        const engine::Vector2 centre(0.0f, 0.0f);
        vh.AddUIVertexQuad({vertexAt(prev), vertexAt(p), vertexAt(centre), vertexAt(centre)});
        prev = p;
        a += step;
    }
}
