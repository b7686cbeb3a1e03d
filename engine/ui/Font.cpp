/*
 * Turns UTF-8 text, with optional color tags, into textured quads placed inside a box.
 * ParseRichText decodes the bytes and attaches colors; LayoutText then asks FontLibrary for glyphs
 * and metrics, breaks the lines and positions the quads. FontLibrary renders glyphs with FreeType
 * into shared atlas pages and caches them by face, glyph index and pixel size. Fonts load on first
 * use, and that one shared state lasts until Shutdown or SetFontFiles resets it.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace tv {

// ---------------------------------------------------------------- UTF-8

std::u32string DecodeUtf8(const std::string& s) {
    // Each pass consumes at least one byte and emits one code point, so the byte count is enough
    // to reserve. The bytes E4 BD A0 give 0x4, then 0x13D, then 0x4F60.
    std::u32string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
        // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the
        // string fails here, before the loop could read past it.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((p[i + static_cast<size_t>(k)] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i + static_cast<size_t>(k)] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        // Skip only the lead byte, so decoding picks up again at the next valid one: E4 41 becomes
        // U+FFFD followed by 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& s) {
    // Values are not checked here. Text that came through DecodeUtf8 already holds no surrogates
    // and nothing past U+10FFFF.
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ---------------------------------------------------------------- rich text

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    Color color;
};
// Names must be lower case, because ParseRichColor lowers its input before comparing.
const NamedColor kNamedColors[] = {
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.0f, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
};

bool Match(const std::u32string& s, size_t at, const char* lit) {
    // Only the text is folded to lower case, so `lit` must be given in lower case. A text that
    // ends before `lit` does is no match.
    for (size_t k = 0; lit[k]; ++k) {
        if (at + k >= s.size()) return false;
        char32_t c = s[at + k];
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
        if (c != static_cast<char32_t>(lit[k])) return false;
    }
    return true;
}

} // namespace

std::optional<Color> ParseRichColor(const std::string& vIn) {
    std::string v = vIn;
    // One pair of matching quotes is dropped, so both <color=red> and <color="red"> work.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        // Either #RRGGBB or #RRGGBBAA; without the last pair, alpha keeps its initial 1.
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 1; i + 1 < v.size(); i += 2) {
            const int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // i runs over 1, 3, 5 and 7, which i / 2 maps to channels 0 to 3. "#FF8000" gives 1,
            // 128/255 and 0.
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    std::string lower;
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char ch : v) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& n : kNamedColors)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

std::vector<StyledChar> ParseRichText(const std::string& utf8, bool rich) {
    const std::u32string s = DecodeUtf8(utf8);
    std::vector<StyledChar> out;
    out.reserve(s.size());
    // Colors of the open tags, innermost last, so closing a nested tag returns to the color around
    // it.
    std::vector<Color> stack;
    for (size_t i = 0; i < s.size(); ++i) {
        if (rich && s[i] == '<') {
            if (Match(s, i, "<color=")) {
                // A tag with no '>' or with an unknown color is not consumed; its characters go
                // out as ordinary text.
                const size_t close = s.find(U'>', i);
                if (close != std::u32string::npos) {
                    const std::string value = EncodeUtf8(s.substr(i + 7, close - i - 7));
                    if (auto c = ParseRichColor(value)) {
                        stack.push_back(*c);
                        // Stops on the '>' itself; the loop's own increment steps past it.
                        i = close;
                        continue;
                    }
                }
            } else if (Match(s, i, "</color>") && !stack.empty()) {
                // Only reached while a color is open. A closing tag with nothing to close stays
                // visible as text.
                stack.pop_back();
                // "</color>" has 8 characters: 7 are skipped here and the loop adds the last.
                i += 7;
                continue;
            }
        }
        StyledChar c;
        c.cp = s[i];
        if (!stack.empty()) {
            c.colored = true;
            c.color = stack.back();
        }
        out.push_back(c);
    }
    return out;
}

std::string StripRichText(const std::string& utf8) {
    // Going through the same parser removes exactly the tags that drawing would consume, and keeps
    // malformed ones as text.
    std::u32string s;
    for (auto& c : ParseRichText(utf8, true)) s.push_back(c.cp);
    return EncodeUtf8(s);
}

std::optional<TextAnchor> ParseTextAnchor(const std::string& s) {
    // Matching is exact, including case. The short names are aliases, so "top" and "upperCenter"
    // give the same anchor.
    static const std::pair<const char*, TextAnchor> kNames[] = {
        {"upperLeft", TextAnchor::UpperLeft},     {"upperCenter", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},   {"middleLeft", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},     {"lowerCenter", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight},   {"topLeft", TextAnchor::UpperLeft},
        {"top", TextAnchor::UpperCenter},         {"topRight", TextAnchor::UpperRight},
        {"left", TextAnchor::MiddleLeft},         {"center", TextAnchor::MiddleCenter},
        {"right", TextAnchor::MiddleRight},       {"bottomLeft", TextAnchor::LowerLeft},
        {"bottom", TextAnchor::LowerCenter},      {"bottomRight", TextAnchor::LowerRight},
    };
    for (auto& [n, a] : kNames)
        if (s == n) return a;
    return std::nullopt;
}

// ---------------------------------------------------------------- fonts

namespace {

constexpr int kAtlasSize = 1024;

// An atlas page filled in rows from y = 0 upward in index: x and y are the next free spot, and
// rowHeight is the tallest glyph in the current row, which decides where the next row starts.
struct Page {
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, rowHeight = 0;
};

struct FontState {
    // Set before loading starts, so a failed load is not repeated, nor its errors logged again,
    // until Shutdown clears it.
    bool tried = false;
    bool ok = false;
    bool custom = false;
    std::string files[FontLibrary::FaceCount];
    FT_Library lib = nullptr;
    FT_Face faces[FontLibrary::FaceCount] = {};
    // Pixel size last set on each face; 0 means none yet. SetSize relies on this matching
    // FreeType's own state.
    int sizes[FontLibrary::FaceCount] = {};
    // Character and boldness to face and glyph index. Face -1 records that no loaded face has the
    // character.
    std::map<std::pair<char32_t, bool>, std::pair<int, uint32_t>> chars;
    // Keyed by face, glyph index and pixel size, so characters sharing a glyph share its entry.
    // References to map elements survive later insertions, and LayoutText depends on that when it
    // keeps glyph pointers.
    std::map<std::tuple<int, uint32_t, int>, FontLibrary::Glyph> glyphs;
    std::vector<Page> pages;
    FontLibrary::Glyph none;
};

FontState& F() {
    static FontState s;
    return s;
}

std::string FirstExisting(std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (Files::Exists(p)) return p;
    return {};
}

void Load() {
    auto& f = F();
    if (f.tried) return;
    f.tried = true;
    // Files given through SetFontFiles are used as they are, with no fallback to the system paths;
    // an empty name just leaves that face out.
    if (!f.custom) {
        f.files[FontLibrary::Regular] = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                      "/usr/share/fonts/TTF/DejaVuSans.ttf",
                                                      "/usr/share/fonts/dejavu/DejaVuSans.ttf"});
        f.files[FontLibrary::Bold] = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                   "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                                                   "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"});
        f.files[FontLibrary::Cjk] = FirstExisting({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                                  "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"});
    }
    if (FT_Init_FreeType(&f.lib) != 0) {
        f.lib = nullptr;
        Log::Error("FreeType did not start: texts are not drawn");
        return;
    }
    for (int i = 0; i < FontLibrary::FaceCount; ++i) {
        if (f.files[i].empty() || !Files::Exists(f.files[i])) continue;
        if (FT_New_Face(f.lib, f.files[i].c_str(), 0, &f.faces[i]) != 0) {
            f.faces[i] = nullptr;
            Log::Error("Cannot read the font " + f.files[i]);
            continue;
        }
        // Glyphs are looked up by Unicode code point, so the face must use its Unicode map.
        FT_Select_Charmap(f.faces[i], FT_ENCODING_UNICODE);
    }
    // Only the regular face is required. MainFace falls back to it when bold is absent, so once
    // `ok` is true MainFace names a loaded face.
    f.ok = f.faces[FontLibrary::Regular] != nullptr;
    if (!f.ok) Log::Error("No font found (DejaVuSans.ttf): texts are not drawn");
    else if (!f.faces[FontLibrary::Cjk]) Log::Warning("No CJK font found (wqy-microhei.ttc): CJK characters show as boxes");
}

void SetSize(int face, int px) {
    auto& f = F();
    // Size is state of the face, shared by rendering, metrics and kerning, so each of them calls
    // this first. Setting a size elsewhere would make this shortcut wrong.
    if (f.sizes[face] == px) return;
    FT_Set_Pixel_Sizes(f.faces[face], 0, static_cast<FT_UInt>(px));
    f.sizes[face] = px;
}

int MainFace(bool bold) { return bold && F().faces[FontLibrary::Bold] ? FontLibrary::Bold : FontLibrary::Regular; }

std::pair<int, uint32_t> Resolve(char32_t cp, bool bold) {
    auto& f = F();
    auto key = std::make_pair(cp, bold);
    if (auto it = f.chars.find(key); it != f.chars.end()) return it->second;
    // FreeType returns index 0 for a character the face lacks. The main face is asked first, then
    // the CJK one, and a miss is cached like a hit.
    std::pair<int, uint32_t> r{-1, 0};
    const int main = MainFace(bold);
    if (FT_UInt idx = FT_Get_Char_Index(f.faces[main], cp)) r = {main, idx};
    else if (f.faces[FontLibrary::Cjk]) {
        if (FT_UInt idx2 = FT_Get_Char_Index(f.faces[FontLibrary::Cjk], cp)) r = {FontLibrary::Cjk, idx2};
    }
    f.chars[key] = r;
    return r;
}

bool Place(int w, int h, Page*& page, int& x, int& y) {
    auto& f = F();
    // Every glyph takes one extra pixel to the right and below, so filtered sampling does not pick
    // up its neighbor. With w = 10 at x = 0, the next glyph starts at x = 11.
    if (w + 1 > kAtlasSize || h + 1 > kAtlasSize) return false;
    Page* p = f.pages.empty() ? nullptr : &f.pages.back();
    // The row is full: start the next one below its tallest glyph. Only the last page is ever
    // filled, so space left on earlier pages stays unused.
    if (p && p->x + w + 1 > kAtlasSize) {
        p->y += p->rowHeight + 1;
        p->x = 0;
        p->rowHeight = 0;
    }
    if (!p || p->y + h + 1 > kAtlasSize) {
        Page np;
        // Zeroed pixels keep the gaps between glyphs transparent.
        np.texture = Texture::FromAlpha(kAtlasSize, kAtlasSize, std::vector<uint8_t>(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0));
        if (!np.texture) return false;
        np.texture->name = np.texture->path = "GlyphAtlas" + std::to_string(f.pages.size());
        f.pages.push_back(std::move(np));
        // Adding a page can move the whole vector, so the pointer is taken afresh. The one handed
        // back holds only until another page is added.
        p = &f.pages.back();
    }
    x = p->x;
    y = p->y;
    p->x += w + 1;
    p->rowHeight = std::max(p->rowHeight, h);
    page = p;
    return true;
}

} // namespace

bool FontLibrary::Available() {
    Load();
    return F().ok;
}

void FontLibrary::SetFontFiles(const std::string& regular, const std::string& bold, const std::string& cjk) {
    // Drops the loaded faces and cached glyphs first, so the next use loads the new files. Glyph
    // references obtained earlier are no longer valid after this.
    Shutdown();
    auto& f = F();
    f.custom = true;
    f.files[Regular] = regular;
    f.files[Bold] = bold;
    f.files[Cjk] = cjk;
}

void FontLibrary::Shutdown() {
    auto& f = F();
    // Faces are released before the library that owns them.
    for (auto& face : f.faces)
        if (face) FT_Done_Face(face);
    if (f.lib) FT_Done_FreeType(f.lib);
    const bool custom = f.custom;
    // The file choice outlives the reset, so fonts set through SetFontFiles load again on the next
    // use. A new kind of face needs its entry in this list too.
    std::string files[FaceCount] = {f.files[0], f.files[1], f.files[2]};
    f = FontState{};
    f.custom = custom;
    for (int i = 0; i < FaceCount; ++i) f.files[i] = files[i];
}

int FontLibrary::FaceFor(char32_t cp, bool bold) {
    if (!Available()) return -1;
    return Resolve(cp, bold).first;
}

bool FontLibrary::HasFace(int face) {
    Load();
    return face >= 0 && face < FaceCount && F().faces[face];
}

const FontLibrary::Glyph& FontLibrary::GetGlyph(char32_t cp, bool bold, int pixelSize) {
    auto& f = F();
    if (!Available() || pixelSize <= 0) return f.none;
    auto [face, index] = Resolve(cp, bold);
    // Index 0 is the glyph a font shows for characters it lacks. Missing characters therefore
    // share one cached box per face and size.
    if (face < 0) face = MainFace(bold), index = 0; // the font's box for a missing character
    const auto key = std::make_tuple(face, index, pixelSize);
    if (auto it = f.glyphs.find(key); it != f.glyphs.end()) return it->second;
    Glyph g;
    SetSize(face, pixelSize);
    FT_Face ft = f.faces[face];
    // Loads and rasterizes in one step at the size set just before; the slot is overwritten by the
    // next load, so everything needed is copied out here.
    if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_GlyphSlot slot = ft->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g.ok = true;
        g.face = face;
        g.index = index;
        // FreeType gives advances in 1/64 pixel: 640 means 10 pixels.
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        g.left = static_cast<float>(slot->bitmap_left);
        g.top = static_cast<float>(slot->bitmap_top);
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        Page* page = nullptr;
        int x = 0, y = 0;
        // A space has an advance but no bitmap, so it gets no texture and LayoutText emits no quad
        // for it.
        if (w > 0 && h > 0 && bm.buffer && Place(w, h, page, x, y)) {
            auto& px = page->texture->pixels;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) {
                    uint8_t a = 0;
                    // Rows are stepped by pitch rather than by width, because bitmap rows can be
                    // padded.
                    const unsigned char* src = bm.buffer + row * bm.pitch;
                    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) a = src[col];
                    else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) a = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                    px[static_cast<size_t>(y + row) * kAtlasSize + static_cast<size_t>(x + col)] = a;
                }
            page->texture->MarkDirty();
            g.texture = page->texture;
            g.width = static_cast<float>(w);
            g.height = static_cast<float>(h);
            const float s = static_cast<float>(kAtlasSize);
            g.uv = {x / s, y / s, (x + w) / s, (y + h) / s};
        }
    }
    // Stored even when FreeType could not load the glyph or the atlas had no place for it, so
    // later calls do not try again.
    return f.glyphs[key] = g;
}

FontLibrary::Metrics FontLibrary::LineMetrics(bool bold, int pixelSize) {
    Metrics m;
    if (!Available() || pixelSize <= 0) return m;
    const int face = MainFace(bold);
    // The metrics read below belong to the face's current size, so the size must be set first.
    SetSize(face, pixelSize);
    const auto& sm = F().faces[face]->size->metrics;
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = static_cast<float>(sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    return m;
}

float FontLibrary::Kerning(int face, uint32_t left, uint32_t right, int pixelSize) {
    // Kerning pairs exist only within one face, so both indices must come from `face`. Index 0,
    // the missing-character box, is not kerned.
    if (!HasFace(face) || !left || !right) return 0.0f;
    FT_Face ft = F().faces[face];
    if (!FT_HAS_KERNING(ft)) return 0.0f;
    SetSize(face, pixelSize);
    FT_Vector v{0, 0};
    if (FT_Get_Kerning(ft, left, right, FT_KERNING_DEFAULT, &v) != 0) return 0.0f;
    return static_cast<float>(v.x) / 64.0f;
}

int FontLibrary::AtlasPages() { return static_cast<int>(F().pages.size()); }

// ---------------------------------------------------------------- layout

namespace {

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000 || c == 0xA0; }

// Points into the caller's text and the glyph cache, so items must not outlive the layout call or
// a Shutdown.
struct Item {
    const StyledChar* ch;
    const FontLibrary::Glyph* glyph;
    float advance; // canvas units
    float kern;    // against the previous item of the line
};

// Trailing spaces do not count, so centered and right-aligned lines are placed by their visible
// text. The first item's kern is ignored, as it has no neighbor on this line.
float LineWidth(const std::vector<Item>& line) {
    size_t end = line.size();
    while (end > 0 && IsSpace(line[end - 1].ch->cp)) --end;
    float w = 0.0f;
    for (size_t i = 0; i < end; ++i) w += line[i].advance + (i > 0 ? line[i].kern : 0.0f);
    return w;
}

} // namespace

TextLayout LayoutText(const std::vector<StyledChar>& text, const TextSettings& s, const UiRect& box) {
    TextLayout out;
    if (text.empty() || s.fontSize <= 0 || !FontLibrary::Available()) return out;
    const float scale = s.pixelScale > 0.0f ? s.pixelScale : 1.0f;
    // Glyphs are rendered at a whole number of screen pixels, and k converts back to canvas units.
    // Font size 20 at scale 1.33 gives 26.6, rounded to 27, and k = 20/27. Past the limit of 400
    // the glyphs are enlarged through k instead.
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(s.fontSize) * scale)), 1, 400);
    const float k = static_cast<float>(s.fontSize) / static_cast<float>(px);
    const FontLibrary::Metrics m = FontLibrary::LineMetrics(s.bold, px);
    // FreeType's descender is normally negative, below the baseline; the sign is flipped so that
    // desc is a distance.
    const float asc = m.ascender * k, desc = -m.descender * k;
    const float lineH = m.lineHeight * k * s.lineSpacing;
    const float maxW = box.width();
    const bool wrap = s.wrap && maxW > 0.0f;

    // Starts with one empty line, so lines.back() is valid from the first character; each '\n'
    // opens another, even at the end of the text.
    std::vector<std::vector<Item>> lines(1);
    for (const StyledChar& c : text) {
        char32_t cp = c.cp;
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        if (cp == '\r' || (cp < 0x20 && cp != '\t')) continue;
        if (cp == '\t') cp = ' ';
        const FontLibrary::Glyph& g = FontLibrary::GetGlyph(cp, s.bold, px);
        auto& line = lines.back();
        float kern = 0.0f;
        if (!line.empty() && line.back().glyph->face == g.face)
            kern = FontLibrary::Kerning(g.face, line.back().glyph->index, g.index, px) * k;
        Item it{&c, &g, g.advance * k, kern};
        // Spaces never cause a break; they may hang over the edge, where LineWidth ignores them.
        // The 0.01 keeps rounding from breaking a line that just fits.
        if (wrap && !line.empty() && !IsSpace(cp) && LineWidth(line) + kern + it.advance > maxW + 0.01f) {
            // Break after the last space or hyphen, or between CJK characters. A word alone on its
            // line stays whole and runs over (a best-fit text shrinks until it fits).
            size_t cut = 0;
            // `cut` becomes the number of items that stay. If "ab cd" overflows at 'd', the search
            // stops at the space with cut = 3; 'c' moves down and 'd' follows it.
            for (size_t i = line.size(); i-- > 0;) {
                const char32_t a = line[i].ch->cp;
                // For the last item the neighbor is the character being added, so a break right
                // before an incoming CJK character is found too.
                const char32_t b = i + 1 < line.size() ? line[i + 1].ch->cp : cp;
                // A hyphen at the start of a line or after a space is no break point, which keeps
                // "-5" together.
                if (IsSpace(a) || IsCjk(a) || IsCjk(b) || (a == '-' && i > 0 && !IsSpace(line[i - 1].ch->cp))) {
                    cut = i + 1;
                    break;
                }
            }
            if (cut == 0) {
                lines.back().push_back(it);
                continue;
            }
            std::vector<Item> rest(line.begin() + static_cast<long>(cut), line.end());
            line.erase(line.begin() + static_cast<long>(cut), line.end());
            while (!rest.empty() && IsSpace(rest.front().ch->cp)) rest.erase(rest.begin());
            // This can reallocate `lines`, so `line` must not be used from here on. The new line
            // may be empty, when the cut fell at the very end; the item then comes first and its
            // kern is ignored.
            lines.push_back(std::move(rest));
            if (!lines.back().empty())
                it.kern = lines.back().back().glyph->face == g.face
                              ? FontLibrary::Kerning(g.face, lines.back().back().glyph->index, g.index, px) * k
                              : 0.0f;
        }
        lines.back().push_back(it);
    }

    const int n = static_cast<int>(lines.size());
    // Line spacing applies only between baselines: 3 lines with lineH 24, asc 18 and desc 5 give 2
    // * 24 + 23 = 71.
    out.height = (n - 1) * lineH + asc + desc;
    // Y grows upward, so the block hangs down from this edge; the upper anchors keep the box's
    // top.
    float blockTop = box.max.y;
    switch (s.alignment) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: blockTop = box.center().y + out.height * 0.5f; break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: blockTop = box.min.y + out.height; break;
    default: break;
    }
    // Depends on the anchors being numbered in rows of three, in the order left, center, right.
    const int col = static_cast<int>(s.alignment) % 3;
    for (int i = 0; i < n; ++i) {
        const auto& line = lines[static_cast<size_t>(i)];
        const float baseline = blockTop - asc - static_cast<float>(i) * lineH;
        // The first line is kept even if it does not fit. out.height still covers the lines
        // dropped here, while out.lines counts only those laid out.
        if (s.truncate && i > 0 && baseline - desc < box.min.y - 0.01f) {
            out.overflow = true;
            break;
        }
        const float w = LineWidth(line);
        out.width = std::max(out.width, w);
        ++out.lines;
        float x = col == 0 ? box.min.x : col == 1 ? box.center().x - w * 0.5f : box.max.x - w;
        for (size_t j = 0; j < line.size(); ++j) {
            const Item& it = line[j];
            if (j > 0) x += it.kern;
            const auto& g = *it.glyph;
            if (g.texture && g.width > 0) {
                TextQuad q;
                // `left` and `top` are the bitmap's offsets from the pen position and baseline in
                // rendered pixels, hence the factor k. A glyph with top 12 and height 15 reaches 3
                // pixels below the baseline.
                q.rect.min = {x + g.left * k, baseline + (g.top - g.height) * k};
                q.rect.max = {q.rect.min.x + g.width * k, baseline + g.top * k};
                q.uv = g.uv;
                q.texture = g.texture;
                q.color = it.ch->colored ? it.ch->color : s.color;
                q.colored = it.ch->colored;
                out.quads.push_back(std::move(q));
            }
            // The pen moves on for glyphs without a quad as well, which is what makes spaces take
            // up room.
            x += it.advance;
        }
    }
    // Half a unit of slack keeps rounding in the metrics from being reported as overflow. Width
    // can exceed the box even with wrapping, when a single word is too long.
    if (out.width > maxW + 0.5f || out.height > box.height() + 0.5f) out.overflow = true;
    return out;
}

} // namespace tv
