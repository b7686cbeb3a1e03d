/*
 * Holds the workshop's six child pages and opens on the main one. Awake finds the pages, Start
 * deactivates the whole menu until it is wanted, and Show passes the pages to ShowContainer before
 * showing the menu itself.
 */
#include "game/career/PanelWorkshop.h"

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

void PanelWorkshop::Awake() {
    PanelMain::Awake();
    // Awake again, so that the child pages hide themselves now.
    gameObject()->SetActive(true);
    mPanelMain = FindChildPage("PanelWorkshopMain");
    mPanelWorkshop = FindChildPage("PanelWorkshopUpgrade");
    mPanelTools = FindChildPage("PanelTools");
    mPanelLicense = FindChildPage("PanelLicense");
    mPanelShop = FindChildPage("PanelShop");
    mPanelParts = FindChildPage("PanelParts");
}

void PanelWorkshop::Start() {
    PanelMain::Start();
    gameObject()->SetActive(false);
}

void PanelWorkshop::Show() {
    ShowContainer({&mPanelMain, &mPanelWorkshop, &mPanelTools, &mPanelLicense, &mPanelShop, &mPanelParts}, mPanelMain.get());
    PanelMain::Show();
}

void PanelWorkshop::Hide() {
    PanelMain::Hide();
    PanelTop::Unlock();
}

// The selected child is hidden along with the menu, so that it does not stay shown by itself.
void PanelWorkshop::HideSilent() {
    PanelMain::HideSilent();
    if (PanelMain* child = mPanelChildSelected.get()) child->HideSilent();
}

void PanelWorkshop::OnClick() { Audio::PlayOneTime(SoundType::Tap); }
