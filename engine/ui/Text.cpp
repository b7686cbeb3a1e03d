/*
 * Turns a label's string into positioned glyph quads and draws them. Two caches sit on the way:
 * the parsed characters, redone when the text or the markup flag differs, and the layout, redone
 * when something in Key differs. Draw and Layout both go through Refresh, which makes that
 * comparison, so code that changes a field need not flag it. The preferred sizes run their own
 * layouts and leave the cached one alone.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiInternal.h"

namespace tv {

std::string Text::VisibleText() const { return richText ? StripRichText(text) : text; }

// Leaves pixelScale unset; callers fill it in before laying out.
TextSettings Text::Settings(int size) const {
    TextSettings s;
    s.fontSize = size;
    s.alignment = alignment;
    s.wrap = wrap;
    s.truncate = truncate;
    s.lineSpacing = lineSpacing;
    s.bold = bold;
    s.color = Color(1, 1, 1, 1); // colour is applied when drawing
    return s;
}

const std::vector<StyledChar>& Text::Chars() {
    if (!mParsed || mParsedText != text || mParsedRich != richText) {
        mChars = ParseRichText(text, richText);
        mParsedText = text;
        mParsedRich = richText;
        mParsed = true;
    }
    return mChars;
}

void Text::Refresh(const UiRect& box, float pixelScale) {
    // Colour and tint are left out on purpose: Draw applies them, so fading a label costs no new
    // layout.
    Key k{text, fontSize, minSize, maxSize, alignment, wrap, truncate, richText, bold, bestFit, lineSpacing, pixelScale,
          box.min, box.max};
    if (mHasLayout && k == mKey) return;
    mKey = k;
    mHasLayout = true;
    // Called for its side effect: it brings mChars up to date for the layouts below.
    Chars();
    TextSettings s = Settings(fontSize);
    s.pixelScale = pixelScale;
    mEffectiveSize = fontSize;
    // A binary search, which relies on smaller sizes fitting whenever a larger one does. From 10
    // to 40 it tries 25; if that fits it tries 33, otherwise 17. If no size fits, the smallest
    // stays.
    if (bestFit && maxSize >= 1) {
        // The largest size that fits the box.
        int lo = std::max(1, std::min(minSize, maxSize)), hi = std::max(minSize, maxSize);
        int best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            s.fontSize = mid;
            if (!LayoutText(mChars, s, box).overflow) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        mEffectiveSize = best;
        // The last size tried may have overflowed, so the best one is put back.
        s.fontSize = best;
    }
    mLayout = LayoutText(mChars, s, box);
}

const TextLayout& Text::Layout() {
    const UiNode n = ui::NodeOfAny(gameObject());
    Refresh(n.rect, ui::CanvasScaleOf(gameObject()));
    return mLayout;
}

int Text::EffectiveFontSize() {
    Layout();
    return mEffectiveSize;
}

void Text::Draw(const UiDrawContext& ctx) {
    Color base = ui::Multiply(color, tint);
    base.a *= ctx.alpha;
    if (text.empty()) return;
    Refresh(ctx.node.rect, ctx.canvasScale);
    const bool snap = ctx.node.toScreen.AxisAligned();
    for (const TextQuad& q : mLayout.quads) {
        Color c = q.color;
        // Markup colours replace the text's colour; the tint and the groups still apply.
        if (!q.colored) c = base;
        else c = ui::Multiply(c, tint), c.a *= ctx.alpha;
        ui::EmitRect(ctx, q.rect, q.uv, q.texture, c, snap);
    }
}

// The two numbers come from different layouts: the width is that of unwrapped text, the height
// that of the text laid out at the current width. Both use fontSize, even with best fit on.
Vec2 Text::PreferredSize() {
    if (text.empty() || !FontLibrary::Available()) return {0.0f, 0.0f};
    const UiNode n = ui::NodeOfAny(gameObject());
    TextSettings s = Settings(fontSize);
    s.pixelScale = ui::CanvasScaleOf(gameObject());
    s.wrap = false;
    const TextLayout l = LayoutText(Chars(), s, n.rect);
    return {l.width, PreferredHeightForWidth(n.rect.width())};
}

float Text::PreferredHeightForWidth(float width) {
    if (text.empty() || !FontLibrary::Available()) return 0.0f;
    TextSettings s = Settings(fontSize);
    s.pixelScale = ui::CanvasScaleOf(gameObject());
    UiRect box{{0.0f, 0.0f}, {width, 0.0f}};
    return LayoutText(Chars(), s, box).height;
}

} // namespace tv
