#pragma once
// The user-interface toolkit: canvases, rectangles, images, texts, controls, scroll views,
// layouts, and the routing of pointers to them.
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>
#include <vector>

namespace tv {

class UiSystem {
public:
    static constexpr int kMousePointer = -1; // touches use their finger ids

    // ---- frame (runner)
    static void SetScreenSize(int width, int height);
    static Vec2 ScreenSize();
    // After the input frame: feeds tv::Input's touches (or, without touches, the left mouse button
    // and the wheel) to the pointer routing, then lays out every canvas and refreshes the controls.
    static void Update();
    // Lays out and draws every canvas with Draw2D (Begin..End), lowest sort order first.
    static void Draw(int width, int height);
    // Whether Update reads tv::Input (tests drive the pointers themselves).
    static bool readInput;
    // Forgets every pointer (tests, scene changes need not call it).
    static void Reset();

    // ---- pointers (screen pixels, bottom-left origin, like tv::Input)
    static void PointerDown(int pointerId, const Vec2& position);
    static void PointerMove(int pointerId, const Vec2& position);
    static void PointerUp(int pointerId, const Vec2& position);
    static void PointerCancel(int pointerId);
    static void Scroll(const Vec2& position, const Vec2& delta);
    // Pixels a pressed pointer moves before a drag starts (and a click is off).
    static float dragThreshold;

    // Whether the pointer is over a raycast target of the interface. Unknown pointers: false.
    static bool IsPointerOverUI(int pointerId = kMousePointer);
    static bool IsPointerOverGameObject(int pointerId = kMousePointer) { return IsPointerOverUI(pointerId); }
    // The topmost raycast target under a screen point (nullptr: none).
    static SceneObject* Raycast(const Vec2& screen);
    // The element the pointer pressed, while it is held (nullptr: none).
    static SceneObject* PressedObject(int pointerId);

    // ---- queries (script driver, dump)
    // The string of a Text on the object (as set, markup included); nullopt without one.
    static std::optional<std::string> TextOf(SceneObject* obj);
    // The screen point (pixels, bottom-left origin) at the centre of an element of a canvas.
    static std::optional<Vec2> ScreenCenterOf(SceneObject* obj);
    // The screen rectangle (pixels, bottom-left origin; the bounds of its corners when turned)
    // of an element of a canvas as last laid out; nullopt outside every canvas.
    static std::optional<UiRect> ScreenRectOf(SceneObject* obj);
    // Lays out every active canvas now.
    static void RebuildLayouts();

    // ---- tests: every quad drawn goes to the sink too (nullptr: off).
    static void CaptureDraw(std::vector<UiDrawnQuad>* sink);
};

// Registers the components, the object key "rect" and the animatable properties of the
// interface ("anchoredPosition", "sizeDelta", "color", "alpha", "fillAmount", and the same with
// their component type: "RectTransform.anchoredPosition", "Image.color", "Text.color",
// "CanvasGroup.alpha", "Image.fillAmount"). Safe to call more than once.
void RegisterUiTypes();

} // namespace tv
