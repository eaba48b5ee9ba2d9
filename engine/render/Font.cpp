/*
 * Rasterises glyphs with FreeType on demand and packs them into one texture shared by all sizes of
 * the face. GetGlyph answers from its cache, or sets the raster size, renders the glyph, asks
 * Place for a spot and writes the coverage there; Place calls Grow when the shelves reach the top.
 * Grow doubles the atlas or empties it, raises the generation and then tells the listeners. A
 * caller that keeps uvs or glyph pointers has to compare the generation after further GetGlyph
 * calls.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Debug.h"

namespace engine {

namespace {

// Stays fixed while the height grows, so a placed glyph's x, uv.x and uv.width never change.
constexpr int AtlasWidth = 1024;
constexpr int InitialAtlasHeight = 512;
constexpr int MaxAtlasHeight = 8192;
constexpr int Padding = 1;  // transparent texels between glyphs so bilinear sampling never bleeds

// FreeType's 26.6 fixed point holds 64 units per pixel: 1536 becomes 24.0.
float FromFixed(FT_Pos v) {
    return static_cast<float>(v) / 64.0f;
}

}  // namespace

// Frees the face before the library it was opened from. The null checks cover a constructor that
// threw before either was opened.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// m_face exists before the first throw, so its destructor releases whatever FreeType had opened by
// then.
Font::Font(const std::filesystem::path& file) : m_face(std::make_unique<Face>()) {
    if (FT_Init_FreeType(&m_face->library) != 0) throw FontError("FreeType does not start");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw FontError("font file '" + file.string() + "' is missing (install fonts-wqy-microhei: scripts/setup.sh)");
    if (FT_New_Face(m_face->library, file.string().c_str(), 0, &m_face->face) != 0)
        throw FontError("font file '" + file.string() + "' is not a font FreeType reads");
    FT_Select_Charmap(m_face->face, FT_ENCODING_UNICODE);
    SetName(m_face->face->family_name ? m_face->face->family_name : file.stem().string());
    m_atlas = std::make_shared<Texture2D>(AtlasWidth, InitialAtlasHeight);
    auto pixels = m_atlas->GetRawTextureData();
    // Colour stays white and only alpha starts at zero, because GetGlyph writes nothing but the
    // alpha byte.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
        pixels[i + 3] = 0;
    }
    m_atlas->SetName(GetName() + " Atlas");
    m_atlas->Apply();
}

Font::~Font() = default;

Font* Font::GetDefault() {
    // Loaded once: the face and its atlas are shared by every label for the life of the process.
    static std::unique_ptr<Font> font = []() -> std::unique_ptr<Font> {
        try {
            return std::make_unique<Font>(DefaultFontPath);
        } catch (const FontError& e) {
            Debug::LogError(std::string("text cannot be drawn: ") + e.what());
            return nullptr;
        }
    }();
    return font.get();
}

// The face holds one size at a time for both metrics and glyphs, so each caller sets its size
// before reading. Callers pass at least 1, so the initial 0 never matches.
void Font::SetSize(int rasterSize) {
    if (m_currentSize == rasterSize) return;
    FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(rasterSize));
    m_currentSize = rasterSize;
}

LineMetrics Font::GetLineMetrics(int pixelSize) {
    if (pixelSize < 1) return {};
    const int raster = std::min(pixelSize, MaxRasterSize);
    SetSize(raster);
    // A size of 512 is measured at 256 and multiplied by 2.
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(raster);
    const FT_Size_Metrics& m = m_face->face->size->metrics;
    return {FromFixed(m.ascender) * scale, -FromFixed(m.descender) * scale, FromFixed(m.height) * scale};
}

// The returned pointer refers to a map node, which later insertions do not move; it dies when Grow
// clears the map.
const Glyph* Font::GetGlyph(char32_t codePoint, int pixelSize) {
    if (pixelSize < 1) return nullptr;
    const auto key = std::make_pair(codePoint, pixelSize);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;

    const int raster = std::min(pixelSize, MaxRasterSize);
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(raster);
    SetSize(raster);
    FT_Face face = m_face->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    Glyph glyph;
    // A glyph that fails to load is still cached, blank and without advance, so it is not tried
    // again on each call.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = FromFixed(slot->advance.x) * scale;
        const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            int x = 0, y = 0;
            // Place may call Grow, which can change the pixel buffer and the height, so both are
            // read afterwards.
            Place(w, h, x, y);
            auto pixels = m_atlas->GetRawTextureData();
            for (int row = 0; row < h; ++row) {
                // Bitmap rows run top down, the atlas bottom up.
                const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                // With y = 1 and h = 10, bitmap row 0 goes to atlas row 10 and row 9 to atlas row
                // 1.
                const std::size_t dst = (static_cast<std::size_t>(y + h - 1 - row) * AtlasWidth + static_cast<std::size_t>(x)) * 4;
                for (int col = 0; col < w; ++col) pixels[dst + static_cast<std::size_t>(col) * 4 + 3] = src[col];
            }
            glyph.left = static_cast<float>(slot->bitmap_left) * scale;
            glyph.top = static_cast<float>(slot->bitmap_top) * scale;
            glyph.width = static_cast<float>(w) * scale;
            glyph.height = static_cast<float>(h) * scale;
            const float aw = static_cast<float>(m_atlas->GetWidth()), ah = static_cast<float>(m_atlas->GetHeight());
            glyph.uv = Rect(static_cast<float>(x) / aw, static_cast<float>(y) / ah, static_cast<float>(w) / aw,
                            static_cast<float>(h) / ah);
            m_atlas->Apply();
        }
    }
    return &m_glyphs.emplace(key, glyph).first->second;
}

// Fills the current shelf left to right and opens a new one above its tallest glyph when the width
// runs out. Padding lies to the left of and below each glyph.
Rect Font::Place(int width, int height, int& x, int& y) {
    if (m_shelfX + width + Padding > AtlasWidth) {
        m_shelfY += m_shelfHeight + Padding;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    while (m_shelfY + height + Padding > m_atlas->GetHeight()) Grow();
    x = m_shelfX + Padding;
    y = m_shelfY + Padding;
    m_shelfX += width + Padding;
    m_shelfHeight = std::max(m_shelfHeight, height);
    return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
}

void Font::Grow() {
    const int oldHeight = m_atlas->GetHeight();
    if (oldHeight >= MaxAtlasHeight) {
        // Full even at the largest size: start over; labels lay out again and ask for their glyphs anew.
        Debug::LogWarning("glyph atlas of '" + GetName() + "' is full; it starts over");
        const auto pixels = m_atlas->GetRawTextureData();
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
        m_glyphs.clear();
        m_shelfX = m_shelfY = m_shelfHeight = 0;
    } else {
        const std::vector<std::uint8_t> old(m_atlas->GetRawTextureData().begin(), m_atlas->GetRawTextureData().end());
        m_atlas->Reinitialize(AtlasWidth, oldHeight * 2);
        auto pixels = m_atlas->GetRawTextureData();
        for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i + 3] = 0;
        std::memcpy(pixels.data(), old.data(), old.size());  // rows from the bottom: the old ones stay put
        for (auto& [key, glyph] : m_glyphs) {
            // The pixel rows stay but the height doubled: row 256 was 0.5 of 512 and is 0.25 of
            // 1024.
            glyph.uv.y *= 0.5f;
            glyph.uv.height *= 0.5f;
        }
    }
    m_atlas->Apply();
    ++m_generation;
    // Iterates over a copy, so erasing an entry here, or a listener adding or removing one, does
    // not disturb the loop.
    const auto listeners = m_listeners;
    for (const auto& [id, listener] : listeners)
        if (!listener()) m_listeners.erase(id);
}

int Font::AddAtlasChangedListener(Listener listener) {
    m_listeners.emplace(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void Font::RemoveAtlasChangedListener(int id) {
    m_listeners.erase(id);
}

}  // namespace engine
