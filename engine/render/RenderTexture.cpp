/*
 * Keeps a render target's colour and depth in main memory, allocated on first use, and reconciles
 * it with the framebuffer copy through m_gpuNewer. Pixel accessors go through EnsureCreated, which
 * allocates and then reads back pending GPU pixels; writers call TouchPixels after that. Changing
 * size, depth or format drops the storage, and the next access starts from a cleared image. The
 * rest is a pool that owns and recycles temporary targets, plus the active target kept beside it.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/GpuResources.h"

namespace engine {

namespace {

void CheckDepth(int bits) {
    if (bits != 0 && bits != 16 && bits != 24 && bits != 32)
        throw std::invalid_argument("render texture depth must be 0, 16, 24 or 32 bits, got " + std::to_string(bits));
}

RenderTextureFormat Resolve(RenderTextureFormat f) {
    return f == RenderTextureFormat::Default ? RenderTextureFormat::ARGB32 : f;
}

}  // namespace

// The comma expressions run each check before its value reaches the base class or member, so bad
// arguments throw before anything is stored.
RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture((CheckSize(width, height, "RenderTexture"), width), height), m_depthBits((CheckDepth(depthBits), depthBits)),
      m_format(Resolve(format)) {
    SetWrapMode(TextureWrapMode::Clamp);
}

// The check comes first, so a rejected width throws with the texture unchanged.
void RenderTexture::SetWidth(int width) {
    CheckSize(width, GetHeight(), "RenderTexture");
    SetSize(width, GetHeight());
    SizeChanged();
}

void RenderTexture::SetHeight(int height) {
    CheckSize(GetWidth(), height, "RenderTexture");
    SetSize(GetWidth(), height);
    SizeChanged();
}

void RenderTexture::SetDepth(int depthBits) {
    CheckDepth(depthBits);
    m_depthBits = depthBits;
    SizeChanged();
}

// Default is resolved before storing, so m_format never holds it and the pool can compare formats
// directly.
void RenderTexture::SetFormat(RenderTextureFormat format) {
    m_format = Resolve(format);
    SizeChanged();
}

void RenderTexture::SetAntiAliasing(int samples) {
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
        throw std::invalid_argument("anti-aliasing must be 1, 2, 4 or 8 samples");
    m_antiAliasing = samples;
}

// Runs even when the new value equals the old one, so setting the same width also discards the
// contents.
void RenderTexture::SizeChanged() {
    if (m_created) Release();
}

bool RenderTexture::Create() {
    EnsureCreated();
    return true;
}

// When the flag is already set, EnsureCreated is skipped because it would end in a read-back,
// costing one for every further draw.
void RenderTexture::MarkDrawnOnGpu() {
    if (!m_gpuNewer) EnsureCreated();  // storage exists before the framebuffer gets ahead of it
    m_gpuNewer = true;
}

void RenderTexture::SyncFromGpu() const {
    if (!m_gpuNewer) return;
    // Cleared before the read-back, so an accessor reached from there returns at once instead of
    // recursing.
    m_gpuNewer = false;
    detail::ReadBack(*this);
}

void RenderTexture::EnsureCreated() const {
    // Only the vector matching the current format is ever filled, so it alone tells whether
    // storage exists.
    const bool hasStorage = IsFloatFormat() ? !m_colorF.empty() : !m_color8.empty();
    if (!hasStorage) {
        // A 4x2 target gives n = 8: 32 colour channels and, with a depth buffer, 8 depth values.
        const std::size_t n = static_cast<std::size_t>(GetWidth()) * static_cast<std::size_t>(GetHeight());
        if (IsFloatFormat()) {
            m_colorF.assign(n * 4, 0.0f);
        } else {
            m_color8.assign(n * 4, 0);
        }
        if (m_depthBits > 0) m_depth.assign(n, 1.0f);
        m_created = true;
    }
    SyncFromGpu();
}

void RenderTexture::Release() {
    detail::ForgetGpuTexture(*this);
    // Drops any unread GPU drawing, so the next access does not try to read back a forgotten
    // framebuffer.
    m_gpuNewer = false;
    TouchPixels();
    m_color8 = {};
    m_colorF = {};
    m_depth = {};
    m_created = false;
}

Color RenderTexture::GetPixel(int x, int y) const {
    EnsureCreated();
    x = std::clamp(x, 0, GetWidth() - 1);
    y = std::clamp(y, 0, GetHeight() - 1);
    // Four channels per pixel: at width 4, pixel (1, 2) has index 9 and starts at element 36.
    const std::size_t i = Index(x, y) * 4;
    if (IsFloatFormat()) return {m_colorF[i], m_colorF[i + 1], m_colorF[i + 2], m_colorF[i + 3]};
    return Color(Color32(m_color8[i], m_color8[i + 1], m_color8[i + 2], m_color8[i + 3]));
}

void RenderTexture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        throw std::out_of_range("RenderTexture.SetPixel outside the texture");
    // Pending GPU pixels must arrive before the write; otherwise a later read-back would overwrite
    // this pixel.
    EnsureCreated();
    TouchPixels();
    const std::size_t i = Index(x, y) * 4;
    if (IsFloatFormat()) {
        m_colorF[i] = color.r;
        m_colorF[i + 1] = color.g;
        m_colorF[i + 2] = color.b;
        m_colorF[i + 3] = color.a;
        return;
    }
    const Color32 c(color);
    m_color8[i] = c.r;
    m_color8[i + 1] = c.g;
    m_color8[i + 2] = c.b;
    m_color8[i + 3] = c.a;
}

float RenderTexture::GetDepthAt(int x, int y) const {
    if (m_depthBits == 0) return 1.0f;
    EnsureCreated();
    return m_depth[Index(std::clamp(x, 0, GetWidth() - 1), std::clamp(y, 0, GetHeight() - 1))];
}

void RenderTexture::SetDepthAt(int x, int y, float depth) {
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        throw std::out_of_range("RenderTexture.SetDepthAt outside the texture");
    if (m_depthBits == 0) return;
    EnsureCreated();
    TouchPixels();
    m_depth[Index(x, y)] = depth;
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, Color color, float depth) {
    // Needed even for a clear: a depth-only clear has to keep the colours already drawn.
    EnsureCreated();
    TouchPixels();
    if (clearColor) {
        if (IsFloatFormat()) {
            for (std::size_t i = 0; i < m_colorF.size(); i += 4) {
                m_colorF[i] = color.r;
                m_colorF[i + 1] = color.g;
                m_colorF[i + 2] = color.b;
                m_colorF[i + 3] = color.a;
            }
        } else {
            const Color32 c(color);
            for (std::size_t i = 0; i < m_color8.size(); i += 4) {
                m_color8[i] = c.r;
                m_color8[i + 1] = c.g;
                m_color8[i + 2] = c.b;
                m_color8[i + 3] = c.a;
            }
        }
    }
    // Without a depth buffer m_depth is empty and this does nothing.
    if (clearDepth) std::fill(m_depth.begin(), m_depth.end(), depth);
}

// Empty for float formats. The write is announced once, here, so fetch a new span after a draw;
// Release or a size change invalidates it.
std::span<std::uint8_t> RenderTexture::ColorBytes() {
    EnsureCreated();
    TouchPixels();
    return m_color8;
}

std::span<float> RenderTexture::ColorFloats() {
    EnsureCreated();
    TouchPixels();
    return m_colorF;
}

std::span<float> RenderTexture::DepthValues() {
    EnsureCreated();
    TouchPixels();
    return m_depth;
}

namespace {

struct PooledTexture {
    std::shared_ptr<RenderTexture> texture;
    bool held = false;
};
struct TemporaryPool {
    std::vector<PooledTexture> entries;
    Ref<RenderTexture> active;
};
TemporaryPool& Pool() {
    static TemporaryPool pool;
    return pool;
}

}  // namespace

// A reused texture keeps its last holder's pixels and settings such as anti-aliasing, so callers
// that need a blank target must clear it.
RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format) {
    CheckSize(width, height, "RenderTexture.GetTemporary");
    CheckDepth(depthBits);
    format = Resolve(format);
    auto& entries = Pool().entries;
    std::erase_if(entries, [](const PooledTexture& e) { return e.texture->IsDestroyed(); });
    for (PooledTexture& e : entries) {
        RenderTexture& t = *e.texture;
        if (!e.held && t.GetWidth() == width && t.GetHeight() == height && t.GetDepth() == depthBits &&
            t.GetFormat() == format) {
            e.held = true;
            return &t;
        }
    }
    auto texture = std::make_shared<RenderTexture>(width, height, depthBits, format);
    texture->SetName("TempBuffer " + std::to_string(entries.size()) + " " + std::to_string(width) + "x" +
                     std::to_string(height));
    entries.push_back({texture, true});
    return texture.get();
}

// Only drops the held mark; texture and storage stay in the pool. Release once: after a second
// GetTemporary hands the same texture out, a late repeat would free it under its new holder.
void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return;
    for (PooledTexture& e : Pool().entries) {
        if (e.texture.get() == texture) e.held = false;
    }
}

int RenderTexture::TemporaryCount() { return static_cast<int>(Pool().entries.size()); }

void RenderTexture::ClearTemporaries() {
    // Held textures are marked too, so pointers from GetTemporary must not be used after this.
    for (PooledTexture& e : Pool().entries) e.texture->MarkDestroyed();
    Pool().entries.clear();
}

RenderTexture* RenderTexture::GetActive() { return Pool().active.Get(); }
void RenderTexture::SetActive(RenderTexture* texture) { Pool().active = Ref<RenderTexture>(texture); }

}  // namespace engine
