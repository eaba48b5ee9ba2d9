#pragma once
// The base of every texture: size, sampling settings and object flags. Pixel storage lives in the derived
// types (Texture2D: RGBA8 pixels; RenderTexture: a colour target and an optional depth buffer).
// Texture origin is the bottom-left corner. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

// Object flags the asset sweeps respect (bit set).
struct HideFlags {
    static constexpr int None = 0;
    static constexpr int HideInHierarchy = 1;
    static constexpr int DontSave = 2;
    static constexpr int DontUnloadUnusedAsset = 4;
    static constexpr int HideAndDontSave = HideInHierarchy | DontSave | DontUnloadUnusedAsset;
};

class Texture : public Object {
public:
    ~Texture() override;
    const char* TypeName() const override { return "engine.Texture"; }

    // Every texture alive now (loaded from bundles, made at run time, render targets, the font atlas), in no
    // particular order: what a developer tool lists. Any thread.
    static std::vector<Texture*> GetAllLoaded();

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    FilterMode GetFilterMode() const { return m_filterMode; }
    void SetFilterMode(FilterMode mode) { m_filterMode = mode; }
    TextureWrapMode GetWrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }
    int GetAnisoLevel() const { return m_anisoLevel; }
    void SetAnisoLevel(int level) { m_anisoLevel = level; }
    int GetHideFlags() const { return m_hideFlags; }
    void SetHideFlags(int flags) { m_hideFlags = flags; }

    // The colour at a texel, clamped to the edges; what a draw samples. Opaque white for an empty texture.
    virtual Color GetPixel(int x, int y) const = 0;

    // Bumped by every pixel write from the CPU side; the renderer uploads when it differs from what it holds.
    std::uint64_t GetPixelsVersion() const { return m_pixelsVersion; }

protected:
    void TouchPixels() { ++m_pixelsVersion; }
    Texture(int width, int height);
    // Throws std::invalid_argument for a side below 1.
    static void CheckSize(int width, int height, const char* what);
    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }

private:
    int m_width;
    int m_height;
    FilterMode m_filterMode = FilterMode::Bilinear;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    int m_anisoLevel = 1;
    int m_hideFlags = HideFlags::None;
    std::uint64_t m_pixelsVersion = 1;
};

}  // namespace engine
