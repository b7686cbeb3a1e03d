#include "game/career/PanelStatistics.h"

#include "engine/core/Log.h"
#include "game/minigames/Tutorial.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

void PanelStatistics::Awake() {
    PanelMain::Awake();
    // Awake again, so that the child pages hide themselves now.
    gameObject()->SetActive(true);
    mPanelMain = FindChildPage("PanelStatisticsMain");
    mPanelStaticticsInfo = FindChildPage("PanelStatisticsInfo");
}

void PanelStatistics::Start() {
    PanelMain::Start();
    gameObject()->SetActive(false);
}

void PanelStatistics::Show() {
    ShowContainer({&mPanelMain, &mPanelStaticticsInfo}, mPanelMain.get());
    PanelMain::Show();
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

void PanelStatistics::Hide() {
    PanelMain::Hide();
    PanelTop::Unlock();
}

void PanelStatistics::Back() {
    Home();
}
