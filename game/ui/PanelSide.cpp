/*
 * Shows and hides a side panel through the animator's "state" flag when a controller is there, and
 * by switching the object on or off otherwise.
 */
#include "game/ui/PanelSide.h"

void PanelSide::Awake() {
    mAnimator = GetComponent<tv::Animator>();
    gameObject()->SetActive(false);
}

void PanelSide::Start() {}

void PanelSide::Show() {
    gameObject()->SetActive(true);
    if (mAnimator && mAnimator->controller) mAnimator->SetBool("state", true);
}

void PanelSide::Hide() {
    if (!gameObject()->activeSelf()) return;
    // Hiding through the controller leaves the object active here.
    if (mAnimator && mAnimator->controller) mAnimator->SetBool("state", false);
    else HideSilent();
}

void PanelSide::HideSilent() { gameObject()->SetActive(false); }
