/*
 * Keeps RGBA8 pixels in one byte vector, bottom row first, and does the sampling, bulk access,
 * decoding, encoding and render-target readback on it. Offset turns a texel into a byte index
 * without checking the range, so callers clamp, wrap or reject coordinates first. The methods that
 * change pixels call TouchPixels, because the renderer compares that version to decide on an
 * upload. Size and vector must change together: the vector holds width x height x 4 bytes, and
 * Reinitialize and LoadImage replace both.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

// The sides are widened to size_t before the product, so a large texture does not overflow int.
// 255 in all four channels is opaque white.
std::vector<std::uint8_t> WhitePixels(int width, int height) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
}

// Maps a texel index from outside the texture back into 0..size-1. The % of C++ keeps the sign of
// the left side, so a negative remainder is shifted up: with size 4, Repeat takes -1 to 3.
int Wrap(int i, int size, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Repeat: {
            const int r = i % size;
            return r < 0 ? r + size : r;
        }
        case TextureWrapMode::Mirror: {
            // One period is the row forwards, then backwards, with the edge texel repeated. With
            // size 4 the period is 8: index 4 gives 8 - 1 - 4 = 3, and -1 becomes 7, then 0.
            const int period = size * 2;
            int r = i % period;
            if (r < 0) r += period;
            return r < size ? r : period - 1 - r;
        }
        case TextureWrapMode::Clamp:
        default:
            return std::clamp(i, 0, size - 1);
    }
}

}  // namespace

// The comma expression runs CheckSize while the base's arguments are evaluated, so a bad size
// throws before the texture is registered as live and before WhitePixels casts a negative side to
// a huge size_t.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture((CheckSize(width, height, "Texture2D"), width), height), m_format(format), m_mipChain(mipChain),
      m_pixels(WhitePixels(width, height)) {}

Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, GetWidth() - 1);
    y = std::clamp(y, 0, GetHeight() - 1);
    const std::uint8_t* p = &m_pixels[Offset(x, y)];
    return {p[0], p[1], p[2], p[3]};
}

Color Texture2D::GetPixel(int x, int y) const { return Color(GetPixel32(x, y)); }

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        throw std::out_of_range("Texture2D.SetPixel outside the texture");
    // Past the range check, so a rejected write leaves the version alone and causes no upload.
    const Color32 c(color);
    TouchPixels();
    std::uint8_t* p = &m_pixels[Offset(x, y)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Blends the four texels around the point, first along x, then along y. Trilinear takes this path
// too. With width 4, u = 0.5 gives fx = 1.5: texels 1 and 2 at half weight each.
Color Texture2D::GetPixelBilinear(float u, float v) const {
    const int w = GetWidth();
    const int h = GetHeight();
    const auto texel = [&](int x, int y) {
        return Color(GetPixel32(Wrap(x, w, GetWrapMode()), Wrap(y, h, GetWrapMode())));
    };
    // Texel centres sit at (i + 0.5) / size.
    const float fx = u * static_cast<float>(w) - 0.5f;
    const float fy = v * static_cast<float>(h) - 0.5f;
    if (GetFilterMode() == FilterMode::Point) {
        // Adding 0.5 undoes the centre shift, leaving floor(u * w): with width 4, u = 0.5 picks
        // texel 2.
        return texel(static_cast<int>(std::floor(fx + 0.5f)), static_cast<int>(std::floor(fy + 0.5f)));
    }
    // floor, not a plain cast, which would round negatives towards zero. At u = 0 and width 4, fx
    // is -0.5, so x0 is -1 and tx 0.5; Repeat then blends texels 3 and 0, Clamp reads texel 0
    // twice.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const Color bottom = Color::LerpUnclamped(texel(x0, y0), texel(x0 + 1, y0), tx);
    const Color top = Color::LerpUnclamped(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out(m_pixels.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = {m_pixels[i * 4], m_pixels[i * 4 + 1], m_pixels[i * 4 + 2], m_pixels[i * 4 + 3]};
    }
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() * 4 != m_pixels.size())
        throw std::invalid_argument("Texture2D.SetPixels32 needs " + std::to_string(m_pixels.size() / 4) +
                                    " pixels, got " + std::to_string(pixels.size()));
    TouchPixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        m_pixels[i * 4] = pixels[i].r;
        m_pixels[i * 4 + 1] = pixels[i].g;
        m_pixels[i * 4 + 2] = pixels[i].b;
        m_pixels[i * 4 + 3] = pixels[i].a;
    }
}

void Texture2D::Reinitialize(int width, int height) {
    CheckSize(width, height, "Texture2D");
    SetSize(width, height);
    m_pixels = WhitePixels(width, height);
    TouchPixels();
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> encoded) {
    // stb takes the length as an int, so longer input is refused before the cast below.
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        m_lastError = "no image data";
        return false;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The 4 asks stb for RGBA whatever the file holds, which fixes the row size used below. The
    // unique_ptr frees stb's buffer even if allocating the copy throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, 4), stbi_image_free);
    if (!data) {
        const char* reason = stbi_failure_reason();
        m_lastError = std::string("image does not decode: ") + (reason ? reason : "unknown format");
        return false;
    }
    // Decoded rows run top to bottom; textures keep theirs bottom to top.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * row], data.get() + static_cast<std::size_t>(h - 1 - y) * row,
                    row);
    }
    // Members change only from here on, after decoding and copying have succeeded; that keeps the
    // old image intact on failure.
    SetSize(w, h);
    m_pixels = std::move(pixels);
    TouchPixels();
    m_lastError.clear();
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    RenderTexture* from = RenderTexture::GetActive();
    if (!from) from = &RenderPipeline::GetScreen();
    // Position and size are floored separately: x 10.7 with width 3.9 reads columns 10, 11 and 12.
    // A zero or negative size copies nothing, though the version is still bumped.
    const int x0 = static_cast<int>(std::floor(source.x));
    const int y0 = static_cast<int>(std::floor(source.y));
    const int w = static_cast<int>(std::floor(source.width));
    const int h = static_cast<int>(std::floor(source.height));
    TouchPixels();
    for (int y = 0; y < h; ++y) {
        const int sy = y0 + y, dy = destY + y;
        if (sy < 0 || sy >= from->GetHeight() || dy < 0 || dy >= GetHeight()) continue;
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x, dx = destX + x;
            if (sx < 0 || sx >= from->GetWidth() || dx < 0 || dx >= GetWidth()) continue;
            const Color32 c(from->GetPixel(sx, sy));
            std::uint8_t* p = &m_pixels[Offset(dx, dy)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<std::uint8_t> out;
    const int w = GetWidth();
    const int h = GetHeight();
    const int stride = w * 4;
    // Start at the top row with a negative stride so the file reads top to bottom.
    const std::uint8_t* top = m_pixels.data() + static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(stride);
    // stb hands the file over through the callback, which appends to out, so it works for one call
    // or several. For a 2 x 3 texture the stride is 8 and top starts at byte 16. A failed encode
    // leaves the result empty.
    stbi_write_png_to_func(
        [](void* context, void* bytes, int size) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* b = static_cast<const std::uint8_t*>(bytes);
            v->insert(v->end(), b, b + size);
        },
        &out, w, h, 4, top, -stride);
    return out;
}

}  // namespace engine
