#pragma once
#include "engine/core/Types.h"
#include "engine/math/Math.h"

#include <optional>

namespace tv {

class Canvas;

// An axis-aligned rectangle in an element's local space (canvas units, y up).
struct UiRect {
    Vec2 min{0.0f}, max{0.0f};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// 2-D affine map from an element's local space to screen pixels (origin bottom-left, y up).
struct UiMatrix {
    Vec2 axisX{1.0f, 0.0f}, axisY{0.0f, 1.0f}, origin{0.0f};
    Vec2 Apply(const Vec2& p) const { return origin + axisX * p.x + axisY * p.y; }
    std::optional<Vec2> Inverse(const Vec2& screen) const;
    UiMatrix operator*(const UiMatrix& local) const;
    bool AxisAligned() const;
};

// Where an element lies: its local rectangle and the map to the screen.
struct UiNode {
    UiRect rect;
    UiMatrix toScreen;
};

// The rectangle of an element of the user interface, relative to its parent's rectangle.
// Rotation and scale are the object's transform (localRotation, localScale); its local
// position is not used. An object under a canvas without a RectTransform fills its parent.
class RectTransform : public Component {
    TV_COMPONENT(RectTransform)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("anchorMin", &RectTransform::anchorMin);
        b.Field("anchorMax", &RectTransform::anchorMax);
        b.Field("pivot", &RectTransform::pivot);
        b.Field("pos", &RectTransform::anchoredPosition);
        b.Field("size", &RectTransform::sizeDelta);
        b.Custom("rot", &RectTransform::ReadRotation);
        b.Custom("scale", &RectTransform::ReadScale);
    }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Local rectangle, origin at the pivot.
    UiRect rect() const;
    Vec2 size() const { return rect().size(); }
    // Corners on the screen: bottom-left, top-left, top-right, bottom-right (pixels, y up).
    void GetWorldCorners(Vec2 out[4]) const;
    Vec2 ScreenCenter() const;
    // The pivot on the screen; setting it moves the anchored position.
    Vec2 ScreenPosition() const;
    void SetScreenPosition(const Vec2& screen);
    bool ContainsScreenPoint(const Vec2& screen) const;
    UiNode Node() const;

    // Sets the size along an axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);

    float rotation() const; // degrees about z
    void SetRotation(float degrees);
    Vec2 scale() const;
    void SetScale(const Vec2& s);

    // The outermost canvas above (or on) this element.
    Canvas* rootCanvas() const;

    static bool ReadRotation(RectTransform* r, const Json& j, LoadContext&);
    static bool ReadScale(RectTransform* r, const Json& j, LoadContext&);
};

namespace ui {
// The node of a child, given its parent's node.
UiNode ChildNode(const UiNode& parent, const SceneObject* child);
// The node of any object, walking up to its root canvas; nullopt outside every canvas.
std::optional<UiNode> NodeOf(const SceneObject* obj);
// Like NodeOf, but outside a canvas the topmost ancestor's parent counts as an empty rect at 0.
UiNode NodeOfAny(const SceneObject* obj);
Canvas* RootCanvasOf(const SceneObject* obj);
} // namespace ui

} // namespace tv
