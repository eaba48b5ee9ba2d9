/*
 * Runs the registered drawers once per render pass, turning their calls into quads, click results
 * and a record of the layout, and then draws the quads over the screen. State is kept per player
 * in GuiState: adding a drawer or asking for the skin creates it, while the other entry points
 * only look it up. Control calls reach it through InPass, take their rectangle from the innermost
 * group on a stack, and append to the box, glyph and record lists. Those lists are rebuilt in
 * every pass; drawers, skin and pressed controls carry over. Drawing comes last, so a failure
 * there leaves clicks and the record intact.
 */
#include "engine/ui/DebugGui.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/base/Debug.h"
#include "engine/base/Format.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Utf.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/PlayerLocal.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {

constexpr float kButtonPadX = 6.0f;
constexpr float kButtonPadY = 4.0f;

// An open container on the layout stack. Its corner is fixed when it opens; cursor and cross then
// grow as elements are placed, and together they give its size when it closes. Root and Area stack
// like Vertical.
struct Group {
    enum class Kind { Root, Area, Vertical, Horizontal };
    Kind kind;
    float x = 0, y = 0;
    float cursor = 0;  // along the stacking axis
    float cross = 0;   // largest extent across it
    bool Vertical() const { return kind != Kind::Horizontal; }
};

// A coloured rectangle waiting to be drawn. Boxes leave uv empty because they are drawn without a
// texture; glyphs point into the font atlas.
struct Quad {
    Rect rect;  // top-left origin
    Color color;
    Rect uv;
};

struct GuiState {
    struct Entry {
        int token;
        Ref<Component> owner;
        DebugGui::Drawer fn;
    };

    // Counts up and is not reused within a player, so an old token cannot remove a newer drawer.
    // Zero is never handed out.
    int nextToken = 1;
    std::vector<Entry> drawers;
    GuiSkin skin;
    // An entry lives from the press until a button consumes the release, or until the end of the
    // pass in which the pointer is up.
    std::map<int, std::uint64_t> hot;  // pointer id -> the control it went down on
    std::vector<GuiRecord> record;
    std::int64_t frame = -1;
    bool drawFailed = false;

    // The pass in progress.
    bool inPass = false;
    int currentToken = 0;
    // Counts buttons only, from 0 in each drawer; with currentToken it forms a button's id.
    std::uint32_t controlIndex = 0;
    std::vector<Group> groups;
    // Kept apart so that all boxes are drawn before all glyphs, each list in one call with its own
    // texture.
    std::vector<Quad> boxes, glyphs;
    std::vector<PointerState> pointers;  // this frame's, y turned top-down

    void Pass();
    void Draw();
};

PlayerLocal<GuiState> g_gui(Phase::Render, HookOrder::DebugGui, [](GuiState& s) { s.Pass(); });

// The gate for calls that need an open pass. Past it, the group stack holds at least the root
// group, so callers may use groups.back() without a check.
GuiState& InPass(const char* what) {
    GuiState* s = g_gui.Existing();
    if (!s || !s->inPass) throw std::logic_error(Format("DebugGui.{0} is only callable inside a GUI drawer", what));
    return *s;
}

