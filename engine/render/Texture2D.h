#pragma once
// A texture with RGBA8 pixels in memory, rows bottom to top. New textures are opaque white (what a missing
// texture samples too). PNG and JPEG data decode into it; it encodes to PNG. Main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextureFormat { RGBA32 = 4 };

class Texture2D final : public Texture {
public:
    // Throws std::invalid_argument for a side below 1.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    const char* TypeName() const override { return "engine.Texture2D"; }

    TextureFormat GetFormat() const { return m_format; }
    bool HasMipChain() const { return m_mipChain; }

    // Clamped to the edges.
    Color GetPixel(int x, int y) const override;
    Color32 GetPixel32(int x, int y) const;
    // Outside the texture: std::out_of_range.
    void SetPixel(int x, int y, Color color);
    // Sampled with the texture's filter (bilinear or point) and wrap mode at uv (0..1, origin bottom-left).
    Color GetPixelBilinear(float u, float v) const;
    // Row by row from the bottom; the array must hold width x height entries (std::invalid_argument otherwise).
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(std::span<const Color32> pixels);
    // Raw RGBA bytes, row by row from the bottom.
    std::span<const std::uint8_t> GetRawTextureData() const { return m_pixels; }
    std::span<std::uint8_t> GetRawTextureData() {
        TouchPixels();
        return m_pixels;
    }

    // New size; the pixels become opaque white. Throws std::invalid_argument for a side below 1.
    void Reinitialize(int width, int height);
    // The renderer uploads changed pixels before its next draw that samples them; Apply marks them changed
    // (writes through GetRawTextureData and the setters do so already).
    void Apply() { TouchPixels(); }
    // Copies pixels of the active render target (the innermost render's target, else RenderTexture::active,
    // else the screen) from the rectangle source (pixels, origin bottom-left) to (destX, destY). Parts outside
    // either side are skipped.
    void ReadPixels(const Rect& source, int destX, int destY);

    // Replaces size and pixels from PNG or JPEG bytes. Returns false (texture unchanged) for data that does not
    // decode; the reason is in LastError().
    bool LoadImage(std::span<const std::uint8_t> encoded);
    // PNG bytes of the pixels.
    std::vector<std::uint8_t> EncodeToPNG() const;
    const std::string& LastError() const { return m_lastError; }

private:
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(GetWidth()) + static_cast<std::size_t>(x)) * 4;
    }

    TextureFormat m_format;
    bool m_mipChain;
    std::vector<std::uint8_t> m_pixels;
    std::string m_lastError;
};

}  // namespace engine
