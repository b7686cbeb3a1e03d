#include "game/career/PanelTasks.h"

#include "game/minigames/Tutorial.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

void PanelTasks::Awake() {
    PanelMain::Awake();
}

void PanelTasks::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    PanelTop::Unlock();
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

void PanelTasks::Hide() {
    PanelMain::Hide();
    PanelTop::Unlock();
}

void PanelTasks::Back() {
    Home();
}