// The three loops make the result independent of the order in which options are listed: fixed
// sizes first, then minimums, then maximums, so a maximum wins any conflict. MinWidth 200 with
// MaxWidth 100 gives 100. A negative result becomes 0.
Vector2 ApplyOptions(Vector2 size, std::initializer_list<GuiLayoutOption> options) {
    for (const GuiLayoutOption& o : options) {
        if (o.kind == GuiLayoutOption::Kind::Width) size.x = o.value;
        if (o.kind == GuiLayoutOption::Kind::Height) size.y = o.value;
    }
    for (const GuiLayoutOption& o : options) {
        if (o.kind == GuiLayoutOption::Kind::MinWidth) size.x = std::max(size.x, o.value);
        if (o.kind == GuiLayoutOption::Kind::MinHeight) size.y = std::max(size.y, o.value);
    }
    for (const GuiLayoutOption& o : options) {
        if (o.kind == GuiLayoutOption::Kind::MaxWidth) size.x = std::min(size.x, o.value);
        if (o.kind == GuiLayoutOption::Kind::MaxHeight) size.y = std::min(size.y, o.value);
    }
    return {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
}

// Places an element of the given size in the innermost group and returns its rectangle.
Rect Place(GuiState& s, Vector2 size) {
    // For example, in a vertical group at (0, 0), Space(100) followed by a 150 by 60 button puts
    // the button at y 100 and leaves cursor 160 and cross 150.
    Group& g = s.groups.back();
    Rect r;
    if (g.Vertical()) {
        r = {g.x, g.y + g.cursor, size.x, size.y};
        g.cursor += size.y;
        g.cross = std::max(g.cross, size.x);
    } else {
        r = {g.x + g.cursor, g.y, size.x, size.y};
        g.cursor += size.x;
        g.cross = std::max(g.cross, size.y);
    }
    return r;
}

// Groups and spaces pass no style, so their records carry font size 0 and a default colour.
void Record(GuiState& s, GuiRecord::Kind kind, const Rect& rect, std::string_view text = {}, const GuiStyle* style = nullptr,
            bool pressed = false) {
    GuiRecord r{kind, std::string(text), rect, pressed, style ? style->fontSize : 0, style ? style->textColor : Color{}};
    s.record.push_back(std::move(r));
}

// The new group starts where the parent would place its next element. The parent's cursor is not
// advanced yet, because the size is unknown until EndGroup. The begin record therefore has zero
// width and height.
void BeginGroup(Group::Kind kind, GuiRecord::Kind recordKind, const char* what) {
    GuiState& s = InPass(what);
    const Group& parent = s.groups.back();
    Group g{kind};
    g.x = parent.Vertical() ? parent.x : parent.x + parent.cursor;
    g.y = parent.Vertical() ? parent.y + parent.cursor : parent.y;
    s.groups.push_back(g);
    Record(s, recordKind, {g.x, g.y, 0, 0});
}

// Closes the innermost group when it is of this kind; an error and none otherwise.
std::optional<Group> PopGroup(GuiState& s, Group::Kind kind, const char* what) {
    // The root kind is never asked for here, so an unmatched end cannot empty the stack. Ends must
    // also nest: EndVertical while a horizontal group is innermost is refused and leaves that
    // group open.
    if (s.groups.back().kind != kind) {
        Debug::LogError(Format("DebugGui.{0} without a matching begin", what));
        return std::nullopt;
    }
    const Group g = s.groups.back();
    s.groups.pop_back();
    return g;
}

// Pops first and places second, so the finished group becomes one element of its parent. While the
// group was open its elements moved only its own cursor, so Place returns the same corner that
// BeginGroup computed.
void EndGroup(Group::Kind kind, GuiRecord::Kind recordKind, const char* what) {
    GuiState& s = InPass(what);
    const std::optional<Group> closed = PopGroup(s, kind, what);
    if (!closed) return;
    const Group& g = *closed;
    // Cursor runs along the stacking axis, so it is the height of a vertical group but the width
    // of a horizontal one.
    const Vector2 size = g.Vertical() ? Vector2{g.cross, g.cursor} : Vector2{g.cursor, g.cross};
    const Rect r = Place(s, size);
    Record(s, recordKind, r);
}

// Text quads of one line of text in a rectangle: centred, or from the top-left corner.
void AddText(GuiState& s, const Rect& rect, std::string_view text, const GuiStyle& style, bool centred) {
    if (text.empty() || style.fontSize < 1) return;
    Font* font = Font::GetDefault();
    if (!font) return;
    const LineMetrics m = font->GetLineMetrics(style.fontSize);
    const float width = DebugGui::TextWidth(text, style.fontSize);
    // A 40 pixel wide text centred in a 100 pixel wide rectangle starts 30 pixels in. Text wider
    // than the rectangle sticks out equally on both sides; nothing is clipped.
    float penX = centred ? rect.x + (rect.width - width) * 0.5f : rect.x;
    const float top = centred ? rect.y + (rect.height - m.lineHeight) * 0.5f : rect.y;
    const float baseline = top + m.ascender;
    // There is no increment here: NextCodePoint moves pos past the character it reads.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        const Glyph* g = font->GetGlyph(c, style.fontSize);
        if (!g) continue;
        // A glyph without a visible area, such as a space, adds no quad but still advances the
        // pen.
        if (g->width > 0 && g->height > 0)
            s.glyphs.push_back({{penX + g->left, baseline - g->top, g->width, g->height}, style.textColor, g->uv});
        penX += g->advance;
    }
}

