#pragma once
#include "engine/core/Types.h"
#include "engine/ui/RectTransform.h"

namespace tv {

// A screen-space overlay. The outermost canvas of a tree fills the screen; its units are
// reference pixels scaled to the screen: with "match" 0 by width, 1 by height, in between a
// logarithmic blend. "expand" mode scales by width or by height, whichever keeps the whole
// reference rectangle on the screen (the canvas grows along the other axis), so a layout made
// for the reference fits every aspect. "constant" mode uses `scaleFactor` as it is. Higher sort orders draw on top
// (and take the pointer first); equal ones go by scene order. A canvas inside another canvas is a
// plain element of it.
class Canvas : public Component {
    TV_COMPONENT(Canvas)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("referenceResolution", &Canvas::referenceResolution);
        b.Field("match", &Canvas::match);
        b.Custom("scaleMode", [](Canvas* c, const Json& j, LoadContext&) {
            if (!j.is_string()) return false;
            const std::string s = j.get<std::string>();
            if (s == "scaleWithScreen") c->constantScale = false, c->expand = false;
            else if (s == "expand") c->constantScale = false, c->expand = true;
            else if (s == "constant") c->constantScale = true, c->expand = false;
            else return false;
            return true;
        });
        b.Field("scaleFactor", &Canvas::scaleFactor);
        b.Field("sortOrder", &Canvas::sortOrder);
    }

    Vec2 referenceResolution{1920.0f, 1080.0f};
    float match = 0.5f;
    bool constantScale = false;
    bool expand = false;
    float scaleFactor = 1.0f;
    int sortOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    UiNode RootNode() const;

    void OnEnable() override;
    void OnDisable() override;
};

// Fades and gates everything below it: alpha multiplies, a false `interactable` turns the
// selectables below non-interactable, a false `blocksRaycasts` lets the pointer pass through.
// With ignoreParentGroups the groups above stop counting from here.
class CanvasGroup : public Component {
    TV_COMPONENT(CanvasGroup)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("alpha", &CanvasGroup::alpha);
        b.Field("interactable", &CanvasGroup::interactable);
        b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        b.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the groups on and above an object allow interaction.
    static bool AllowsInteraction(const SceneObject* obj);
};

// Clips everything below it to its rectangle (scroll view viewports clip without one).
class RectMask : public Component {
    TV_COMPONENT(RectMask)
public:
    template <class B>
    static void Reflect(B&) {}
};

} // namespace tv
