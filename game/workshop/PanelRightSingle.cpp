#include "game/workshop/PanelRightSingle.h"

void PanelRightSingle::Awake() {
    PanelSide::Awake();
}

std::function<void()> PanelRightSingle::onClick;

void PanelRightSingle::OnClick() {
    if (auto fn = onClick) fn();
}
