#include "game/workshop/PanelService.h"

#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

void PanelService::Awake() {
    PanelMain::Awake();
}

void PanelService::Start() {
    PanelMain::Start();
}

void PanelService::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    PanelTop::Unlock();
}

void PanelService::Hide() {
    PanelMain::Hide();
    PanelTop::Unlock();
}

void PanelService::Back() {
    Home();
}

void PanelService::Set(const std::shared_ptr<OrderUnit>&, const UnitData*) {}
