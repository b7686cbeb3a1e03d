/*
 * Turns anchors, pivot, offsets and transform into a local rectangle plus a map to screen pixels,
 * and turns screen points and wanted sizes back into those stored values. Nothing is cached: each
 * query walks up the parents to the outermost canvas and folds the nodes back down one child at a
 * time. ChildNode holds the placement formula, and the setters solve that same formula for the
 * field they write, so the two must change together.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

#include <vector>

namespace tv {

// Cramer's rule on the two axes. An element scaled to zero has no inverse, so a determinant near
// zero gives nullopt, which callers must handle.
std::optional<Vec2> UiMatrix::Inverse(const Vec2& s) const {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const Vec2 d = s - origin;
    return Vec2((d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det);
}

// The right-hand map is applied first. Its origin is a point and goes through Apply, while its
// axes are directions and must not pick up this origin.
UiMatrix UiMatrix::operator*(const UiMatrix& local) const {
    UiMatrix r;
    r.origin = Apply(local.origin);
    r.axisX = axisX * local.axisX.x + axisY * local.axisX.y;
    r.axisY = axisX * local.axisY.x + axisY * local.axisY.y;
    return r;
}

// The diagonal must be positive as well, so mirrored elements and half turns do not count as
// aligned.
bool UiMatrix::AxisAligned() const {
    return std::abs(axisX.y) < 1e-5f && std::abs(axisY.x) < 1e-5f && axisX.x > 0.0f && axisY.y > 0.0f;
}

namespace ui {

// The walk goes on past the first canvas it meets, so with nested canvases the last one found, the
// outermost, wins.
Canvas* RootCanvasOf(const SceneObject* obj) {
    Canvas* found = nullptr;
    for (const SceneObject* o = obj; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

UiNode ChildNode(const UiNode& parent, const SceneObject* child) {
    // These defaults make an object without a RectTransform fill its parent: anchors 0 to 1 with
    // no size added.
    Vec2 amin(0.0f), amax(1.0f), pivot(0.5f), pos(0.0f), sd(0.0f);
    if (auto* rt = child->GetComponent<RectTransform>()) {
        amin = rt->anchorMin, amax = rt->anchorMax, pivot = rt->pivot, pos = rt->anchoredPosition, sd = rt->sizeDelta;
    }
    const Vec2 psize = parent.rect.size();
    const Vec2 aMin = parent.rect.min + amin * psize;
    const Vec2 aMax = parent.rect.min + amax * psize;
    // sizeDelta is added to the anchor span. In a parent 200 wide, anchors 0 to 1 with sizeDelta
    // -20 give 180, while equal anchors with sizeDelta 100 give 100.
    const Vec2 size = aMax - aMin + sd;
    const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + pos;
    UiNode n;
    // The rectangle is laid out around the pivot at (0, 0), so the rotation and scale below turn
    // and stretch the element about its pivot.
    n.rect.min = -pivot * size;
    n.rect.max = n.rect.min + size;
    const Transform& t = child->transform();
    // Only the x and y parts of the rotated axes are kept, so a tilt about x or y just
    // foreshortens the element.
    const glm::mat3 r = glm::mat3_cast(t.localRotation);
    UiMatrix local;
    local.axisX = Vec2(r[0].x, r[0].y) * t.localScale.x;
    local.axisY = Vec2(r[1].x, r[1].y) * t.localScale.y;
    local.origin = pivotPos;
    n.toScreen = parent.toScreen * local;
    return n;
}

namespace {
// Parents are gathered from the bottom up but applied from the top down, since each child needs
// its parent's finished node. The top object itself is left out because start already stands for
// it; a null top folds the whole ancestry.
UiNode Fold(const SceneObject* obj, const SceneObject* top, const UiNode& start) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = obj; o && o != top; o = o->parent()) chain.push_back(o);
    UiNode n = start;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) n = ChildNode(n, *it);
    return n;
}
} // namespace

std::optional<UiNode> NodeOf(const SceneObject* obj) {
    if (!obj) return std::nullopt;
    Canvas* c = RootCanvasOf(obj);
    if (!c) return std::nullopt;
    return Fold(obj, c->gameObject(), c->RootNode());
}

UiNode NodeOfAny(const SceneObject* obj) {
    if (auto n = NodeOf(obj)) return *n;
    return Fold(obj, nullptr, UiNode{});
}

} // namespace ui

UiNode RectTransform::Node() const { return ui::NodeOfAny(gameObject()); }

// A root canvas takes its rectangle from RootNode, not from its own anchors, which matches how
// NodeOf starts its fold.
UiRect RectTransform::rect() const {
    if (!gameObject()) return {};
    if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->RootNode().rect;
    const SceneObject* p = gameObject()->parent();
    const UiNode parent = p ? ui::NodeOfAny(p) : UiNode{};
    return ui::ChildNode(parent, gameObject()).rect;
}

// The corners follow the element, so once it is rotated out[0] need not be the lowest or leftmost
// on the screen.
void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    const UiNode n = Node();
    out[0] = n.toScreen.Apply(n.rect.min);
    out[1] = n.toScreen.Apply({n.rect.min.x, n.rect.max.y});
    out[2] = n.toScreen.Apply(n.rect.max);
    out[3] = n.toScreen.Apply({n.rect.max.x, n.rect.min.y});
}

Vec2 RectTransform::ScreenCenter() const {
    const UiNode n = Node();
    return n.toScreen.Apply(n.rect.center());
}

Vec2 RectTransform::ScreenPosition() const { return Node().toScreen.origin; }

// Solves ChildNode's pivot formula for anchoredPosition. If the parent's map cannot be inverted,
// the element stays where it is.
void RectTransform::SetScreenPosition(const Vec2& screen) {
    if (!gameObject()) return;
    const SceneObject* p = gameObject()->parent();
    const UiNode parent = p ? ui::NodeOfAny(p) : UiNode{};
    auto local = parent.toScreen.Inverse(screen);
    if (!local) return;
    const Vec2 psize = parent.rect.size();
    const Vec2 aMin = parent.rect.min + anchorMin * psize;
    const Vec2 aMax = parent.rect.min + anchorMax * psize;
    anchoredPosition = *local - (aMin + (aMax - aMin) * pivot);
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
    const UiNode n = Node();
    auto p = n.toScreen.Inverse(screen);
    return p && n.rect.Contains(*p);
}

// Solves the size formula for sizeDelta: with a parent 400 wide and anchors 0.25 to 0.75, a size
// of 250 stores 250 - 200 = 50. The pivot stays put, so the element grows around it.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    const SceneObject* p = gameObject() ? gameObject()->parent() : nullptr;
    const float parentSize = p ? ui::NodeOfAny(p).rect.size()[axis] : 0.0f;
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

// Moves the lower-left edges and keeps the upper-right ones. With pivot 0.5, size 100 and position
// 0, changing the offset from -50 to -30 gives size 80 and position 10, so the far edge stays at
// 50.
void RectTransform::SetOffsetMin(const Vec2& v) {
    const Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

float RectTransform::rotation() const { return transform().localEulerAngles().z; }

// Goes through Euler angles so that any tilt about x and y is kept.
void RectTransform::SetRotation(float degrees) {
    Vec3 e = transform().localEulerAngles();
    e.z = degrees;
    transform().SetLocalEulerAngles(e);
}

Vec2 RectTransform::scale() const { return Vec2(transform().localScale); }

void RectTransform::SetScale(const Vec2& s) {
    transform().localScale.x = s.x;
    transform().localScale.y = s.y;
}

Canvas* RectTransform::rootCanvas() const { return ui::RootCanvasOf(gameObject()); }

// Accepts one number, in degrees about z, or three Euler angles. The value lives on the object's
// transform, so reading fails when there is no object yet.
bool RectTransform::ReadRotation(RectTransform* r, const Json& j, LoadContext&) {
    if (!r->gameObject()) return false;
    if (j.is_number()) {
        r->transform().localRotation = math::Euler({0.0f, 0.0f, j.get<float>()});
        return true;
    }
    Vec3 e;
    if (!ReadFloats<3>(&e.x, j)) return false;
    r->transform().localRotation = math::Euler(e);
    return true;
}

// A single number scales all three axes, z included, while the two-number form leaves z alone.
bool RectTransform::ReadScale(RectTransform* r, const Json& j, LoadContext&) {
    if (!r->gameObject()) return false;
    Vec3& s = r->transform().localScale;
    if (j.is_number()) {
        s = Vec3(j.get<float>());
        return true;
    }
    Vec2 v;
    if (ReadFloats<2>(&v.x, j)) {
        s.x = v.x, s.y = v.y;
        return true;
    }
    return ReadFloats<3>(&s.x, j);
}

} // namespace tv
