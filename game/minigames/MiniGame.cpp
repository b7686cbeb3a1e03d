/*
 * Lends the main camera, the panels and the workshop objects to a repair game and takes them back
 * when it closes. A game calls SaveView before it moves the camera or changes the projection,
 * keeps the View itself and hands it to RestoreView at the end. OpenPanels and ClosePanels form
 * the same kind of pair for the interface. These functions keep no state of their own, and a
 * camera, panel, car or workshop that is absent is skipped.
 */
#include "game/minigames/MiniGame.h"

#include "engine/render/Camera.h"
#include "game/core/Content.h"
#include "game/core/Player.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Workshop.h"

namespace MiniGame {

View SaveView() {
    View v;
    tv::Camera* cam = tv::Camera::main();
    // Without a main camera the View stays invalid, and RestoreView later ignores it instead of
    // applying the default pose.
    if (!cam) return v;
    v.valid = true;
    v.position = cam->transform().position();
    v.rotation = cam->transform().rotation();
    v.orthographic = cam->orthographic;
    v.size = cam->orthographicSize;
    v.customProjection = cam->hasCustomProjection();
    v.projection = cam->projectionMatrix();
    return v;
}

void RestoreView(const View& v) {
    tv::Camera* cam = tv::Camera::main();
    if (!cam || !v.valid) return;
    cam->transform().SetPosition(v.position);
    cam->transform().SetRotation(v.rotation);
    cam->orthographic = v.orthographic;
    cam->orthographicSize = v.size;
    // A matrix is put back only if one was set when the view was saved; otherwise the reset also
    // drops a matrix that was set in the meantime.
    if (v.customProjection) cam->SetProjectionMatrix(v.projection);
    else cam->ResetProjectionMatrix();
}

void MoveCamera(const tv::SceneObject* pivot) {
    tv::Camera* cam = tv::Camera::main();
    if (!cam || !pivot) return;
    cam->transform().SetPosition(pivot->transform().position());
    cam->transform().SetRotation(pivot->transform().rotation());
}

void SetProjection(bool orthographic, float size) {
    tv::Camera* cam = tv::Camera::main();
    if (!cam) return;
    cam->ResetProjectionMatrix();
    cam->orthographic = orthographic;
    cam->orthographicSize = size;
}

void OpenPanels(const char* icon, std::function<void()> back) {
    if (auto* p = Interface::mPanelLeft.get()) p->HideSilent();
    if (auto* p = Interface::mPanelRight.get()) p->HideSilent();
    if (auto* left = Interface::mPanelLeftRepair.get()) {
        left->Set(Content::GetIcon(icon));
        left->UpdateProgress(0.0f);
        left->Show();
    }
    if (auto* top = Interface::mPanelTop.get()) top->SetButtons(false, 2);
    Interface::HideTextDown();
    // The callback is static, so each opening replaces the one left by the game before it.
    PanelRightSingle::onClick = std::move(back);
    if (auto* single = Interface::mPanelRightSingle.get()) {
        single->SetBack(true);
        single->Show();
    }
}

void ClosePanels(bool leftSilent) {
    if (auto* p = Interface::mPanelRightSingle.get()) {
        p->Hide();
    }
    if (auto* p = Interface::mPanelLeftRepair.get()) {
        if (leftSilent) p->HideSilent();
        else p->Hide();
    }
    if (auto* p = Interface::mPanelRight.get()) p->Show();
    if (auto* top = Interface::mPanelTop.get()) top->SetButtons(true, 2);
    Interface::ShowTextDown();
}

void ShowActivePanel() {
    if (Panel* back = Interface::mActivePanel.get()) {
        // The reference is cleared before Show, so a value that the panel stores there while
        // opening is not wiped; `back` keeps the pointer for the call.
        Interface::mActivePanel.Reset();
        back->Show();
    }
}

void SelectDetached() {
    if (auto* detached = Interface::mPanelDetached.get())
        detached->Select(detached->mSelected.get());
}

void ShowCar(bool shown) {
    if (SingleCar* car = Player::mCar.get()) car->gameObject()->SetActive(shown);
}

void SetWorkshop(bool shown, bool behaviour) {
    if (Workshop* w = Player::mWorkshop.get()) w->SetShown(shown, behaviour);
}

} // namespace MiniGame
