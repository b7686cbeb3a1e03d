#include "game/platform/PanelOptions.h"

#include "engine/core/Log.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

void PanelOptions::Awake() {
    PanelMain::Awake();
    // Awake again, so that the child pages hide themselves now.
    gameObject()->SetActive(true);
    mPanelMain = FindChildPage("PanelOptionsMain");
    mPanelGameSettings = FindChildPage("PanelGameSettings");
    mPanelCredits = FindChildPage("PanelCredits");
    mPanelMoreGames = FindChildPage("PanelMoreGames");
}

void PanelOptions::Start() {
    PanelMain::Start();
    gameObject()->SetActive(false);
}

void PanelOptions::Show() {
    ShowContainer({&mPanelMain, &mPanelGameSettings, &mPanelCredits, &mPanelMoreGames}, mPanelMain.get());
    PanelMain::Show();
}

void PanelOptions::Hide() {
    PanelMain::Hide();
    PanelTop::Unlock();
}

void PanelOptions::HideSilent() {
    PanelMain::HideSilent();
    if (PanelMain* child = mPanelChildSelected.get()) child->HideSilent();
}
