#pragma once
// An off-screen render target: a colour image (8 bits per channel for ARGB32, floats for the half and float
// formats) and an optional depth buffer. Storage is made by Create, or on first pixel access, and starts cleared
// to transparent black (depth 1, the far plane). Release frees it; the texture can be created again.
// The renderer keeps a framebuffer copy of it: whichever side wrote last is read (pixel reads after a draw read
// the framebuffer back; a pixel write is uploaded before the next draw). Main thread only.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Texture.h"

namespace engine {

namespace detail {
struct GpuAccess;
}

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, ARGBFloat = 11, Default = 7 };

class RenderTexture final : public Texture {
public:
    // Sizes below 1 and depth bits other than 0, 16, 24 or 32 throw std::invalid_argument.
    RenderTexture(int width, int height, int depthBits, RenderTextureFormat format = RenderTextureFormat::ARGB32);

    const char* TypeName() const override { return "engine.RenderTexture"; }

    // Changing the size of a created texture releases it first.
    void SetWidth(int width);
    void SetHeight(int height);
    int GetDepth() const { return m_depthBits; }
    void SetDepth(int depthBits);
    // Default reads as ARGB32.
    RenderTextureFormat GetFormat() const { return m_format; }
    void SetFormat(RenderTextureFormat format);
    // Floats per channel, not bytes.
    bool IsFloatFormat() const { return m_format == RenderTextureFormat::ARGBHalf || m_format == RenderTextureFormat::ARGBFloat; }

    bool GetUseMipMap() const { return m_useMipMap; }
    void SetUseMipMap(bool on) { m_useMipMap = on; }
    bool GetAutoGenerateMips() const { return m_autoGenerateMips; }
    void SetAutoGenerateMips(bool on) { m_autoGenerateMips = on; }
    // 1, 2, 4 or 8 (std::invalid_argument otherwise).
    int GetAntiAliasing() const { return m_antiAliasing; }
    void SetAntiAliasing(int samples);
    bool IsPowerOfTwo() const { return m_isPowerOfTwo; }
    void SetIsPowerOfTwo(bool on) { m_isPowerOfTwo = on; }

    bool Create();
    bool IsCreated() const { return m_created; }
    void Release();

    // Pixel access creates the storage when needed. Clamped reads; writes outside throw std::out_of_range.
    Color GetPixel(int x, int y) const override;
    void SetPixel(int x, int y, Color color);
    float GetDepthAt(int x, int y) const;  // 1 when there is no depth buffer
    void SetDepthAt(int x, int y, float depth);
    bool HasDepthBuffer() const { return m_depthBits > 0; }
    // Fills colour and/or depth.
    void Clear(bool clearDepth, bool clearColor, Color color, float depth = 1.0f);

    // Direct storage for the renderer: ARGB32 keeps RGBA bytes, the float formats RGBA floats; rows bottom to top.
    std::span<std::uint8_t> ColorBytes();
    std::span<float> ColorFloats();
    std::span<float> DepthValues();

    // A pooled texture of exactly that size, depth and format that nobody holds, else a new one; it stays held
    // until ReleaseTemporary. Sizes are checked like the constructor's. The pool owns them.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0,
                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Gives a temporary back for reuse; none or a texture not from the pool is ignored.
    static void ReleaseTemporary(RenderTexture* texture);
    // Held and free temporaries, for tests and tools.
    static int TemporaryCount();
    // Frees the pool (tests, shutdown).
    static void ClearTemporaries();

    // Where immediate drawing and ReadPixels go outside a render; none means the screen.
    static RenderTexture* GetActive();
    static void SetActive(RenderTexture* texture);

private:
    friend struct detail::GpuAccess;
    // The renderer drew into the framebuffer copy.
    void MarkDrawnOnGpu();
    // Reads the framebuffer back when the renderer drew last.
    void SyncFromGpu() const;
    void EnsureCreated() const;
    void SizeChanged();
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(GetWidth()) + static_cast<std::size_t>(x);
    }

    int m_depthBits;
    RenderTextureFormat m_format;
    bool m_useMipMap = false;
    bool m_autoGenerateMips = true;
    int m_antiAliasing = 1;
    bool m_isPowerOfTwo = false;
    // Storage appears on first use, also from const reads (a target that was never drawn reads as cleared).
    mutable bool m_created = false;
    mutable std::vector<std::uint8_t> m_color8;
    mutable std::vector<float> m_colorF;
    mutable std::vector<float> m_depth;
    mutable bool m_gpuNewer = false;  // the framebuffer holds pixels the storage above lacks
};

}  // namespace engine
