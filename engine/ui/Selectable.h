#pragma once
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tv {

struct PointerEventData {
    int pointerId = -1;
    Vec2 position{0.0f};      // screen pixels, bottom-left origin
    Vec2 pressPosition{0.0f};
    Vec2 delta{0.0f};         // since the last event of this pointer
    Vec2 scrollDelta{0.0f};
};

// Receives pointer events routed by UiSystem. Events go to the nearest object, from the one hit
// up its parents, that has an active and enabled component claiming the kind of event; every such
// component of that object gets it.
class UiEventHandler {
public:
    virtual ~UiEventHandler() = default;
    virtual bool HandlesPress() const { return false; } // down, up, click
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }
    // False: drags start on the first movement (sliders).
    virtual bool UsesDragThreshold() const { return true; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

// Calls a list of content handlers ("Type.handler") from an object.
void CallHandlers(const std::vector<HandlerRef>& list, SceneObject* from);

// Base of the interactive controls: interactable flag and the colour tint of a target graphic
// (normal, highlighted while the pointer is over it, pressed, disabled).
class Selectable : public Component, public UiEventHandler {
public:
    template <class T, class B>
    static void ReflectSelectable(B& b) {
        b.Field("interactable", &T::interactable);
        b.Field("targetGraphic", &T::targetGraphic);
        b.Custom("transition", [](T* s, const Json& j, LoadContext&) {
            const std::string v = j.is_string() ? j.get<std::string>() : "";
            if (v == "none") s->colorTint = false;
            else if (v == "colorTint") s->colorTint = true;
            else return false;
            return true;
        });
        b.Field("normalColor", &T::normalColor);
        b.Field("highlightedColor", &T::highlightedColor);
        b.Field("pressedColor", &T::pressedColor);
        b.Field("disabledColor", &T::disabledColor);
        b.Field("colorMultiplier", &T::colorMultiplier);
    }

    bool interactable = true;
    Ref<Graphic> targetGraphic; // empty: the graphic on the same object
    bool colorTint = true;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    // Interactable, enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    Graphic* TargetGraphic() const;
    bool IsPressed() const { return mPressCount > 0 && mHovered; }
    bool IsHovered() const { return mHovered; }
    // Applies the colour of the current state to the target graphic, and a control's own visuals
    // (UiSystem, every frame).
    void ApplyTransition();
    virtual void Refresh() { ApplyTransition(); }

    void OnEnable() override;
    void OnDisable() override;

    // UiSystem bookkeeping.
    void SetHovered(bool h) { mHovered = h; }
    void AddPress(int d) { mPressCount = std::max(0, mPressCount + d); }

protected:
    int mPressCount = 0;
    bool mHovered = false;
};

// Click listeners from content ("onClick": ["Panel.onYes"]) and code (AddListener). Pressed and
// released ("onDown", "onUp") come while it is interactable.
class Button : public Selectable {
    TV_COMPONENT(Button)
public:
    template <class B>
    static void Reflect(B& b) {
        ReflectSelectable<Button>(b);
        b.Field("onClick", &Button::onClick);
        b.Field("onDown", &Button::onDown);
        b.Field("onUp", &Button::onUp);
    }
    std::vector<HandlerRef> onClick;
    std::vector<HandlerRef> onDown;
    std::vector<HandlerRef> onUp;

    int AddListener(std::function<void()> fn) { return mClick.Add(std::move(fn)); }
    void RemoveListener(int id) { mClick.Remove(id); }
    void RemoveAllListeners() { mClick.Clear(); }
    Event<>& pressed() { return mPressed; }
    Event<>& released() { return mReleased; }
    // A click as the pointer makes it (also when called from code): nothing unless interactable.
    void Click();

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

private:
    Event<> mClick, mPressed, mReleased;
    bool mDownSent = false;
};

// An on/off switch; `graphic` (the check mark) is shown while on.
class Toggle : public Selectable {
    TV_COMPONENT(Toggle)
public:
    template <class B>
    static void Reflect(B& b) {
        ReflectSelectable<Toggle>(b);
        b.Field("isOn", &Toggle::isOn);
        b.Field("graphic", &Toggle::graphic);
        b.Field("onValueChanged", &Toggle::onValueChanged);
    }
    bool isOn = true;
    Ref<Graphic> graphic;
    std::vector<HandlerRef> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& valueChanged() { return mChanged; }

    bool HandlesPress() const override { return true; }
    void OnPointerClick(const PointerEventData&) override;
    void UpdateGraphic();
    void Refresh() override;

private:
    Event<bool> mChanged;
};

// A value between min and max, set by pressing or dragging along its area. The fill rect grows
// from the start edge, the handle sits at the value.
class Slider : public Selectable {
    TV_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    template <class B>
    static void Reflect(B& b) {
        ReflectSelectable<Slider>(b);
        b.Field("min", &Slider::minValue);
        b.Field("max", &Slider::maxValue);
        b.Field("value", &Slider::mValue);
        b.Field("wholeNumbers", &Slider::wholeNumbers);
        b.Custom("direction", [](Slider* s, const Json& j, LoadContext&) {
            const std::string v = j.is_string() ? j.get<std::string>() : "";
            if (v == "leftToRight") s->direction = Direction::LeftToRight;
            else if (v == "rightToLeft") s->direction = Direction::RightToLeft;
            else if (v == "bottomToTop") s->direction = Direction::BottomToTop;
            else if (v == "topToBottom") s->direction = Direction::TopToBottom;
            else return false;
            return true;
        });
        b.Field("fillRect", &Slider::fillRect);
        b.Field("handleRect", &Slider::handleRect);
        b.Field("onValueChanged", &Slider::onValueChanged);
    }

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<HandlerRef> onValueChanged;

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    Event<float>& valueChanged() { return mChanged; }
    // Places the fill and the handle for the value.
    void UpdateVisuals();

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnResolve() override;
    void Refresh() override;

private:
    float Clamp(float v) const;
    void SetFromPointer(const Vec2& screen);
    void Set(float v, bool notify);
    float mValue = 0.0f;
    Event<float> mChanged;
};

// Pointer events of an object for content handlers, while the component is enabled: switching it
// off turns them off. It claims only the kinds it has handlers (or code listeners) for.
class EventTrigger : public Component, public UiEventHandler {
    TV_COMPONENT(EventTrigger)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("onDown", &EventTrigger::onDown);
        b.Field("onUp", &EventTrigger::onUp);
        b.Field("onClick", &EventTrigger::onClick);
        b.Field("onBeginDrag", &EventTrigger::onBeginDrag);
        b.Field("onDrag", &EventTrigger::onDrag);
        b.Field("onEndDrag", &EventTrigger::onEndDrag);
    }
    std::vector<HandlerRef> onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;
    Event<const PointerEventData&> down, up, click, beginDrag, drag, endDrag;

    bool HandlesPress() const override;
    bool HandlesDrag() const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
};

} // namespace tv
