/*
 * Scrolls a content rectangle inside a viewport by moving the content's anchoredPosition. Drag,
 * wheel and code-driven changes all go through SetContentPosition, which honours the enabled axes
 * and notifies listeners. UpdateBounds measures view and content in the viewport's local space,
 * and CalculateOffset, the normalized positions and the rubber band rely on those bounds being
 * fresh, so it runs before them. LateUpdate samples velocity during a drag, then uses it to coast
 * or spring back after release.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"

#include <cmath>
#include <limits>

namespace tv {
namespace {

// A critically damped spring step, where the polynomial stands in for the exponential decay. The
// caller keeps vel between calls; the floor on smoothTime avoids a division by zero.
float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    const float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * e;
    float out = target + (change + temp) * e;
    // If the step passed the target, it lands exactly on it and vel becomes zero, so the spring
    // does not oscillate.
    if ((originalTo - current > 0.0f) == (out > originalTo)) {
        out = originalTo;
        vel = dt > 0.0f ? (out - originalTo) / dt : 0.0f;
    }
    return out;
}

} // namespace

SceneObject* ScrollRect::ViewportObject() const {
    if (RectTransform* v = viewport.get()) return v->gameObject();
    return gameObject();
}

bool ScrollRect::LocalPointer(const Vec2& screen, Vec2& out) const {
    SceneObject* v = ViewportObject();
    if (!v) return false;
    auto p = ui::NodeOfAny(v).toScreen.Inverse(screen);
    if (!p) return false;
    out = *p;
    return true;
}

// All four corners are mapped through the screen into viewport space, so rotated or scaled content
// gets a box that encloses it. With no content the bounds equal the view, which leaves nothing to
// scroll.
void ScrollRect::UpdateBounds() {
    SceneObject* v = ViewportObject();
    RectTransform* c = content.get();
    if (!v) return;
    const UiNode vn = ui::NodeOfAny(v);
    mView = {vn.rect.min, vn.rect.max};
    if (!c) {
        mContent = mView;
        return;
    }
    const UiNode cn = ui::NodeOfAny(c->gameObject());
    const Vec2 corners[4] = {cn.rect.min, {cn.rect.min.x, cn.rect.max.y}, cn.rect.max, {cn.rect.max.x, cn.rect.min.y}};
    Vec2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (const Vec2& k : corners) {
        auto p = vn.toScreen.Inverse(cn.toScreen.Apply(k));
        if (!p) continue;
        mn = glm::min(mn, *p);
        mx = glm::max(mx, *p);
    }
    // The minimum still exceeds the maximum only when no corner could be mapped; the box then
    // collapses to a point.
    if (mn.x > mx.x) mn = mx = Vec2(0.0f);
    // Content smaller than the viewport counts as viewport-sized, placed by its pivot.
    Vec2 size = mx - mn, center = (mn + mx) * 0.5f;
    const Vec2 excess = mView.size() - size;
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0.0f) {
            // With a view from -150 to 150 and content from 50 to 150 with pivot y 1, the excess
            // is 200 and the center moves from 100 to 0. The padded box then matches the view, so
            // top-pivoted content rests at the top.
            center[a] -= excess[a] * (c->pivot[a] - 0.5f);
            size[a] = mView.size()[a];
        }
    mContent = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the correction that closes any gap between content and view edges once the content has
// moved by delta. With a view of 0 to 100 and content of 0 to 300, a delta of 20 opens a gap on
// the left and gives -20. UpdateBounds makes the content at least as large as the view, so
// opposite edges do not both show real gaps.
Vec2 ScrollRect::CalculateOffset(const Vec2& delta) const {
    Vec2 offset(0.0f);
    if (movementType == Movement::Unrestricted) return offset;
    const Vec2 mn = mContent.min + delta, mx = mContent.max + delta;
    if (horizontal) {
        const float maxOffset = mView.max.x - mx.x, minOffset = mView.min.x - mn.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float maxOffset = mView.max.y - mx.y, minOffset = mView.min.y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Damps an overshoot so that it approaches viewSize without reaching it. In a view of 200, pulling
// 100 past the edge shows about 43. The sign follows over.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / ((std::abs(over) * 0.55f / viewSize) + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    // An unchanged position returns here, so listeners hear about real moves only.
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    UpdateBounds();
    // A handler may destroy this component, so the reference is tested before its members are used
    // again.
    Ref<Component> self(this);
    CallHandlers(onValueChanged, gameObject());
    if (self) mChanged(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    // From the press, so the content keeps up with the finger over the drag threshold too.
    if (!LocalPointer(e.pressPosition, mPointerStart)) return;
    UpdateBounds();
    // OnDrag works from this snapshot and the pointer's start, not from the previous event, so
    // rounding does not build up and a pointer coming back from past an edge retraces its path.
    mContentStart = content->anchoredPosition;
    mDragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!mDragging || !content || !isActiveAndEnabled()) return;
    Vec2 local;
    if (!LocalPointer(e.position, local)) return;
    UpdateBounds();
    Vec2 pos = mContentStart + (local - mPointerStart);
    const Vec2 offset = CalculateOffset(pos - content->anchoredPosition);
    pos += offset;
    // Adding the offset has put the content exactly on the edge. Subtracting the damped value,
    // which has the offset's sign, lets it pass the edge again by the reduced amount; other
    // movement types skip this.
    if (movementType == Movement::Elastic) {
        if (offset.x != 0.0f) pos.x -= RubberDelta(offset.x, mView.size().x);
        if (offset.y != 0.0f) pos.y -= RubberDelta(offset.y, mView.size().y);
    }
    SetContentPosition(pos);
}

// The velocity is left as it is, so LateUpdate can carry on the motion after release.
void ScrollRect::OnEndDrag(const PointerEventData&) { mDragging = false; }

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    UpdateBounds();
    Vec2 d = e.scrollDelta;
    d.y *= -1.0f;
    // A list that scrolls one way takes the stronger of the two wheel directions, so a sideways
    // wheel still moves a vertical list.
    if (vertical && !horizontal) {
        if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
        d.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
        d.y = 0.0f;
    }
    Vec2 pos = content->anchoredPosition + d * scrollSensitivity;
    // Elastic content may run past the edge here; LateUpdate pulls it back.
    if (movementType == Movement::Clamped) pos += CalculateOffset(pos - content->anchoredPosition);
    SetContentPosition(pos);
}

void ScrollRect::OnDisable() {
    mDragging = false;
    velocity = Vec2(0.0f);
    // Without this, the first drag frame after enabling again could take its speed from an
    // outdated position.
    mHasPrev = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // Unscaled time keeps scrolling alive while game time is slowed or paused.
    const float dt = Time::unscaledDeltaTime;
    UpdateBounds();
    const Vec2 offset = CalculateOffset(Vec2(0.0f));
    if (!mDragging && dt > 0.0f && (offset != Vec2(0.0f) || velocity != Vec2(0.0f))) {
        Vec2 pos = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            // Out of bounds, the spring takes over from inertia on that axis, starting from the
            // current velocity so that a fling runs smoothly into the pull back.
            if (movementType == Movement::Elastic && offset[a] != 0.0f) {
                float speed = velocity[a];
                pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity[a] = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.1, half a second leaves about 32%. Speeds below 1 are cut to zero, as
                // the decay alone would hardly end.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[a]) < 1.0f) velocity[a] = 0.0f;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0.0f;
            }
        }
        if (movementType == Movement::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
        SetContentPosition(pos);
    }
    if (mDragging && inertia && dt > 0.0f && mHasPrev) {
        const Vec2 v = (c->anchoredPosition - mPrevPosition) / dt;
        // Blends towards the measured speed to even out jittery input: a frame of 0.02 s moves 20%
        // of the way, and one of 0.1 s or longer replaces the old value.
        velocity = velocity + (v - velocity) * std::min(1.0f, dt * 10.0f);
    }
    if (c) {
        // Recorded outside drags too, so a new drag measures its first speed from the last frame.
        mPrevPosition = c->anchoredPosition;
        mHasPrev = true;
    }
}

// Gives 0 when the lower or left edges meet and 1 at the opposite end. A view of 0 to 100 over
// content from -150 to 150 gives 150 / 200 = 0.75. Content with nothing hidden would divide by
// zero, so it reports 0 or 1 instead.
float ScrollRect::GetNormalized(int axis) {
    UpdateBounds();
    const float cs = mContent.size()[axis], vs = mView.size()[axis];
    if (cs <= vs + 0.001f) return mView.min[axis] > mContent.min[axis] + 0.001f ? 1.0f : 0.0f;
    return (mView.min[axis] - mContent.min[axis]) / (cs - vs);
}

// The reverse of GetNormalized: for 0.5 with 200 units hidden and the view starting at 0, the
// content's minimum must lie at -100, and the content is shifted by the difference. The value is
// not clamped here.
void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float hidden = mContent.size()[axis] - mView.size()[axis];
    const float wantMin = mView.min[axis] - value * hidden;
    Vec2 pos = c->anchoredPosition;
    const float next = pos[axis] + wantMin - mContent.min[axis];
    if (std::abs(next - pos[axis]) > 0.01f) {
        pos[axis] = next;
        const bool h = horizontal, v = vertical;
        horizontal = vertical = true; // setting from code works on either axis
        SetContentPosition(pos);
        horizontal = h, vertical = v;
        // Stops leftover inertia from carrying the content away from the position just set.
        velocity[axis] = 0.0f;
    }
}

Vec2 ScrollRect::normalizedPosition() { return {GetNormalized(0), GetNormalized(1)}; }
// The axes are set one after the other, so listeners may be called twice, the first time with only
// x updated.
void ScrollRect::SetNormalizedPosition(const Vec2& p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() { return GetNormalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
float ScrollRect::verticalNormalizedPosition() { return GetNormalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

} // namespace tv