void GuiState::Pass() {
    frame = Player::Current().GetFrameCount();
    record.clear();
    boxes.clear();
    glyphs.clear();
    pointers.clear();
    // Pointer data from another frame is ignored; otherwise an old press or release could be seen
    // a second time.
    if (Input::PointersFrame() == frame) {
        const float height = static_cast<float>(Screen::Height());
        for (PointerState p : Input::Pointers()) {
            p.position.y = height - p.position.y;
            pointers.push_back(p);
        }
    }
    // Entries whose owner is gone are dropped before the walk.
    std::erase_if(drawers, [](const Entry& e) { return e.owner.IsNull(); });
    // A drawer may add or remove drawers: walk a snapshot of the tokens.
    std::vector<int> tokens;
    for (const Entry& e : drawers) tokens.push_back(e.token);
    inPass = true;
    for (int token : tokens) {
        // Looked up again by token, since an earlier drawer may have removed this one or moved the
        // entries. A drawer added during the pass is not in the snapshot and first runs in the
        // next one.
        auto it = std::find_if(drawers.begin(), drawers.end(), [&](const Entry& e) { return e.token == token; });
        if (it == drawers.end()) continue;
        Component* owner = it->owner.Get();
        if (!owner || !owner->IsActiveAndEnabled()) continue;
        const DebugGui::Drawer fn = it->fn;  // the drawer may remove itself
        currentToken = token;
        controlIndex = 0;
        // A fresh root for each drawer, which also discards groups the previous drawer left open.
        groups.assign(1, Group{Group::Kind::Root});
        detail::Guarded([&] { fn(); });
        if (groups.size() > 1) {
            Debug::LogError(Format("DebugGui: a drawer left {0} group(s) open; they are closed", groups.size() - 1));
        }
    }
    inPass = false;
    groups.clear();
    // Runs after all drawers, so a button can still match a release against its press. A pointer
    // released away from its button is forgotten here without a click.
    for (const PointerState& p : pointers)
        if (p.releasedThisFrame || !p.held) hot.erase(p.pointerId);
    Draw();
}

void GuiState::Draw() {
    // After one failure no further attempt is made with this state, and the error is logged only
    // once.
    if (drawFailed || (boxes.empty() && glyphs.empty())) return;
    if (!RenderPipeline::GetContextFailure().empty()) return;
    try {
        RenderTexture& screen = RenderPipeline::GetScreen();
        const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
        const Matrix4x4 projection = Matrix4x4::Ortho(0, w, 0, h, -1, 1);
        auto drawQuads = [&](const std::vector<Quad>& quads, const Texture* texture) {
            if (quads.empty()) return;
            std::vector<Graphics::Vertex> vertices;
            std::vector<std::uint32_t> indices;
            for (const Quad& q : quads) {
                const auto base = static_cast<std::uint32_t>(vertices.size());
                const float x0 = q.rect.x, x1 = q.rect.xMax();
                // Layout has y down and the projection has y up. On a 600 pixel high screen, a
                // rectangle at y 100 with height 60 spans 440 to 500 here.
                const float y0 = h - q.rect.yMax(), y1 = h - q.rect.y;  // turned to bottom-left
                vertices.push_back({{x0, y0, 0}, q.color, {q.uv.xMin(), q.uv.yMin()}});
                vertices.push_back({{x0, y1, 0}, q.color, {q.uv.xMin(), q.uv.yMax()}});
                vertices.push_back({{x1, y1, 0}, q.color, {q.uv.xMax(), q.uv.yMax()}});
                vertices.push_back({{x1, y0, 0}, q.color, {q.uv.xMax(), q.uv.yMin()}});
                // Two triangles per quad, sharing the corners 0 and 2.
                for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
            }
            Graphics::DrawTriangles(vertices, indices, Matrix4x4::identity, Matrix4x4::identity, projection, nullptr,
                                    texture, screen);
        };
        drawQuads(boxes, nullptr);
        if (Font* font = Font::GetDefault()) drawQuads(glyphs, font->GetAtlas());
    } catch (const std::exception& e) {
        // Layout and presses go on without a screen; say so once.
        drawFailed = true;
        Debug::LogError(Format("DebugGui: cannot draw: {0}", e.what()));
    }
}

}  // namespace

int DebugGui::AddDrawer(Component& owner, Drawer drawer) {
    GuiState& s = g_gui.Current();
    const int token = s.nextToken++;
    s.drawers.push_back({token, Ref<Component>(&owner), std::move(drawer)});
    return token;
}

void DebugGui::RemoveDrawer(int token) {
    if (GuiState* s = g_gui.Existing())
        std::erase_if(s->drawers, [&](const GuiState::Entry& e) { return e.token == token; });
}

// The returned reference is the live skin: a change applies to controls laid out after it, even
// within the same pass.
GuiSkin& DebugGui::Skin() { return g_gui.Current().skin; }

// Only the corner of the rectangle affects layout. Its size goes into the record and neither
// limits nor clips the content.
void DebugGui::BeginArea(const Rect& screenRect) {
    GuiState& s = InPass("BeginArea");
    Group g{Group::Kind::Area};
    g.x = screenRect.x;
    g.y = screenRect.y;
    s.groups.push_back(g);
    Record(s, GuiRecord::Kind::BeginArea, screenRect);
}

// Unlike other groups, an area is not placed in its parent, so it takes no room there. The end
// record holds the extent of the content, not the rectangle given to BeginArea.
void DebugGui::EndArea() {
    GuiState& s = InPass("EndArea");
    if (const std::optional<Group> g = PopGroup(s, Group::Kind::Area, "EndArea"))
        Record(s, GuiRecord::Kind::EndArea, {g->x, g->y, g->cross, g->cursor});
}

