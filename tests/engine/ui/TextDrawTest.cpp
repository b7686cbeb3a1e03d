/*
 * Follows UI text from markup to drawn quads: ParseRichText yields coloured characters, LayoutText
 * places them in a box, and UiSystem::Draw emits quads that a test collects through CaptureDraw.
 * The last tests use the same capture for images, fading groups and masks. Font tests are skipped
 * where no font is found. Font paths are static state shared by the tests.
 */
#include "UiTestUtil.h"

#include <algorithm>

using namespace tv;
using namespace uitest;

namespace {

TEST(RichText, MarkupIsStrippedIntoColourRuns) {
    // Letters sit at indices 0 to 4: a and e lie outside the tags, b and d are in the red one, and
    // c is in the orange one nested within it.
    auto chars = ParseRichText("a<color=#ff0000>b<color=orange>c</color>d</color>e");
    std::u32string cps;
    for (auto& c : chars) cps.push_back(c.cp);
    EXPECT_EQ(cps, U"abcde");
    EXPECT_FALSE(chars[0].colored);
    EXPECT_TRUE(chars[1].colored);
    EXPECT_EQ(chars[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(chars[2].color, Color(1, 165 / 255.0f, 0, 1));
    EXPECT_EQ(chars[3].color, Color(1, 0, 0, 1)) << "nested colour ends, the outer one is back";
    EXPECT_FALSE(chars[4].colored);

    // Eight hex digits carry alpha in the last pair: 0x80 is 128, so alpha is 128/255, about
    // 0.502.
    auto alpha = ParseRichText("<color=#00ff0080>x</color>");
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_NEAR(alpha[0].color.a, 128 / 255.0f, 1e-6f);

    EXPECT_EQ(StripRichText("Bonus  <color=orange>15% </color>"), "Bonus  15% ");
    // What does not parse is text.
    EXPECT_EQ(StripRichText("<color=zzz>a</color>"), "<color=zzz>a</color>");
    EXPECT_EQ(StripRichText("1 < 2 </color>"), "1 < 2 </color>");
    EXPECT_EQ(StripRichText("<COLOR=RED>x</Color>"), "x");
    // With markup off each tag character counts: 11 for the opening tag, 1 for x and 8 for the
    // closing one make 20.
    EXPECT_EQ(ParseRichText("<color=red>x</color>", false).size(), 20u) << "markup off";
}

TEST(RichText, Utf8Decoding) {
    EXPECT_EQ(DecodeUtf8("Zażółć"), U"Zażółć");
    EXPECT_EQ(DecodeUtf8("Привет"), U"Привет");
    EXPECT_EQ(DecodeUtf8("硬币"), (std::u32string{0x786C, 0x5E01}));
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x94\xA7"), (std::u32string{0x1F527}));
    // Bad bytes: a lone continuation, a cut sequence, an overlong form.
    EXPECT_EQ(DecodeUtf8("a\x80" "b"), (std::u32string{'a', 0xFFFD, 'b'}));
    // Each byte of the cut sequence gets its own U+FFFD, so two bytes give two marks, not one.
    EXPECT_EQ(DecodeUtf8("\xE4\xB8"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(EncodeUtf8(U"żółw 中"), "żółw 中");
}

// The base SetUp runs first, so a skip leaves a fixture that TearDown can still undo. Skipping in
// SetUp keeps the test body from running.
class FontTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        if (!FontLibrary::Available()) GTEST_SKIP() << "no fonts installed";
    }
};

TEST_F(FontTest, CjkCharactersComeFromTheFallbackFont) {
    EXPECT_EQ(FontLibrary::FaceFor('A', false), FontLibrary::Regular);
    EXPECT_EQ(FontLibrary::FaceFor(U'Ж', false), FontLibrary::Regular);
    EXPECT_EQ(FontLibrary::FaceFor(U'ł', true), FontLibrary::HasFace(FontLibrary::Bold) ? FontLibrary::Bold : FontLibrary::Regular);
    if (!FontLibrary::HasFace(FontLibrary::Cjk)) GTEST_SKIP() << "no CJK font";
    EXPECT_EQ(FontLibrary::FaceFor(U'硬', false), FontLibrary::Cjk);
    EXPECT_EQ(FontLibrary::FaceFor(U'の', true), FontLibrary::Cjk);
    const auto& g = FontLibrary::GetGlyph(U'硬', false, 32);
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.face, FontLibrary::Cjk);
    EXPECT_GT(g.width, 0.0f);
    ASSERT_NE(g.texture, nullptr);
}

TEST_F(FontTest, WrapsWordsAndCjkAndAligns) {
    TextSettings s;
    s.fontSize = 20;
    const UiRect narrow{{0, 0}, {120, 300}};
    auto one = LayoutText(ParseRichText("Go"), s, narrow);
    auto many = LayoutText(ParseRichText("Go to private garage now"), s, narrow);
    EXPECT_EQ(one.lines, 1);
    EXPECT_GT(many.lines, 1);
    EXPECT_LE(many.width, 120.0f + 0.5f);
    if (FontLibrary::HasFace(FontLibrary::Cjk)) {
        auto cjk = LayoutText(ParseRichText("要花费硬币要花费硬币要花费硬币"), s, narrow);
        EXPECT_GT(cjk.lines, 1) << "no spaces, still wrapped";
        EXPECT_LE(cjk.width, 120.0f + 0.5f);
    }
    // Centred text sits around the middle of the box; right-aligned ends at its edge.
    s.alignment = TextAnchor::MiddleCenter;
    auto mid = LayoutText(ParseRichText("Go"), s, narrow);
    ASSERT_FALSE(mid.quads.empty());
    // On a single line the first and last quads hold its outer edges, so their midpoint is that of
    // the text: 120 / 2 = 60. The slack of 3 allows for blank margins at the glyph sides.
    const float left = mid.quads.front().rect.min.x, right = mid.quads.back().rect.max.x;
    EXPECT_NEAR((left + right) * 0.5f, 60.0f, 3.0f);
    s.alignment = TextAnchor::LowerRight;
    auto lr = LayoutText(ParseRichText("Go"), s, narrow);
    EXPECT_NEAR(lr.quads.back().rect.max.x, 120.0f, 3.0f);
    // Layout y runs up, so text at the bottom of the 300-high box has a small min.y.
    EXPECT_LT(lr.quads.front().rect.min.y, 20.0f);
}

// Lines break between words (or after a hyphen), never inside one: a word wider than the box
// runs over on a line of its own, and a best-fit text shrinks until the word fits.
TEST_F(FontTest, WrapKeepsWordsWhole) {
    TextSettings s;
    s.fontSize = 40;
    const UiRect box{{0, 0}, {200, 400}};
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Semiprofessional", {"Semiprofessional"}},
        {"Semi-professional", {"Semi-", "professional"}},
        {"a Semiprofessional b", {"a", "Semiprofessional", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto chars = ParseRichText(c.text);
        const auto l = LayoutText(chars, s, box);
        EXPECT_EQ(l.lines, static_cast<int>(c.lines.size()));
        // Each expected line starts a new row of glyphs: its first letter sits at the left edge.
        std::vector<float> rows;
        // Quads come in reading order with y running up. A top edge more than 25 below that of the
        // row's first glyph starts a new row; smaller drops are just lower letters, such as e
        // after S, on the same row.
        for (const auto& q : l.quads)
            if (rows.empty() || q.rect.max.y < rows.back() - 25.0f) rows.push_back(q.rect.max.y);
        EXPECT_EQ(rows.size(), c.lines.size());
    }
    EXPECT_TRUE(LayoutText(ParseRichText("Semiprofessional"), s, box).overflow);

    auto* canvas = MakeCanvas();
    auto* o = Box(canvas, "Rank", {0, 0}, {200, 120});
    o->GetComponent<Image>()->SetEnabled(false);
    auto* t = o->AddComponent<Text>();
    t->text = "Semiprofessional";
    t->fontSize = 40;
    t->bestFit = true;
    t->minSize = 8;
    t->maxSize = 40;
    // At 40 this word overflows a width of 200, as checked above, so best fit has to go below
    // maxSize.
    EXPECT_LT(t->EffectiveFontSize(), 40);
    EXPECT_EQ(t->Layout().lines, 1);
    EXPECT_LE(t->Layout().width, 200.0f + 0.5f);
}

TEST_F(FontTest, TextDrawsMarkupColoursAndFitsBest) {
    auto* canvas = MakeCanvas();
    auto* o = Box(canvas, "Label", {0, 0}, {400, 60});
    // The box's own image would add a quad to the capture and shift the indices used below.
    o->GetComponent<Image>()->SetEnabled(false);
    auto* t = o->AddComponent<Text>();
    t->text = "ab<color=#00ff00>cd</color>";
    t->fontSize = 30;
    t->color = Color(0, 0, 1, 1);
    std::vector<UiDrawnQuad> quads;
    UiSystem::CaptureDraw(&quads);
    UiSystem::Draw(1920, 1080);
    // Ends the capture while the vector is still alive, since UiSystem holds its address until
    // then.
    UiSystem::CaptureDraw(nullptr);
    ASSERT_EQ(quads.size(), 4u);
    // Untagged letters take the component's blue. Markup replaces that colour: multiplying blue by
    // green would give black for quads[3].
    EXPECT_EQ(quads[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(quads[3].color, Color(0, 1, 0, 1));
    EXPECT_EQ(*UiSystem::TextOf(o), "ab<color=#00ff00>cd</color>");
    EXPECT_EQ(t->VisibleText(), "abcd");

    t->text = "A very long line of text that cannot fit";
    t->bestFit = true;
    t->wrap = false;
    t->minSize = 8;
    t->maxSize = 60;
    // With wrapping off only a smaller font can fit the line in 400, so the result falls below 30
    // even though the range reaches 60.
    const int fitted = t->EffectiveFontSize();
    EXPECT_LT(fitted, 30);
    EXPECT_GE(fitted, 8);
    EXPECT_LE(t->Layout().width, 400.0f + 0.5f);
}

TEST(FontsMissing, TextDrawsNothingAndSaysSoOnce) {
    Log::SetEcho(false);
    FontLibrary::SetFontFiles("/nonexistent/a.ttf", "", "");
    Log::BeginCapture();
    EXPECT_FALSE(FontLibrary::Available());
    EXPECT_FALSE(FontLibrary::Available());
    TextSettings s;
    EXPECT_TRUE(LayoutText(ParseRichText("hello"), s, UiRect{{0, 0}, {100, 100}}).quads.empty());
    auto lines = Log::EndCapture();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.text.find("No font") != std::string::npos; }), 1);
    // Without this, font tests that run later in the same process would find no font and be
    // skipped.
    FontLibrary::SetFontFiles("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
}

class DrawTest : public UiFixture {};

TEST_F(DrawTest, GroupsFadeImagesFillAndClip) {
    auto* canvas = MakeCanvas();
    auto* panel = Box(canvas, "Panel", {0, 0}, {400, 200});
    panel->GetComponent<Image>()->color = Color(1, 0, 0, 0.5f);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // Centred on a 1920 by 1080 screen, the bar runs from 860 to 1060 in x and from 530 to 550 in
    // y. A quarter of its 200 is 50, so the filled part ends at 910.
    auto* bar = Box(panel, "Bar", {0, 0}, {200, 20});
    auto* img = bar->GetComponent<Image>();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = 0.25f;
    auto* clipped = canvas->CreateChild("Clip");
    Rect(clipped, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0, 400}, {100, 100});
    clipped->AddComponent<RectMask>();
    // Bigger than the mask but overlapping it, so it still yields one quad; the mask itself yields
    // none.
    Box(clipped, "Inside", {0, 0}, {300, 300});

    std::vector<UiDrawnQuad> quads;
    UiSystem::CaptureDraw(&quads);
    UiSystem::Draw(1920, 1080);
    UiSystem::CaptureDraw(nullptr);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(quads[0].color.a, 0.25f, 1e-6f) << "own alpha times the group's";
    EXPECT_EQ(quads[0].texture, Texture::White().get()) << "no sprite: a plain colour";
    // Quarter of the bar from its left edge: x 860..910, Draw2D's y runs down.
    EXPECT_NEAR(quads[1].corners[0].x, 860.0f, 1e-3f);
    EXPECT_NEAR(quads[1].corners[1].x, 910.0f, 1e-3f);
    EXPECT_NEAR(quads[1].corners[0].y, 530.0f, 1e-3f);
    EXPECT_NEAR(quads[1].color.a, 0.5f, 1e-6f);
    // The texture is cut off at a quarter as well, not squeezed into the shorter quad.
    EXPECT_NEAR(quads[1].uv.z, 0.25f, 1e-6f);

    img->fillMethod = Image::FillMethod::Radial360;
    // 0.6 of a circle is 2.4 quadrants: two whole pieces and a partial third.
    img->fillAmount = 0.6f;
    quads.clear();
    UiSystem::CaptureDraw(&quads);
    UiSystem::Draw(1920, 1080);
    UiSystem::CaptureDraw(nullptr);
    EXPECT_EQ(quads.size(), 1u + 3u + 1u) << "panel, three quadrant pieces, clipped box";

    // The bar vanishes with the panel because it is a child of the group; the clipped box is
    // outside it and remains.
    panel->GetComponent<CanvasGroup>()->alpha = 0.0f;
    quads.clear();
    UiSystem::CaptureDraw(&quads);
    UiSystem::Draw(1920, 1080);
    UiSystem::CaptureDraw(nullptr);
    EXPECT_EQ(quads.size(), 1u) << "a transparent group draws nothing";
}

} // namespace
