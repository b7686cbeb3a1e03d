/*
 * Turns an image's rectangle into textured quads and hands them to Draw2D. Image::Draw settles
 * colour, texture, uv and aspect ratio, then the image type decides how the rectangle is cut into
 * pieces. The pieces end up in EmitCorners, which maps canvas units to screen pixels, flips y and,
 * when a capture list is set, records the quad as well. Rectangles have y pointing up while v
 * grows downward, so the cutting code pairs the top edge with the first v.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Draw2D.h"
#include "engine/ui/UiInternal.h"

#include <algorithm>
#include <cmath>

namespace tv {
namespace ui {

// Returns the pointer by reference so that a caller can both install a list and clear it again.
// Null, the initial value, turns recording off.
std::vector<UiDrawnQuad>*& CaptureSink() {
    static std::vector<UiDrawnQuad>* sink = nullptr;
    return sink;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void EmitCorners(const UiDrawContext& ctx, const Vec2 local[4], const Vec4& uv, const std::shared_ptr<Texture>& tex,
                 const Color& color, bool snap) {
    if (color.a <= 0.0f) return;
    Vec2 p[4];
    const float h = static_cast<float>(ctx.screenHeight);
    for (int i = 0; i < 4; ++i) {
        const Vec2 s = ctx.node.toScreen.Apply(local[i]);
        // Screen y counts up from the bottom here and Draw2D counts down from the top: at height
        // 1080, y 1000 becomes 80.
        p[i] = Vec2(s.x, h - s.y);
    }
    if (snap) {
        // Whole pixels keep small glyphs sharp; the quad keeps its size.
        const Vec2 d(std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y);
        // One shift, measured at the first corner, is shared by all four: x from 10.4 to 15.9
        // becomes 10 to 15.5.
        for (auto& q : p) q += d;
    }
    if (auto* sink = CaptureSink()) {
        UiDrawnQuad q;
        std::copy(p, p + 4, q.corners);
        q.uv = uv;
        // A raw pointer: the record does not keep the texture alive.
        q.texture = tex.get();
        q.color = color;
        sink->push_back(q);
    }
    Draw2D::QuadCorners(p, uv, tex, color);
}

// Empty and inverted rectangles are dropped here, which lets the nine-slice code pass cells of
// zero size without checking them.
void EmitRect(const UiDrawContext& ctx, const UiRect& r, const Vec4& uv, const std::shared_ptr<Texture>& tex,
              const Color& color, bool snap) {
    if (r.width() <= 0.0f || r.height() <= 0.0f) return;
    const Vec2 c[4] = {{r.min.x, r.max.y}, {r.max.x, r.max.y}, {r.max.x, r.min.y}, {r.min.x, r.min.y}};
    EmitCorners(ctx, c, uv, tex, color, snap);
}

} // namespace ui

namespace {

// A sprite without a width or height uses the texture's in that direction. x 64 and w 32 in a
// texture 256 wide give u 0.25 to 0.375. Without a usable texture the full 0 to 1 range is
// returned before the divisions.
Vec4 SpriteUv(const Sprite* s) {
    if (!s || !s->texture || s->texture->width <= 0 || s->texture->height <= 0) return {0, 0, 1, 1};
    const float tw = static_cast<float>(s->texture->width), th = static_cast<float>(s->texture->height);
    const float w = s->w > 0 ? s->w : tw, h = s->h > 0 ? s->h : th;
    return {s->x / tw, s->y / th, (s->x + w) / tw, (s->y + h) / th};
}

// 100 pixels per unit is the neutral case with factor 1; at 50 a sprite pixel covers 2 canvas
// units.
float UnitsPerPixel(const Sprite* s) { return s && s->pixelsPerUnit > 0.0f ? 100.0f / s->pixelsPerUnit : 1.0f; }

// uv at a local point, for a rect drawn with uv (u0,v0 top-left; u1,v1 bottom-right).
Vec2 UvAt(const UiRect& r, const Vec4& uv, const Vec2& p) {
    const float fx = r.width() > 0 ? (p.x - r.min.x) / r.width() : 0.0f;
    const float fy = r.height() > 0 ? (r.max.y - p.y) / r.height() : 0.0f;
    return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
}

} // namespace

Vec2 Image::SpriteSize() const {
    if (!sprite) return {0.0f, 0.0f};
    float w = sprite->w, h = sprite->h;
    if ((w <= 0 || h <= 0) && sprite->texture) {
        w = static_cast<float>(sprite->texture->width);
        h = static_cast<float>(sprite->texture->height);
    }
    return Vec2(w, h) * UnitsPerPixel(sprite.get());
}

void Image::SetNativeSize() {
    if (!sprite) return;
    auto* rt = rectTransform();
    if (!rt) return;
    const Vec2 s = SpriteSize();
    rt->SetSizeWithCurrentAnchors(0, s.x);
    rt->SetSizeWithCurrentAnchors(1, s.y);
}

Vec2 Image::PreferredSize() {
    // Negative means no opinion, so layout passes over an image without a sprite instead of taking
    // it as size 0.
    if (!sprite) return {-1.0f, -1.0f};
    return SpriteSize();
}

void Image::Draw(const UiDrawContext& ctx) {
    Color c = ui::Multiply(color, tint);
    c.a *= ctx.alpha;
    if (c.a <= 0.0f) return;
    const std::shared_ptr<Texture> tex = sprite && sprite->texture ? sprite->texture : Texture::White();
    const Vec4 uv = SpriteUv(sprite.get());
    UiRect r = ctx.node.rect;
    // Sliced images are left out: they adapt to the rectangle by stretching their middle parts.
    if (preserveAspect && sprite && type != Type::Sliced) {
        const Vec2 s = SpriteSize();
        if (s.x > 0 && s.y > 0 && r.width() > 0 && r.height() > 0) {
            const float spriteAspect = s.x / s.y, rectAspect = r.width() / r.height();
            const Vec2 piv = rectTransform() ? rectTransform()->pivot : Vec2(0.5f);
            // A sprite wider in shape than the rectangle keeps the full width and gives up height.
            // 200 by 100 in a 100 by 100 rectangle gets h 50, and pivot y 0.5 leaves 25 free above
            // and below; pivot 0 would put it at the bottom.
            if (spriteAspect > rectAspect) {
                const float h = r.width() / spriteAspect;
                r.min.y += (r.height() - h) * piv.y;
                r.max.y = r.min.y + h;
            } else {
                const float w = r.height() * spriteAspect;
                r.min.x += (r.width() - w) * piv.x;
                r.max.x = r.min.x + w;
            }
        }
    }
    switch (type) {
    case Type::Simple: ui::EmitRect(ctx, r, uv, tex, c); break;
    case Type::Sliced: DrawSliced(ctx, r, uv, tex, c); break;
    case Type::Filled: DrawFilled(ctx, r, uv, tex, c); break;
    }
}

void Image::DrawSliced(const UiDrawContext& ctx, const UiRect& r, const Vec4& uv, const std::shared_ptr<Texture>& tex,
                       const Color& c) {
    if (!sprite || !sprite->texture || sprite->border == Vec4(0.0f)) {
        ui::EmitRect(ctx, r, uv, tex, c);
        return;
    }
    const float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
    const float k = UnitsPerPixel(sprite.get());
    // Border: left, bottom, right, top in sprite pixels.
    float L = sprite->border.x * k, B = sprite->border.y * k, R = sprite->border.z * k, T = sprite->border.w * k;
    // Borders too big for the rectangle shrink by one factor, so they meet without crossing. L and
    // R of 30 in a width of 40 become 20 each, and the middle column, now zero wide, is not drawn.
    if (L + R > r.width() && L + R > 0) {
        const float f = r.width() / (L + R);
        L *= f, R *= f;
    }
    if (B + T > r.height() && B + T > 0) {
        const float f = r.height() / (B + T);
        B *= f, T *= f;
    }
    const float xs[4] = {r.min.x, r.min.x + L, r.max.x - R, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + B, r.max.y - T, r.max.y};
    const float us[4] = {uv.x, uv.x + sprite->border.x / tw, uv.z - sprite->border.z / tw, uv.z};
    // v runs top-down: bottom edge v1.
    const float vs[4] = {uv.w, uv.w - sprite->border.y / th, uv.y + sprite->border.w / th, uv.y};
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            UiRect cell{{xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}};
            // ys rises while vs falls, so the cell's upper edge, yi + 1, supplies the first v.
            ui::EmitRect(ctx, cell, {us[xi], vs[yi + 1], us[xi + 1], vs[yi]}, tex, c);
        }
}

void Image::DrawFilled(const UiDrawContext& ctx, const UiRect& r, const Vec4& uv, const std::shared_ptr<Texture>& tex,
                       const Color& c) {
    const float f = math::Clamp01(fillAmount);
    if (f <= 0.0f) return;
    if (f >= 1.0f) {
        ui::EmitRect(ctx, r, uv, tex, c);
        return;
    }
    if (fillMethod == FillMethod::Horizontal) {
        UiRect q = r;
        Vec4 u = uv;
        // Origin 1 keeps the right edge, and geometry and uv are cut by the same share so the
        // picture is not squeezed. With f 0.25 on x 0 to 100 the quad runs from 75 to 100 and, for
        // a full texture, u from 0.75 to 1.
        if (fillOrigin == 1) {
            q.min.x = r.max.x - r.width() * f;
            u.x = uv.z - (uv.z - uv.x) * f;
        } else {
            q.max.x = r.min.x + r.width() * f;
            u.z = uv.x + (uv.z - uv.x) * f;
        }
        ui::EmitRect(ctx, q, u, tex, c);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        UiRect q = r;
        Vec4 u = uv;
        if (fillOrigin == 1) {
            q.min.y = r.max.y - r.height() * f;
            u.w = uv.y + (uv.w - uv.y) * f;
        } else {
            q.max.y = r.min.y + r.height() * f;
            u.y = uv.w - (uv.w - uv.y) * f;
        }
        ui::EmitRect(ctx, q, u, tex, c);
        return;
    }
    // Radial: a wedge from the origin direction, clockwise or not, over f of the full turn;
    // drawn as up to four quadrant pieces around the centre.
    static const float kOriginAngle[4] = {270.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
    const float a0 = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    const float sweep = 360.0f * f;
    // Angles grow counterclockwise, so a clockwise fill ends at the origin angle. Top origin with
    // f 0.25 clockwise covers 0 to 90 degrees, the upper right quarter.
    const float lo = fillClockwise ? a0 - sweep : a0;
    const float hi = fillClockwise ? a0 : a0 + sweep;
    const Vec2 ctr = r.center();
    const Vec2 half = r.size() * 0.5f;
    auto rayPoint = [&](float deg) {
        const float rad = deg * math::kDeg2Rad;
        const Vec2 d(std::cos(rad), std::sin(rad));
        // The ray runs until it meets the nearer edge. When it is almost parallel to an axis, a
        // huge distance replaces the division by nearly zero and the other axis decides.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return ctr + d * std::min(tx, ty);
    };
    for (int q = 0; q < 4; ++q) {
        const float qa = 90.0f * static_cast<float>(q);
        // The wedge can reach below 0 or beyond 360 degrees, while the quadrants cover 0 to 360.
        // Shifted copies bring it back: -90 to 0 plus 360 fills quadrant 3, from 270 to 360.
        for (float shift : {-360.0f, 0.0f, 360.0f}) {
            const float s = std::max(lo + shift, qa), e = std::min(hi + shift, qa + 90.0f);
            if (e - s <= 1e-4f) continue;
            const float sx = (q == 0 || q == 3) ? 1.0f : -1.0f, sy = q < 2 ? 1.0f : -1.0f;
            const Vec2 mh = ctr + Vec2(sx * half.x, 0.0f), mv = ctr + Vec2(0.0f, sy * half.y);
            const Vec2 corner = ctr + Vec2(sx * half.x, sy * half.y);
            const Vec2 uvC = UvAt(r, uv, ctr), uvK = UvAt(r, uv, corner);
            const Vec4 quv(uvC.x, uvC.y, uvK.x, uvK.y);
            if (e - s >= 90.0f - 1e-4f) {
                const Vec2 pts[4] = {ctr, mh, corner, mv};
                ui::EmitCorners(ctx, pts, quv, tex, c);
                continue;
            }
            // atan2 answers in -180 to 180; the loops below move the angle into this quadrant's
            // range, so -45 becomes 315 in quadrant 3.
            float cornerDeg = std::atan2(corner.y - ctr.y, corner.x - ctr.x) * math::kRad2Deg;
            while (cornerDeg < qa) cornerDeg += 360.0f;
            while (cornerDeg >= qa + 90.0f) cornerDeg -= 360.0f;
            const Vec2 A = rayPoint(s), B = rayPoint(e);
            const bool withCorner = cornerDeg > s && cornerDeg < e;
            // mh lies at the quadrant's start angle in quadrants 0 and 2, at its end in 1 and 3.
            const bool hAtStart = (q == 0 || q == 2);
            const Vec2 slotH = hAtStart ? A : B;
            const Vec2 slotV = hAtStart ? B : A;
            // A piece that does not pass the rectangle's corner is a triangle: the third point
            // repeats the fourth.
            const Vec2 slotK = withCorner ? corner : slotV;
            const Vec2 pts[4] = {ctr, slotH, slotK, slotV};
            ui::EmitCorners(ctx, pts, quv, tex, c);
        }
    }
}

} // namespace tv
