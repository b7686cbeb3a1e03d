/*
 * Shows and hides the tutorial box through the animator's "state" flag, or by switching the object
 * itself when there is no controller to play an animation. Awake finds the two texts by object
 * name; SetInfo skips one that was not found.
 */
#include "game/minigames/PanelTutorial.h"

#include "game/texts/Localization.h"

void PanelTutorial::Awake() {
    Panel::Awake();
    for (tv::Text* t : gameObject()->GetComponentsInChildren<tv::Text>(true)) {
        if (t->gameObject()->name == "Info") mInfo = t;
        else if (t->gameObject()->name == "InfoNext") mInfoNext = t;
    }
}

void PanelTutorial::Show() { ShowSilent(); }

void PanelTutorial::ShowSilent() {
    gameObject()->SetActive(true);
    if (mAnimator && mAnimator->controller) mAnimator->SetBool("state", true);
}

void PanelTutorial::Hide() {
    if (!isActiveAndEnabled()) return;
    // With an animator the object stays active here so that the closing animation can play;
    // without one it goes inactive at once.
    if (mAnimator && mAnimator->controller) mAnimator->SetBool("state", false);
    else HideSilent();
}

// The end of the hide animation.
void PanelTutorial::HideSilent() { gameObject()->SetActive(false); }

void PanelTutorial::SetInfo(TranslateState stateInfo, TranslateState eventInfo) {
    if (tv::Text* t = mInfo.get()) t->SetText(Localization::Get(stateInfo));
    if (tv::Text* t = mInfoNext.get()) t->SetText(Localization::Get(eventInfo));
}

void PanelTutorial::SetPosition(const tv::Vec2& position) {
    if (tv::RectTransform* r = mRect.get()) r->anchoredPosition = position;
}
