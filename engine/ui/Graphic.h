#pragma once
#include "engine/core/Types.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace tv {

// What a graphic needs to draw itself.
struct UiDrawContext {
    UiNode node;
    float alpha = 1.0f;       // canvas groups above
    float canvasScale = 1.0f; // screen pixels per canvas unit
    int screenHeight = 0;
};

// A quad as it went to Draw2D (corners tl, tr, br, bl in Draw2D pixels, top-left origin).
struct UiDrawnQuad {
    Vec2 corners[4];
    Vec4 uv;
    const Texture* texture = nullptr;
    Color color;
};

namespace ui {
// Local corners tl, tr, br, bl (canvas units, y up) to Draw2D.
void EmitCorners(const UiDrawContext& ctx, const Vec2 local[4], const Vec4& uv, const std::shared_ptr<Texture>& tex,
                 const Color& color, bool snap = false);
void EmitRect(const UiDrawContext& ctx, const UiRect& r, const Vec4& uv, const std::shared_ptr<Texture>& tex,
              const Color& color, bool snap = false);
Color Multiply(const Color& a, const Color& b);
} // namespace ui

// Base of everything drawn: colour, the tint a selectable puts on it, raycast target flag.
class Graphic : public Component {
public:
    template <class T, class B>
    static void ReflectGraphic(B& b) {
        b.Field("color", &T::color);
        b.Field("raycastTarget", &T::raycastTarget);
    }

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    // Set by a selectable's colour transition; multiplies the colour.
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    virtual void Draw(const UiDrawContext& ctx) = 0;
    // Layout sizes; a negative value means "no opinion".
    virtual Vec2 PreferredSize() { return {-1.0f, -1.0f}; }
    virtual float PreferredHeightForWidth(float width) { return PreferredSize().y; }
};

// A sprite (or a plain colour without one), simple, nine-sliced or filled.
class Image : public Graphic {
    TV_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    template <class B>
    static void Reflect(B& b) {
        ReflectGraphic<Image>(b);
        b.Field("sprite", &Image::sprite);
        b.Custom("imageType", [](Image* i, const Json& j, LoadContext&) {
            const std::string s = j.is_string() ? j.get<std::string>() : "";
            if (s == "simple") i->type = Type::Simple;
            else if (s == "sliced") i->type = Type::Sliced;
            else if (s == "filled") i->type = Type::Filled;
            else return false;
            return true;
        });
        b.Custom("fillMethod", [](Image* i, const Json& j, LoadContext&) {
            const std::string s = j.is_string() ? j.get<std::string>() : "";
            if (s == "horizontal") i->fillMethod = FillMethod::Horizontal;
            else if (s == "vertical") i->fillMethod = FillMethod::Vertical;
            else if (s == "radial360") i->fillMethod = FillMethod::Radial360;
            else return false;
            return true;
        });
        b.Field("fillOrigin", &Image::fillOrigin);
        b.Field("fillAmount", &Image::fillAmount);
        b.Field("fillClockwise", &Image::fillClockwise);
        b.Field("preserveAspect", &Image::preserveAspect);
    }

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's pixels (canvas units at 100 pixels per unit).
    void SetNativeSize();
    Vec2 SpriteSize() const;

    void Draw(const UiDrawContext& ctx) override;
    Vec2 PreferredSize() override;

private:
    void DrawSliced(const UiDrawContext& ctx, const UiRect& r, const Vec4& uv, const std::shared_ptr<Texture>& tex,
                    const Color& c);
    void DrawFilled(const UiDrawContext& ctx, const UiRect& r, const Vec4& uv, const std::shared_ptr<Texture>& tex,
                    const Color& c);
};

} // namespace tv
