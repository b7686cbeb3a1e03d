/*
 * Runs the bar under the menu pages, which is listed as a page itself, and passes its Back button
 * on to the page that is open.
 */
#include "game/ui/PanelBottom.h"

#include "game/core/Audio.h"
#include "game/minigames/Tutorial.h"

namespace {

tv::Button* ButtonOf(tv::SceneObject* root, const char* path) {
    tv::SceneObject* o = root->Find(path);
    return o ? o->GetComponent<tv::Button>() : nullptr;
}

} // namespace

void PanelBottom::Awake() {
    PanelMain::Awake();
    mBack = ButtonOf(gameObject(), "ButtonBack");
    mHome = ButtonOf(gameObject(), "ButtonHome");
}

// PanelMain::Show is not called here because it shows this bar in turn, and the two would call
// each other without end.
void PanelBottom::Show() {
    ShowSilent();
    if (mAnimator && mAnimator->isInitialized()) mAnimator->SetBool("state", true);
}

void PanelBottom::Hide() { PanelMain::Hide(); }

// Closing the bar also closes the open child page and leaves Home switched off.
void PanelBottom::HideSilent() {
    PanelMain::HideSilent();
    SetHomeActive(false);
    SelectChildPanel(nullptr);
}

void PanelBottom::Home() {
    PanelMain::Home();
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelBottom::BottomBack() {
    Audio::PlayOneTime(SoundType::Tap);
    if (PanelMain* child = mPanelChildSelected.get()) child->Back();
    else if (PanelMain* selected = mPanelSelected.get()) selected->Back();
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

void PanelBottom::SetHomeActive(bool state) {
    if (tv::Button* home = mHome.get()) home->gameObject()->SetActive(state);
}
