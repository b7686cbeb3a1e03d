/*
 * Measures and places the children of layout groups. For the x axis and then the y axis,
 * RunLayouts gathers sizes from the deepest objects upward, then sets sizes and positions from the
 * top down. CalculateAlongAxis leaves its totals in the group, where SetAlongAxis and the parent's
 * measuring read them, so it has to run first. LayoutRebuilder does one such run for a tree;
 * LayoutCache remembers the values a run depends on and skips it while they stay the same. Axis 0
 * is x and axis 1 is y, and group positions count from the top-left corner.
 */
#include "engine/ui/Layout.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiInternal.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tv {
namespace {

// The lower limit is tested first: with v 60, lo 100 and hi 80 the result is 100, so a child keeps
// its minimum in a group that is too small. std::clamp does not allow crossed limits.
float ClampLikeEngine(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

enum class Kind { Min, Preferred, Flexible };

// The highest priority decides, and among equals the largest value. A LayoutElement offers at 1,
// the rest at 0, so its preferred width of 50 beats a text's 120, while -1 leaves the 120 in
// force.
float LayoutProperty(RectTransform* r, int axis, Kind kind, float fallback) {
    SceneObject* o = r ? r->gameObject() : nullptr;
    if (!o) return fallback;
    float best = fallback;
    int bestPriority = INT_MIN;
    auto offer = [&](float v, int priority) {
        if (v < 0.0f) return;
        // The first non-negative offer beats INT_MIN, so even an offered 0 replaces the fallback,
        // which remains when nothing was offered.
        if (priority > bestPriority) best = v, bestPriority = priority;
        else if (priority == bestPriority && v > best) best = v;
    };
    for (auto& c : o->components()) {
        if (!c->enabled()) continue;
        Component* comp = c.get();
        if (auto* le = ComponentCast<LayoutElement>(comp)) {
            if (le->ignoreLayout) continue;
            const float v = kind == Kind::Min        ? (axis == 0 ? le->minWidth : le->minHeight)
                            : kind == Kind::Preferred ? (axis == 0 ? le->preferredWidth : le->preferredHeight)
                                                      : (axis == 0 ? le->flexibleWidth : le->flexibleHeight);
            offer(v, 1);
        } else if (auto* g = ComponentCast<LayoutGroup>(comp)) {
            offer(kind == Kind::Min ? g->totalMin[axis] : kind == Kind::Preferred ? g->totalPreferred[axis] : g->totalFlexible[axis], 0);
        } else if (auto* t = ComponentCast<Text>(comp)) {
            // A text's preferred height is asked for the width the rectangle has now, so the width
            // must be set before heights are measured.
            if (kind == Kind::Min) offer(0.0f, 0);
            else if (kind == Kind::Preferred)
                offer(axis == 0 ? t->PreferredSize().x : t->PreferredHeightForWidth(r->rect().width()), 0);
        } else if (auto* gr = ComponentCast<Graphic>(comp)) {
            if (kind == Kind::Min) offer(0.0f, 0);
            else if (kind == Kind::Preferred) offer(gr->PreferredSize()[axis], 0);
        }
    }
    return best;
}

} // namespace

float LayoutUtility::MinSize(RectTransform* r, int axis) { return LayoutProperty(r, axis, Kind::Min, 0.0f); }
float LayoutUtility::PreferredSize(RectTransform* r, int axis) {
    return std::max(MinSize(r, axis), LayoutProperty(r, axis, Kind::Preferred, 0.0f));
}
float LayoutUtility::FlexibleSize(RectTransform* r, int axis) { return LayoutProperty(r, axis, Kind::Flexible, 0.0f); }

// ---------------------------------------------------------------- LayoutGroup

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    if (!gameObject()) return out;
    for (auto& ch : gameObject()->children()) {
        if (ch->IsDestroyed() || !ch->activeSelf()) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        // One enabled LayoutElement with ignoreLayout is enough to leave the child out.
        bool ignore = false;
        for (auto* le : ch->GetComponents<LayoutElement>())
            if (le->enabled() && le->ignoreLayout) ignore = true;
        if (!ignore) out.push_back(rt);
    }
    return out;
}