void DebugGui::BeginVertical() { BeginGroup(Group::Kind::Vertical, GuiRecord::Kind::BeginVertical, "BeginVertical"); }
void DebugGui::EndVertical() { EndGroup(Group::Kind::Vertical, GuiRecord::Kind::EndVertical, "EndVertical"); }
void DebugGui::BeginHorizontal() {
    BeginGroup(Group::Kind::Horizontal, GuiRecord::Kind::BeginHorizontal, "BeginHorizontal");
}
void DebugGui::EndHorizontal() { EndGroup(Group::Kind::Horizontal, GuiRecord::Kind::EndHorizontal, "EndHorizontal"); }

void DebugGui::Space(float pixels) {
    GuiState& s = InPass("Space");
    Group& g = s.groups.back();
    const Rect r = g.Vertical() ? Rect{g.x, g.y + g.cursor, 0, pixels} : Rect{g.x + g.cursor, g.y, pixels, 0};
    g.cursor += pixels;
    Record(s, GuiRecord::Kind::Space, r);
}

bool DebugGui::Button(std::string_view text, std::initializer_list<GuiLayoutOption> options) {
    GuiState& s = InPass("Button");
    const GuiStyle& style = s.skin.button;
    // At font size 14 the natural height is 14 + 2 * 4 = 22.
    const Vector2 natural{TextWidth(text, style.fontSize) + 2 * kButtonPadX,
                          static_cast<float>(style.fontSize) + 2 * kButtonPadY};
    const Rect r = Place(s, ApplyOptions(natural, options));
    // The token fills the high half and the button's position among the drawer's buttons the low
    // half: the second button of token 3 is 3 << 32 | 1. A press and its release match only if the
    // button has the same position in both passes.
    const std::uint64_t id = (static_cast<std::uint64_t>(s.currentToken) << 32) | s.controlIndex++;
    bool clicked = false;
    for (const PointerState& p : s.pointers) {
        const bool inside = r.Contains(p.position);
        // The first button under the press claims the pointer, so an overlapping later button does
        // not get it. Testing the press before the release lets a tap within one frame count.
        if (p.pressedThisFrame && inside && !s.hot.contains(p.pointerId)) s.hot[p.pointerId] = id;
        if (p.releasedThisFrame && inside) {
            auto it = s.hot.find(p.pointerId);
            if (it != s.hot.end() && it->second == id) {
                clicked = true;
                s.hot.erase(it);
            }
        }
    }
    // Inset by a pixel, so buttons laid side by side read as separate boxes.
    const Rect box = r.width > 2 && r.height > 2 ? Rect{r.x + 1, r.y + 1, r.width - 2, r.height - 2} : r;
    s.boxes.push_back({box, style.background, {}});
    AddText(s, r, text, style, true);
    Record(s, GuiRecord::Kind::Button, r, text, &style, clicked);
    return clicked;
}

void DebugGui::Label(std::string_view text, std::initializer_list<GuiLayoutOption> options) {
    GuiState& s = InPass("Label");
    const GuiStyle& style = s.skin.label;
    // The size is raised to at least 1 for the metrics query, though text below size 1 is not
    // drawn.
    const float lineHeight = Font::GetDefault() ? Font::GetDefault()->GetLineMetrics(std::max(style.fontSize, 1)).lineHeight
                                                : static_cast<float>(style.fontSize);
    const Rect r = Place(s, ApplyOptions({TextWidth(text, style.fontSize), lineHeight}, options));
    if (style.background.a > 0) s.boxes.push_back({r, style.background, {}});
    AddText(s, r, text, style, false);
    Record(s, GuiRecord::Kind::Label, r, text, &style);
}

void DebugGui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiState& s = InPass("Label");
    if (style.background.a > 0) s.boxes.push_back({rect, style.background, {}});
    AddText(s, rect, text, style, false);
    Record(s, GuiRecord::Kind::Label, rect, text, &style);
}

float DebugGui::TextWidth(std::string_view text, int fontSize) {
    if (fontSize < 1) return 0;
    Font* font = Font::GetDefault();
    float width = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        const Glyph* g = font ? font->GetGlyph(c, fontSize) : nullptr;
        // Without a font each character counts 0.6 of the font size, so five characters at size 14
        // measure 42.
        width += g ? g->advance : static_cast<float>(fontSize) * 0.6f;
    }
    return width;
}

// The reference stays valid without any state, thanks to the static empty list. The contents are
// replaced by the next pass, so copy them to keep them.
const std::vector<GuiRecord>& DebugGui::LastPass() {
    static const std::vector<GuiRecord> none;
    const GuiState* s = g_gui.Existing();
    return s ? s->record : none;
}

std::int64_t DebugGui::LastPassFrame() {
    const GuiState* s = g_gui.Existing();
    return s ? s->frame : -1;
}

}  // namespace engine
