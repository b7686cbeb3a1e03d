#pragma once
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

#include <memory>

namespace tv {

// Immediate 2-D drawing for the user interface, in screen pixels with (0,0) at the top-left.
// Calls between Begin and End are batched by texture and drawn in call order. The null
// backend ignores everything.
class Draw2D {
public:
    static void Begin(int screenWidth, int screenHeight);
    // A textured quad: rect in pixels, uv rect in 0..1 (u0,v0 top-left; u1,v1 bottom-right).
    static void Quad(const Vec2& topLeft, const Vec2& size, const Vec4& uvRect, const std::shared_ptr<Texture>& tex,
                     const Color& color);
    // Four arbitrary corners (rotated rectangles): tl, tr, br, bl.
    static void QuadCorners(const Vec2 corners[4], const Vec4& uvRect, const std::shared_ptr<Texture>& tex,
                            const Color& color);
    // Clipping rectangle for the following quads (scroll views); Pop restores the previous one.
    static void PushClip(const Vec2& topLeft, const Vec2& size);
    static void PopClip();
    static void End();
};

} // namespace tv
