#pragma once
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);

struct StyledChar {
    char32_t cp = 0;
    bool colored = false;
    Color color;
};

// Rich text: <color=#rrggbb>, <color=#rrggbbaa>, <color=name> (also quoted) ... </color>, nested.
// Tags are not drawn; a tag that does not parse is text. Without `rich` everything is text.
std::vector<StyledChar> ParseRichText(const std::string& utf8, bool rich = true);
// The text as drawn, without colour tags.
std::string StripRichText(const std::string& utf8);
// "red", "orange", "#ff8000", "#ff800080".
std::optional<Color> ParseRichColor(const std::string& value);

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// "upperLeft".."lowerRight", and "topLeft", "top", "topRight", "left", "center", "right",
// "bottomLeft", "bottom", "bottomRight".
std::optional<TextAnchor> ParseTextAnchor(const std::string& s);

// Glyphs from FreeType: a Latin/Cyrillic font (regular and bold) and a CJK fallback, picked per
// character. Found at first use; when the main font is missing that is logged once and every
// text draws nothing.
class FontLibrary {
public:
    enum Face { Regular = 0, Bold = 1, Cjk = 2, FaceCount = 3 };
    struct Glyph {
        bool ok = false;
        int face = -1;
        uint32_t index = 0;
        float advance = 0, left = 0, top = 0, width = 0, height = 0; // pixels
        std::shared_ptr<Texture> texture;
        Vec4 uv{0.0f};
    };
    struct Metrics {
        float ascender = 0, descender = 0, lineHeight = 0; // pixels; descender <= 0
    };

    static bool Available();
    // Font files to use instead of the system ones (tests); drops every loaded glyph.
    static void SetFontFiles(const std::string& regular, const std::string& bold, const std::string& cjk);
    static void Shutdown();

    // The face that draws a character: the main (or bold) face, else the fallback; -1 for none.
    static int FaceFor(char32_t cp, bool bold);
    static bool HasFace(int face);
    static const Glyph& GetGlyph(char32_t cp, bool bold, int pixelSize);
    static Metrics LineMetrics(bool bold, int pixelSize);
    static float Kerning(int face, uint32_t left, uint32_t right, int pixelSize);
    static int AtlasPages();
};

struct TextSettings {
    int fontSize = 14;
    float pixelScale = 1.0f; // screen pixels per canvas unit
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = false;
    float lineSpacing = 1.0f;
    bool bold = false;
    Color color;
};

struct TextQuad {
    UiRect rect; // local, canvas units
    Vec4 uv;
    std::shared_ptr<Texture> texture;
    Color color;
    bool colored = false; // from markup
};

struct TextLayout {
    std::vector<TextQuad> quads;
    float width = 0.0f;  // widest line
    float height = 0.0f; // all lines
    int lines = 0;
    bool overflow = false; // wider or taller than the box
};

// Lays out styled text in a box (canvas units). Quads carry the markup colour or settings.color.
TextLayout LayoutText(const std::vector<StyledChar>& text, const TextSettings& s, const UiRect& box);

} // namespace tv
