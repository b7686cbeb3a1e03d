/*
 * Derives a canvas's scale and root rectangle from the screen size, and lets groups on an object
 * or its ancestors switch interaction off. RootNode centers the rectangle on the origin and undoes
 * ScaleFactor in its size, so its transform covers the whole screen.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/Ui.h"
#include "engine/ui/UiInternal.h"

#include <algorithm>
#include <cmath>

namespace tv {

float Canvas::ScaleFactor() const {
    if (constantScale) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    const Vec2 screen = UiSystem::ScreenSize();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blending logarithms treats doubling and halving alike. For a 1920x1080 reference on a
    // 3840x1080 screen, lw is 1 and lh is 0, so match 0.5 gives 2^0.5, about 1.41.
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    const float m = math::Clamp01(match);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

UiNode Canvas::RootNode() const {
    const Vec2 screen = UiSystem::ScreenSize();
    const float s = ScaleFactor();
    UiNode n;
    const Vec2 size = screen / s;
    n.rect.min = -size * 0.5f;
    n.rect.max = size * 0.5f;
    n.toScreen.axisX = {s, 0.0f};
    n.toScreen.axisY = {0.0f, s};
    n.toScreen.origin = screen * 0.5f;
    return n;
}

void Canvas::OnEnable() { ui::TrackCanvas(this); }
void Canvas::OnDisable() { ui::UntrackCanvas(this); }

bool CanvasGroup::AllowsInteraction(const SceneObject* obj) {
    for (const SceneObject* o = obj; o; o = o->parent()) {
        // The nearest enabled group that decides wins; an interactable one without
        // ignoreParentGroups leaves the question to its ancestors.
        int answer = -1; // -1: ask further up
        o->ForEachComponentOf<CanvasGroup>([&](CanvasGroup* g) {
            if (answer >= 0 || !g->enabled()) return;
            if (!g->interactable) answer = 0;
            else if (g->ignoreParentGroups) answer = 1;
        });
        if (answer >= 0) return answer == 1;
    }
    return true;
}

} // namespace tv
