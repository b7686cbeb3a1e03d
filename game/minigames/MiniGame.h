#pragma once
#include <functional>

#include "engine/core/Scene.h"
#include "engine/math/Math.h"

// What every repair game does to the workshop view and its panels when it opens and closes.
namespace MiniGame {

// The main camera as a game found it: pose and projection.
struct View {
    bool valid = false;
    tv::Vec3 position{0.0f};
    tv::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool orthographic = false;
    float size = 5.0f;
    bool customProjection = false;
    tv::Mat4 projection{1.0f};
};

// Takes the main camera's pose and projection.
View SaveView();
// Puts back what SaveView took: the pose and the projection (a shifted service projection too).
void RestoreView(const View& view);
// Moves the main camera onto a pivot (position and rotation).
void MoveCamera(const tv::SceneObject* pivot);
// Drops a shifted projection and sets the game's own view.
void SetProjection(bool orthographic, float size);

// Opening: side panels hidden at once, the left repair panel with the icon at 0 %, the top bar
// locked at force 2, the bottom hint hidden, the single-button panel bound to `back` and shown.
void OpenPanels(const char* icon, std::function<void()> back);
// Closing: the single-button and left repair panels hidden (the latter at once when
// `leftSilent`), the right service panel shown, the top bar unlocked at force 2, the hint shown.
void ClosePanels(bool leftSilent);
// The detached-parts list, when a repair put it aside, shown again and forgotten.
void ShowActivePanel();
// The detached-parts list re-selects its selected row (its buttons follow the part's state).
void SelectDetached();
// The bike on the lift shown or hidden.
void ShowCar(bool shown);
// The workshop scene object shown or hidden, and its own per-frame step on or off.
void SetWorkshop(bool shown, bool behaviour);

} // namespace MiniGame