Vec2 LayoutGroup::OwnSize() const { return ui::NodeOfAny(gameObject()).rect.size(); }

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The alignment value counts through a 3 by 3 grid row by row: 7 has column 1 and row 2,
    // giving 0.5 on x and 1 on y.
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + PaddingOf(axis);
    // Space left over goes in front of the content by the alignment share. Width 200, content 100,
    // padding 10 on both sides and centre alignment leave a surplus of 80 and a start of 50. When
    // the content is too big the surplus is negative and pulls the start back by the same share.
    const float surplus = OwnSize()[axis] - required;
    return (axis == 0 ? padding[0] : padding[2]) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChild(RectTransform* c, int axis, float pos, float size) const {
    // Size goes first because SetChildPos reads it back from sizeDelta.
    c->sizeDelta[axis] = size;
    SetChildPos(c, axis, pos);
}

void LayoutGroup::SetChildPos(RectTransform* c, int axis, float pos) const {
    const float size = c->sizeDelta[axis];
    if (axis == 0) {
        // Both anchors meet on the left edge, so sizeDelta is the real size and the position
        // counts from that edge. pos 10, size 100 and pivot 0.5 give 60.
        c->anchorMin.x = c->anchorMax.x = 0.0f;
        c->anchoredPosition.x = pos + size * c->pivot.x;
    } else {
        c->anchorMin.y = c->anchorMax.y = 1.0f;
        // pos counts down from the top while y points up: pos 10, size 40 and pivot 0.5 give -30.
        c->anchoredPosition.y = -pos - size * (1.0f - c->pivot.y);
    }
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size is not controlled is rigid: minimum and preferred are both its present
    // size.
    if (!control) {
        min = child->sizeDelta[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::MinSize(child, axis);
        preferred = LayoutUtility::PreferredSize(child, axis);
        flexible = LayoutUtility::FlexibleSize(child, axis);
    }
    // Forced expansion applies to rigid children as well: their slot can grow, and SetAlongAxis
    // aligns the child inside it.
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateAlongAxis(int axis) {
    const float pad = PaddingOf(axis);
    float tMin = pad, tPref = pad, tFlex = 0.0f;
    // True across the stacking direction: x for a column, y for a row. Across it the largest child
    // counts, along it the children add up.
    const bool alongOther = IsVertical() ^ (axis == 1);
    const auto kids = LayoutChildren();
    for (RectTransform* c : kids) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        if (alongOther) {
            tMin = std::max(mn + pad, tMin);
            tPref = std::max(pr + pad, tPref);
            tFlex = std::max(fl, tFlex);
        } else {
            tMin += mn + spacing;
            tPref += pr + spacing;
            tFlex += fl;
        }
    }
    // The loop added a gap after each child, one too many. Three children of 50 with spacing 10
    // and padding 20 give 20 + 180 - 10 = 190.
    if (!alongOther && !kids.empty()) {
        tMin -= spacing;
        tPref -= spacing;
    }
    totalMin[axis] = tMin;
    totalPreferred[axis] = std::max(tMin, tPref);
    totalFlexible[axis] = tFlex;
}

void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis) {
    const float size = OwnSize()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float align = AlignmentOnAxis(axis);
    const bool alongOther = IsVertical() ^ (axis == 1);
    const auto kids = LayoutChildren();
    if (alongOther) {
        const float inner = size - PaddingOf(axis);
        for (RectTransform* c : kids) {
            float mn, pr, fl;
            ChildSizes(c, axis, mn, pr, fl);
            // A flexible child fills the inner space, others stop at their preferred size. With
            // inner 180, minimum 20 and preferred 100 the slot is 180 or 100.
            const float required = ClampLikeEngine(inner, mn, fl > 0.0f ? size : pr);
            const float start = StartOffset(axis, required);
            if (control) SetChild(c, axis, start, required);
            else SetChildPos(c, axis, start + (required - c->sizeDelta[axis]) * align);
        }
        return;
    }
    float pos = axis == 0 ? padding[0] : padding[2];
    float flexMul = 0.0f;
    const float surplus = size - totalPreferred[axis];
    if (surplus > 0.0f) {
        // With nothing flexible the whole block moves by the alignment; StartOffset adds the
        // padding itself, hence the subtraction. Otherwise the surplus is dealt out by weight: 100
        // spare over weights 1 and 3 makes flexMul 25, so the children gain 25 and 75.
        if (totalFlexible[axis] == 0.0f) pos = StartOffset(axis, totalPreferred[axis] - PaddingOf(axis));
        else if (totalFlexible[axis] > 0.0f) flexMul = surplus / totalFlexible[axis];
    }
    // Between the two totals the children grow from minimum towards preferred at the same rate:
    // minimum 100, preferred 200 and size 150 give 0.5. Below the minimum it stays 0 and the
    // children overflow. Equal totals skip a division by zero.
    float lerp = 0.0f;
    if (totalMin[axis] != totalPreferred[axis])
        lerp = math::Clamp01((size - totalMin[axis]) / (totalPreferred[axis] - totalMin[axis]));
    for (RectTransform* c : kids) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        const float childSize = mn + (pr - mn) * lerp + fl * flexMul;
        if (control) SetChild(c, axis, pos, childSize);
        else SetChildPos(c, axis, pos + (childSize - c->sizeDelta[axis]) * align);
        // Advances by the slot, not by the child's own size, which can differ when the size is not
        // controlled.
        pos += childSize + spacing;
    }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::CalculateAlongAxis(int axis) {
    const int n = static_cast<int>(LayoutChildren().size());
    const int count = std::max(1, constraintCount);
    if (axis == 0) {
        // Without a constraint one column is the least and a near square is preferred: 10 children
        // want 4 columns. With fixed rows, 7 children in 3 rows need 3 columns; the 0.001 keeps
        // float error from rounding an exact quotient up.
        int minCols = 1, prefCols = 1;
        if (constraint == Constraint::FixedColumnCount) minCols = prefCols = count;
        else if (constraint == Constraint::FixedRowCount)
            minCols = prefCols = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(count) - 0.001f));
        else prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        totalMin[0] = PaddingOf(0) + (cellSize.x + spacing.x) * static_cast<float>(minCols) - spacing.x;
        totalPreferred[0] = PaddingOf(0) + (cellSize.x + spacing.x) * static_cast<float>(prefCols) - spacing.x;
        totalFlexible[0] = 0.0f;
        return;
    }
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount)
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(count) - 0.001f));
    else if (constraint == Constraint::FixedRowCount) minRows = count;
    else {
        // Rows depend on how many columns fit the width already set on the x axis. Width 200
        // without padding, cells of 40 and spacing 5 fit 4. One spacing is added because the last
        // column needs no gap, and the 0.001 saves an exact fit from losing a column.
        const float width = OwnSize().x;
        const int cols = std::max(1, static_cast<int>(std::floor((width - PaddingOf(0) + spacing.x + 0.001f) /
                                                                 std::max(1e-3f, cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(cols)));
    }
    totalMin[1] = totalPreferred[1] = PaddingOf(1) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    totalFlexible[1] = 0.0f;
}

void GridLayoutGroup::SetAlongAxis(int axis) {
    const auto kids = LayoutChildren();
    const int n = static_cast<int>(kids.size());
    if (axis == 0) {
        // Widths now; positions on both axes with the heights, once every width is known.
        for (RectTransform* c : kids) SetChild(c, 0, 0.0f, cellSize.x);
        return;
    }
    if (n == 0) return;
    const Vec2 size = OwnSize();
    const int count = std::max(1, constraintCount);
    // Stands for no limit when a cell step is zero or negative and cannot be divided by. The
    // clamps below cut it down to the number of children.
    const int big = 1 << 20;
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        if (n > cellsX) cellsY = n / cellsX + (n % cellsX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        if (n > cellsY) cellsX = n / cellsY + (n % cellsY > 0 ? 1 : 0);
    } else {
        cellsX = cellSize.x + spacing.x <= 0.0f
                     ? big
                     : std::max(1, static_cast<int>(std::floor((size.x - PaddingOf(0) + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
        cellsY = cellSize.y + spacing.y <= 0.0f
                     ? big
                     : std::max(1, static_cast<int>(std::floor((size.y - PaddingOf(1) + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
    }
    const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    // perMain is how many cells pass before the index wraps. The actual counts are limited to the
    // cells in use, so that alignment works on the occupied block: 3 children where 5 columns fit
    // give actualX 3.
    int perMain, actualX, actualY;
    if (!startAxisVertical) {
        perMain = cellsX;
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, (n + perMain - 1) / perMain);
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, (n + perMain - 1) / perMain);
    }
    const Vec2 required(static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                        static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
    const Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (!startAxisVertical) px = i % perMain, py = i / perMain;
        else px = i / perMain, py = i % perMain;
        // Starting from the right or bottom mirrors the index within the used cells: of 3 columns,
        // 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChild(kids[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px), cellSize.x);
        SetChild(kids[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py), cellSize.y);
    }
}

// ---------------------------------------------------------------- fitter and rebuild

bool ContentSizeFitter::Parse(Fit& f, const Json& j) {
    // A value that is not a known string returns false and leaves f as it was.
    const std::string v = j.is_string() ? j.get<std::string>() : "";
    if (v == "unconstrained") f = Fit::Unconstrained;
    else if (v == "minSize") f = Fit::MinSize;
    else if (v == "preferredSize") f = Fit::PreferredSize;
    else return false;
    return true;
}

void ContentSizeFitter::SetAlongAxis(int axis) {
    const Fit fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == Fit::Unconstrained) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Measures the object the fitter sits on, so a group on the same object must have its totals
    // for this axis already.
    const float s = fit == Fit::MinSize ? LayoutUtility::MinSize(rt, axis) : LayoutUtility::PreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, s);
}

namespace {
// The objects of a tree that lay something out, parents before children.
void CollectLayouts(SceneObject* o, std::vector<SceneObject*>& out) {
    if (o->IsDestroyed() || !o->activeSelf()) return;
    if (o->GetComponent<LayoutGroup>() || o->GetComponent<ContentSizeFitter>()) out.push_back(o);
    for (auto& ch : o->children()) CollectLayouts(ch.get(), out);
}

void RunLayouts(const std::vector<SceneObject*>& order) {
    // Widths are set before heights are measured, because wrapped text and unconstrained grids
    // take their height from their width.
    for (int axis = 0; axis < 2; ++axis) {
        // Children before parents for the sizes, parents before children for the placing.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            for (auto* g : (*it)->GetComponents<LayoutGroup>())
                if (g->enabled()) g->CalculateAlongAxis(axis);
        for (SceneObject* o : order) {
            // The fitter resizes the object before its group places children in that size.
            for (auto* f : o->GetComponents<ContentSizeFitter>())
                if (f->enabled()) f->SetAlongAxis(axis);
            for (auto* g : o->GetComponents<LayoutGroup>())
                if (g->enabled()) g->SetAlongAxis(axis);
        }
    }
}

template <class T>
void SortUnique(std::vector<T*>& v) {
    // Sorting by address brings duplicates together; the resulting order has no layout meaning.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}
} // namespace

void LayoutRebuilder::Rebuild(SceneObject* root) {
    if (!root || !root->activeInHierarchy()) return;
    std::vector<SceneObject*> order;
    CollectLayouts(root, order);
    if (!order.empty()) RunLayouts(order);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) Rebuild(rect->gameObject());
}

// ---------------------------------------------------------------- layout cache

namespace ui {

void LayoutCache::Collect(SceneObject* root) {
    mRoot = root;
    mAlwaysDirty = false;
    // Cleared ahead of the early return: without an active root mOrder stays empty and Update runs
    // nothing.
    mOrder.clear(), mRects.clear(), mElements.clear(), mTexts.clear(), mImages.clear(), mGroups.clear(), mFitters.clear();
    if (!root || !root->activeInHierarchy()) return;
    CollectLayouts(root, mOrder);
    // The rectangles a layout reads (its own and those above it, for its size) or sets (its
    // children's), and the objects whose preferred sizes it reads.
    std::vector<SceneObject*> rects, sized;
    for (SceneObject* o : mOrder) {
        for (SceneObject* p = o; p; p = p->parent()) {
            rects.push_back(p);
            if (p == root) break;
        }
        sized.push_back(o);
        for (auto& ch : o->children())
            if (!ch->IsDestroyed() && ch->activeSelf()) {
                rects.push_back(ch.get());
                sized.push_back(ch.get());
            }
        for (auto& c : o->components()) {
            if (auto* g = ComponentCast<LayoutGroup>(c.get())) {
                mGroups.push_back(g);
                // Take knows the fields of rows, columns and grids. Another kind of group could
                // change unseen, so its presence turns off the skip in Update.
                if (!ComponentCast<HorizontalOrVerticalLayoutGroup>(g) && !ComponentCast<GridLayoutGroup>(g))
                    mAlwaysDirty = true;
            } else if (auto* f = ComponentCast<ContentSizeFitter>(c.get())) {
                mFitters.push_back(f);
            }
        }
    }
    SortUnique(rects);
    SortUnique(sized);
    for (SceneObject* o : rects)
        if (auto* rt = o->GetComponent<RectTransform>()) mRects.push_back(rt);
    for (SceneObject* o : sized)
        for (auto& c : o->components()) {
            if (auto* le = ComponentCast<LayoutElement>(c.get())) mElements.push_back(le);
            else if (auto* t = ComponentCast<Text>(c.get())) mTexts.push_back(t);
            else if (auto* im = ComponentCast<Image>(c.get())) mImages.push_back(im);
        }
}

// Writes the inputs of a layout in a fixed order so that two snapshots can be compared. A new
// field that affects layout has to be added here, or Update can keep the old result after it
// changes.
void LayoutCache::Take(StateBytes& s) const {
    s.Put(UiSystem::ScreenSize());
    s.Put(CanvasScaleOf(mRoot));
    s.Put(FontLibrary::Available());
    // Rectangles are results as well as inputs, which is how Update sees whether a run moved
    // something.
    for (const RectTransform* r : mRects) {
        s.Put(r->anchorMin), s.Put(r->anchorMax), s.Put(r->pivot), s.Put(r->anchoredPosition);
        s.Put(r->sizeDelta);
    }
    for (const LayoutElement* e : mElements) {
        s.Put(e->ignoreLayout), s.Put(e->minWidth), s.Put(e->minHeight), s.Put(e->preferredWidth);
        s.Put(e->preferredHeight), s.Put(e->flexibleWidth), s.Put(e->flexibleHeight);
    }
    for (const Text* t : mTexts) {
        s.Put(t->text), s.Put(t->fontSize), s.Put(t->alignment), s.Put(t->wrap), s.Put(t->truncate);
        s.Put(t->lineSpacing), s.Put(t->richText), s.Put(t->bold);
    }
    // The size is stored beside the pointer because the same sprite object can get another size.
    for (const Image* im : mImages) s.Put(im->sprite.get()), s.Put(im->SpriteSize());
    for (const LayoutGroup* g : mGroups) {
        s.Put(g->padding), s.Put(g->childAlignment);
        if (auto* l = dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(g)) {
            s.Put(l->spacing), s.Put(l->childControlWidth), s.Put(l->childControlHeight);
            s.Put(l->childForceExpandWidth), s.Put(l->childForceExpandHeight);
        } else if (auto* gr = dynamic_cast<const GridLayoutGroup*>(g)) {
            s.Put(gr->cellSize), s.Put(gr->spacing), s.Put(gr->startCorner), s.Put(gr->startAxisVertical);
            s.Put(gr->constraint), s.Put(gr->constraintCount);
        }
    }
    for (const ContentSizeFitter* f : mFitters) s.Put(f->horizontalFit), s.Put(f->verticalFit);
}

void LayoutCache::Update(SceneObject* root) {
    // The lists hold raw pointers, so another root or a new generation means collecting again
    // before they are used.
    const uint64_t generation = SceneManager::Generation();
    if (root != mRoot || generation != mGeneration) {
        Collect(root);
        mGeneration = generation;
        mSettled = false;
    }
    if (mOrder.empty()) return;
    mState.BeginCheck();
    Take(mState);
    // Equal inputs are not enough: the last run must also have moved nothing, since one run can
    // change values that the next one reads.
    if (mSettled && !mAlwaysDirty && mState.Same()) return;
    // Recorded before the run and compared after it. After an edit, an Update that moves something
    // stays unsettled; the next runs again and, if nothing moves, settles, and the one after that
    // returns early.
    mState.BeginRecord();
    Take(mState);
    RunLayouts(mOrder);
    // Settled once a layout moved nothing: until something it reads changes, another would not either.
    mState.BeginCheck();
    Take(mState);
    mSettled = mState.Same();
}

} // namespace ui

} // namespace tv
