#include "game/jobs/PanelParking.h"

#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

void PanelParking::Awake() {
    PanelMain::Awake();
}

void PanelParking::Start() {
    PanelMain::Start();
}

void PanelParking::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    PanelTop::Unlock();
}

void PanelParking::Hide() {
    PanelMain::Hide();
    PanelTop::Unlock();
}

void PanelParking::Back() {
    Home();
}
