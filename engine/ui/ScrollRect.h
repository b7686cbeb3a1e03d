#pragma once
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace tv {

// A viewport that shows part of a larger content rectangle, dragged (and flung) by the pointer.
// Movement "elastic" lets the content be pulled past its ends and springs back, "clamped" stops
// at the ends, "unrestricted" never stops. The viewport (default: its own rectangle) clips.
// Normalised position: 0 shows the left/bottom end of the content, 1 the right/top end.
class ScrollRect : public Component, public UiEventHandler {
    TV_COMPONENT(ScrollRect)
public:
    enum class Movement { Unrestricted, Elastic, Clamped };
    template <class B>
    static void Reflect(B& b) {
        b.Field("content", &ScrollRect::content);
        b.Field("viewport", &ScrollRect::viewport);
        b.Field("horizontal", &ScrollRect::horizontal);
        b.Field("vertical", &ScrollRect::vertical);
        b.Custom("movement", [](ScrollRect* s, const Json& j, LoadContext&) {
            const std::string v = j.is_string() ? j.get<std::string>() : "";
            if (v == "unrestricted") s->movementType = Movement::Unrestricted;
            else if (v == "elastic") s->movementType = Movement::Elastic;
            else if (v == "clamped") s->movementType = Movement::Clamped;
            else return false;
            return true;
        });
        b.Field("elasticity", &ScrollRect::elasticity);
        b.Field("inertia", &ScrollRect::inertia);
        b.Field("decelerationRate", &ScrollRect::decelerationRate);
        b.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
        b.Field("onValueChanged", &ScrollRect::onValueChanged);
    }

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 30.0f;
    std::vector<HandlerRef> onValueChanged;

    Vec2 velocity{0.0f};

    Vec2 normalizedPosition();
    void SetNormalizedPosition(const Vec2& p);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v);
    void StopMovement() { velocity = Vec2(0.0f); }
    bool IsDragging() const { return mDragging; }
    Event<Vec2>& valueChanged() { return mChanged; }

    // The object whose rectangle clips (the viewport, or this one).
    SceneObject* ViewportObject() const;

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    // Springs back, glides and clamps (unscaled time), after the frame's updates.
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min{0.0f}, max{0.0f};
        Vec2 size() const { return max - min; }
    };
    void UpdateBounds();
    Vec2 CalculateOffset(const Vec2& delta) const;
    void SetContentPosition(Vec2 p);
    void SetNormalized(float value, int axis);
    float GetNormalized(int axis);
    bool LocalPointer(const Vec2& screen, Vec2& out) const;
    static float RubberDelta(float overStretching, float viewSize);

    Bounds mView, mContent;
    bool mDragging = false;
    Vec2 mPointerStart{0.0f};
    Vec2 mContentStart{0.0f};
    Vec2 mPrevPosition{0.0f};
    bool mHasPrev = false;
    Event<Vec2> mChanged;
};

} // namespace tv
