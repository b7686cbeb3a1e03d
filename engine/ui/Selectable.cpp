/*
 * Turns pointer events into state changes on buttons, toggles, sliders and event triggers, and
 * tells listeners about them. Where there is something to report, the handlers listed in content
 * run first through CallHandlers, then the code listeners of the matching Event. A handler may
 * destroy the control, so the caller holds a Ref to itself and tests it before touching its
 * members again. Looks are pulled rather than pushed: Refresh reads the current state and writes
 * the tint, the check mark or the anchors.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiInternal.h"

#include <cmath>

namespace tv {

void CallHandlers(const std::vector<HandlerRef>& list, SceneObject* from) {
    if (list.empty()) return;
    // A handler may change the list (or destroy the caller): call a copy.
    const std::vector<HandlerRef> copy = list;
    for (const HandlerRef& h : copy) h.Call(from);
}

// ---------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

// May return null when neither the field nor the object supplies a graphic, so callers test the
// result.
Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

// The order of the tests sets the priority: disabled, then pressed, then highlighted. IsPressed
// also needs the pointer over the control, so sliding off while holding shows the normal colour.
void Selectable::ApplyTransition() {
    Graphic* g = TargetGraphic();
    if (!g || !colorTint) return;
    Color c = normalColor;
    if (!IsInteractable()) c = disabledColor;
    else if (IsPressed()) c = pressedColor;
    else if (mHovered) c = highlightedColor;
    // The multiplier scales alpha too: a disabled alpha of 0.5 with a multiplier of 2 gives 1.0.
    c.r *= colorMultiplier, c.g *= colorMultiplier, c.b *= colorMultiplier, c.a *= colorMultiplier;
    g->tint = c;
}

void Selectable::OnEnable() { ui::TrackSelectable(this); }

// Clears the press and hover state, so a control switched off while held does not come back
// looking pressed. The tint is written directly because the transition would pick the disabled
// colour here.
void Selectable::OnDisable() {
    ui::UntrackSelectable(this);
    mPressCount = 0;
    mHovered = false;
    if (Graphic* g = TargetGraphic(); g && colorTint) g->tint = normalColor;
}

// ---------------------------------------------------------------- Button

void Button::Click() {
    if (!IsInteractable()) return;
    Ref<Component> self(this);
    CallHandlers(onClick, gameObject());
    if (self) mClick();
}

// mDownSent records whether this press was announced. It is reset first, so a press refused while
// not interactable also keeps its release silent.
void Button::OnPointerDown(const PointerEventData&) {
    mDownSent = false;
    if (!IsInteractable()) return;
    mDownSent = true;
    Ref<Component> self(this);
    CallHandlers(onDown, gameObject());
    if (self) mPressed();
}

// Tests mDownSent instead of IsInteractable: a button disabled in mid-press still reports the
// release that its listeners are waiting for.
void Button::OnPointerUp(const PointerEventData&) {
    if (!mDownSent) return;
    mDownSent = false;
    Ref<Component> self(this);
    CallHandlers(onUp, gameObject());
    if (self) mReleased();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

// ---------------------------------------------------------------- Toggle

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    UpdateGraphic();
}

// isOn and the graphic change before the handlers run, so a handler that reads the toggle sees the
// new state.
void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    SetIsOnWithoutNotify(on);
    Ref<Component> self(this);
    CallHandlers(onValueChanged, gameObject());
    if (self) mChanged(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn);
}

// Also catches up after isOn was written directly, since Refresh calls it. The comparison avoids a
// SetEnabled call when nothing changed.
void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get(); g && g->enabled() != isOn) g->SetEnabled(isOn);
}

void Toggle::Refresh() {
    ApplyTransition();
    UpdateGraphic();
}

// ---------------------------------------------------------------- Slider

float Slider::Clamp(float v) const {
    // min may be larger than max (a reversed range), so the bounds are sorted before clamping.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through comparisons unpredictably; it and the infinities become the lower
    // bound.
    if (!std::isfinite(v)) v = lo;
    v = math::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Clamps on reading as well, because minValue and maxValue are public and may have changed since
// mValue was stored.
float Slider::value() const { return Clamp(mValue); }

// Compares after clamping: with a maximum of 10 and a value of 10, setting 12 gives 10 again and
// notifies nobody.
void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == mValue) return;
    mValue = v;
    UpdateVisuals();
    if (!notify) return;
    Ref<Component> self(this);
    CallHandlers(onValueChanged, gameObject());
    if (self) mChanged(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// The signed range makes reversed bounds work: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
// A range of almost zero returns 0 to avoid the division.
float Slider::normalizedValue() const {
    if (std::abs(maxValue - minValue) < 1e-9f) return 0.0f;
    return math::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * math::Clamp01(n)); }

// Reflect binds "value" straight to mValue, bypassing Set; this brings it into range without
// notifying.
void Slider::OnResolve() { mValue = Clamp(mValue); }

// Positions are expressed as anchors along one axis, with the other axis spanning 0 to 1. For n =
// 0.25 from right to left, the fill runs from 0.75 to 1 and both handle anchors are 0.75.
void Slider::UpdateVisuals() {
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        Vec2 amin(0.0f), amax(1.0f);
        if (reversed) amin[axis] = 1.0f - n;
        else amax[axis] = n;
        f->anchorMin = amin;
        f->anchorMax = amax;
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 amin(0.0f), amax(1.0f);
        amin[axis] = amax[axis] = reversed ? 1.0f - n : n;
        h->anchorMin = amin;
        h->anchorMax = amax;
    }
}

void Slider::Refresh() {
    ApplyTransition();
    UpdateVisuals();
}

void Slider::SetFromPointer(const Vec2& screen) {
    // The area the handle (or the fill) moves in; without either, the slider itself.
    const SceneObject* area = gameObject();
    // The parent is measured, not the handle itself, because the handle moves with the value and
    // would shift the scale under the pointer.
    if (RectTransform* h = handleRect.get(); h && h->gameObject()->parent()) area = h->gameObject()->parent();
    else if (RectTransform* f = fillRect.get(); f && f->gameObject()->parent()) area = f->gameObject()->parent();
    const UiNode n = ui::NodeOfAny(area);
    auto local = n.toScreen.Inverse(screen);
    if (!local) return;
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    const float len = n.rect.size()[axis];
    if (len <= 0.0f) return;
    // With the area starting at -100 and 200 long, a local position of 50 gives 150 / 200 = 0.75,
    // or 0.25 in a reversed direction.
    float t = math::Clamp01(((*local)[axis] - n.rect.min[axis]) / len);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    SetFromPointer(e.position);
}

// Uses the absolute position, not the delta, so no error builds up and the value follows again
// once the pointer returns from beyond an end.
void Slider::OnDrag(const PointerEventData& e) {
    if (!IsInteractable()) return;
    SetFromPointer(e.position);
}

// ---------------------------------------------------------------- EventTrigger

bool EventTrigger::HandlesPress() const {
    // One answer covers down, up and click: a trigger with just a click handler claims the other
    // two as well.
    return !onDown.empty() || !onUp.empty() || !onClick.empty() || down.Count() || up.Count() || click.Count();
}

bool EventTrigger::HandlesDrag() const {
    return !onBeginDrag.empty() || !onDrag.empty() || !onEndDrag.empty() || beginDrag.Count() || drag.Count() ||
           endDrag.Count();
}

namespace {
// ev is a member of t, so it must not be touched if the handlers destroyed t.
void Fire(EventTrigger* t, const std::vector<HandlerRef>& list, Event<const PointerEventData&>& ev,
          const PointerEventData& e) {
    Ref<Component> self(t);
    CallHandlers(list, t->gameObject());
    if (self) ev(e);
}
} // namespace

void EventTrigger::OnPointerDown(const PointerEventData& e) { Fire(this, onDown, down, e); }
void EventTrigger::OnPointerUp(const PointerEventData& e) { Fire(this, onUp, up, e); }
void EventTrigger::OnPointerClick(const PointerEventData& e) { Fire(this, onClick, click, e); }
void EventTrigger::OnBeginDrag(const PointerEventData& e) { Fire(this, onBeginDrag, beginDrag, e); }
void EventTrigger::OnDrag(const PointerEventData& e) { Fire(this, onDrag, drag, e); }
void EventTrigger::OnEndDrag(const PointerEventData& e) { Fire(this, onEndDrag, endDrag, e); }

} // namespace tv
