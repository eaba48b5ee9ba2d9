#pragma once
// A font face read with FreeType and its glyph atlas: one Texture2D whose pixels are white with the glyphs'
// coverage as alpha, filled on demand as glyphs are asked for at a pixel size. When the atlas is full it grows
// (its height doubles, glyphs already placed keep their pixels), which changes every glyph's uv: code that keeps
// uvs registers for the change and lays out again. After new glyphs are drawn the texture's Apply() runs, so a
// renderer re-uploads it. Main thread only.
//
//   engine::Font* font = engine::Font::GetDefault();          // null (with one error line) when not installed
//   const engine::Glyph* g = font->GetGlyph(U'中', 24);
//   engine::Texture2D* atlas = font->GetAtlas();

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/base/Object.h"
#include "engine/base/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One glyph at one pixel size. Offsets and sizes are in pixels from the pen position on the baseline, y up.
struct Glyph {
    float advance = 0;
    float left = 0;    // bitmap's left edge from the pen
    float top = 0;     // bitmap's top edge above the baseline
    float width = 0;   // bitmap size
    float height = 0;
    Rect uv;           // in the atlas, origin bottom-left; empty for blank glyphs
};

struct LineMetrics {
    float ascender = 0;    // above the baseline
    float descender = 0;   // below the baseline (positive)
    float lineHeight = 0;  // baseline to baseline
};

class Font final : public Object {
public:
    // The Latin and Chinese face installed by the setup script.
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // Pixel sizes above this are drawn at this size and scaled, so one glyph never outgrows the atlas.
    static constexpr int MaxRasterSize = 256;

    // Throws FontError naming the file when it is missing or not a font.
    explicit Font(const std::filesystem::path& file);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const char* TypeName() const override { return "engine.Font"; }

    // The default face, loaded on first use and kept for the process; null when the font file is missing (one
    // error line names the file and the package to install).
    static Font* GetDefault();

    // Null for a size below 1. A code point the face lacks gives its "missing" glyph.
    const Glyph* GetGlyph(char32_t codePoint, int pixelSize);
    LineMetrics GetLineMetrics(int pixelSize);
    Texture2D* GetAtlas() const { return m_atlas.get(); }
    // Glyphs rasterised so far (for tests and tools).
    std::size_t GetGlyphCount() const { return m_glyphs.size(); }

    // Runs after the atlas grew (every uv changed); a listener that returns false is dropped.
    using Listener = std::function<bool()>;
    int AddAtlasChangedListener(Listener listener);
    void RemoveAtlasChangedListener(int id);
    // Bumped each time the atlas grows or starts over: a layout that saw it change lays out again.
    std::uint64_t GetAtlasGeneration() const { return m_generation; }

private:
    struct Face;
    void SetSize(int rasterSize);
    void Grow();
    Rect Place(int width, int height, int& x, int& y);

    std::unique_ptr<Face> m_face;
    std::shared_ptr<Texture2D> m_atlas;
    std::map<std::pair<char32_t, int>, Glyph> m_glyphs;  // by code point and pixel size
    int m_currentSize = 0;
    // Shelf packing: rows of glyphs bottom to top.
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    std::map<int, Listener> m_listeners;
    int m_nextListener = 1;
    std::uint64_t m_generation = 0;
};

}  // namespace engine
