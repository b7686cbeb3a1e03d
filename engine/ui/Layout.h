#pragma once
#include "engine/core/Types.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace tv {

// Overrides the sizes a layout group reads from an element (negative: no opinion).
class LayoutElement : public Component {
    TV_COMPONENT(LayoutElement)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("ignoreLayout", &LayoutElement::ignoreLayout);
        b.Field("minWidth", &LayoutElement::minWidth);
        b.Field("minHeight", &LayoutElement::minHeight);
        b.Field("preferredWidth", &LayoutElement::preferredWidth);
        b.Field("preferredHeight", &LayoutElement::preferredHeight);
        b.Field("flexibleWidth", &LayoutElement::flexibleWidth);
        b.Field("flexibleHeight", &LayoutElement::flexibleHeight);
    }
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1, preferredWidth = -1, preferredHeight = -1, flexibleWidth = -1,
          flexibleHeight = -1;
};

// Places the active children with a RectTransform (not ignoring layout). Children are anchored
// to the group's top-left corner. Sizes a group offers its own parent are computed first, from
// the bottom up; placing runs from the top down, widths before heights.
class LayoutGroup : public Component {
public:
    template <class T, class B>
    static void ReflectGroup(B& b) {
        b.Custom("padding", [](T* g, const Json& j, LoadContext&) {
            // [all], or [left, right, top, bottom]
            if (j.is_number()) {
                g->padding[0] = g->padding[1] = g->padding[2] = g->padding[3] = j.get<float>();
                return true;
            }
            Vec4 v;
            if (!ReadFloats<4>(&v.x, j)) return false;
            g->padding[0] = v.x, g->padding[1] = v.y, g->padding[2] = v.z, g->padding[3] = v.w;
            return true;
        });
        b.Custom("childAlignment", [](T* g, const Json& j, LoadContext&) {
            auto a = j.is_string() ? ParseTextAnchor(j.get<std::string>()) : std::nullopt;
            if (!a) return false;
            g->childAlignment = *a;
            return true;
        });
    }

    float padding[4] = {0, 0, 0, 0}; // left, right, top, bottom
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Computed by CalculateAlongAxis: what the group asks of its parent.
    float totalMin[2] = {0, 0}, totalPreferred[2] = {0, 0}, totalFlexible[2] = {0, 0};

    virtual void CalculateAlongAxis(int axis) = 0;
    virtual void SetAlongAxis(int axis) = 0;

    std::vector<RectTransform*> LayoutChildren() const;

protected:
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetChild(RectTransform* child, int axis, float pos, float size) const;
    void SetChildPos(RectTransform* child, int axis, float pos) const;
    float PaddingOf(int axis) const { return axis == 0 ? padding[0] + padding[1] : padding[2] + padding[3]; }
    Vec2 OwnSize() const;
};

// A row (horizontal) or a column of children with spacing. With childControl the group sets the
// children's sizes from their preferred sizes; childForceExpand spreads spare room among them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    template <class T, class B>
    static void ReflectLine(B& b) {
        ReflectGroup<T>(b);
        b.Field("spacing", &T::spacing);
        b.Field("childControlWidth", &T::childControlWidth);
        b.Field("childControlHeight", &T::childControlHeight);
        b.Field("childForceExpandWidth", &T::childForceExpandWidth);
        b.Field("childForceExpandHeight", &T::childForceExpandHeight);
    }
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void CalculateAlongAxis(int axis) override;
    void SetAlongAxis(int axis) override;

protected:
    virtual bool IsVertical() const = 0;
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    TV_COMPONENT(HorizontalLayoutGroup)
public:
    template <class B>
    static void Reflect(B& b) {
        ReflectLine<HorizontalLayoutGroup>(b);
    }

protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    TV_COMPONENT(VerticalLayoutGroup)
public:
    template <class B>
    static void Reflect(B& b) {
        ReflectLine<VerticalLayoutGroup>(b);
    }

protected:
    bool IsVertical() const override { return true; }
};

// Cells of one size in rows (startAxis "horizontal") or columns, from a start corner; a column
// or row count may be fixed ("constraint": "fixedColumnCount" / "fixedRowCount").
class GridLayoutGroup : public LayoutGroup {
    TV_COMPONENT(GridLayoutGroup)
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    template <class B>
    static void Reflect(B& b) {
        ReflectGroup<GridLayoutGroup>(b);
        b.Field("cellSize", &GridLayoutGroup::cellSize);
        b.Field("spacing", &GridLayoutGroup::spacing);
        b.Custom("startCorner", [](GridLayoutGroup* g, const Json& j, LoadContext&) {
            const std::string v = j.is_string() ? j.get<std::string>() : "";
            if (v == "upperLeft") g->startCorner = Corner::UpperLeft;
            else if (v == "upperRight") g->startCorner = Corner::UpperRight;
            else if (v == "lowerLeft") g->startCorner = Corner::LowerLeft;
            else if (v == "lowerRight") g->startCorner = Corner::LowerRight;
            else return false;
            return true;
        });
        b.Custom("startAxis", [](GridLayoutGroup* g, const Json& j, LoadContext&) {
            const std::string v = j.is_string() ? j.get<std::string>() : "";
            if (v == "horizontal") g->startAxisVertical = false;
            else if (v == "vertical") g->startAxisVertical = true;
            else return false;
            return true;
        });
        b.Custom("constraint", [](GridLayoutGroup* g, const Json& j, LoadContext&) {
            const std::string v = j.is_string() ? j.get<std::string>() : "";
            if (v == "flexible") g->constraint = Constraint::Flexible;
            else if (v == "fixedColumnCount") g->constraint = Constraint::FixedColumnCount;
            else if (v == "fixedRowCount") g->constraint = Constraint::FixedRowCount;
            else return false;
            return true;
        });
        b.Field("constraintCount", &GridLayoutGroup::constraintCount);
    }
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    bool startAxisVertical = false;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateAlongAxis(int axis) override;
    void SetAlongAxis(int axis) override;
};

// Sizes its own rectangle to its preferred (or minimum) size, per axis.
class ContentSizeFitter : public Component {
    TV_COMPONENT(ContentSizeFitter)
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    template <class B>
    static void Reflect(B& b) {
        b.Custom("horizontalFit", [](ContentSizeFitter* f, const Json& j, LoadContext&) { return Parse(f->horizontalFit, j); });
        b.Custom("verticalFit", [](ContentSizeFitter* f, const Json& j, LoadContext&) { return Parse(f->verticalFit, j); });
    }
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;
    void SetAlongAxis(int axis);

private:
    static bool Parse(Fit& f, const Json& j);
};

// The sizes layout groups read from an element: the highest opinion among its layout element,
// layout group, image and text.
class LayoutUtility {
public:
    static float MinSize(RectTransform* r, int axis);
    static float PreferredSize(RectTransform* r, int axis);
    static float FlexibleSize(RectTransform* r, int axis);
};

class LayoutRebuilder {
public:
    // Lays out the tree under (and including) the rectangle now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    static void Rebuild(SceneObject* root);
};

} // namespace tv
