#include "game/workshop/PanelLeftRepair.h"

void PanelLeftRepair::Awake() {
    PanelSide::Awake();
}

void PanelLeftRepair::Start() {
    PanelSide::Start();
}

std::shared_ptr<tv::Sprite> PanelLeftRepair::mIcon;
std::string PanelLeftRepair::mKind;
int PanelLeftRepair::mProgress = 0;

void PanelLeftRepair::Set(const std::shared_ptr<tv::Sprite>& icon, const std::string& kind) {
    mIcon = icon;
    mKind = kind;
}

void PanelLeftRepair::UpdateProgress(int percent) { mProgress = percent; }
