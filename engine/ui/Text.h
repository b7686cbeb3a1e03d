/*
 * Declares a label whose settings are plain public fields and whose glyph placement is worked out
 * on demand. Nothing is recomputed when a field is written; the next Draw or Layout compares the
 * fields with the saved Key and rebuilds what is out of date. The private members are the results
 * of those two stages, parsing and layout, together with the inputs they were made from.
 */
#pragma once
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace tv {

// A UTF-8 label with colour markup, 9-way alignment, word wrapping (CJK breaks anywhere) and
// optional best fit between minSize and maxSize.
class Text : public Graphic {
    TV_COMPONENT(Text)
public:
    template <class B>
    static void Reflect(B& b) {
        ReflectGraphic<Text>(b);
        b.Field("text", &Text::text);
        b.Field("size", &Text::fontSize);
        b.Custom("align", [](Text* t, const Json& j, LoadContext&) {
            auto a = j.is_string() ? ParseTextAnchor(j.get<std::string>()) : std::nullopt;
            // A value that is not a string or not a known anchor is reported as false and leaves
            // the alignment as it was.
            if (!a) return false;
            t->alignment = *a;
            return true;
        });
        b.Field("wrap", &Text::wrap);
        b.Field("truncate", &Text::truncate);
        b.Field("lineSpacing", &Text::lineSpacing);
        b.Field("richText", &Text::richText);
        b.Field("bold", &Text::bold);
        b.Field("bestFit", &Text::bestFit);
        b.Field("minSize", &Text::minSize);
        b.Field("maxSize", &Text::maxSize);
    }

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = false;
    float lineSpacing = 1.0f;
    bool richText = true;
    bool bold = false;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

    void SetText(const std::string& s) { text = s; }
    const std::string& GetText() const { return text; }
    // The text without markup, as shown.
    std::string VisibleText() const;
    // The font size drawn (best fit may lower it).
    int EffectiveFontSize();
    // The reference is to the cached layout, so a later call that finds changed inputs overwrites
    // what it shows.
    const TextLayout& Layout();

    void Draw(const UiDrawContext& ctx) override;
    Vec2 PreferredSize() override;
    float PreferredHeightForWidth(float width) override;

private:
    TextSettings Settings(int size) const;
    const std::vector<StyledChar>& Chars();
    void Refresh(const UiRect& box, float pixelScale);

    // A new setting that affects the layout must be added here and to the initialiser in Refresh,
    // in the same order; otherwise changing it would leave the old layout on screen.
    struct Key {
        std::string text;
        int fontSize = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false, truncate = false, richText = false, bold = false, bestFit = false;
        float lineSpacing = 0, pixelScale = 0;
        Vec2 boxMin{0.0f}, boxMax{0.0f};
        bool operator==(const Key&) const = default;
    };
    Key mKey;
    // Keeps the first call from trusting a default Key that no layout was made for.
    bool mHasLayout = false;
    std::vector<StyledChar> mChars;
    std::string mParsedText;
    bool mParsedRich = false;
    bool mParsed = false;
    TextLayout mLayout;
    // Zero until the first layout, which is why EffectiveFontSize runs Layout before reading it.
    int mEffectiveSize = 0;
};

} // namespace tv
