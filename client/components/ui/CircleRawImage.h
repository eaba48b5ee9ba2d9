#pragma once
// A raw image drawn as a filled disc round the pivot, radius pivot x times the rectangle's width, made of
// `segments` + 1 triangles fanned from the centre (each a quad with two corners at the centre; the first is
// degenerate), the texture mapped by position so that the centre samples (0.5, 0.5). `thickness` is kept within
// half the width when the rectangle changes; the disc does not use it. Placed by templates. Main thread only.
#include "engine/ui/RawImage.h"

class CircleRawImage : public engine::RawImage {
public:
    // Registers "CircleRawImage" (base engine.RawImage; fields "thickness", "segments"); idempotent.
    static void RegisterType();

    int GetSegments() const { return _segments; }
    // A different count rebuilds the mesh.
    void SetSegments(int segments);

    void OnRectTransformDimensionsChange() override;

    float thickness = 5.0f;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    int _segments = 36;
};
