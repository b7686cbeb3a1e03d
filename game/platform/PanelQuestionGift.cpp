#include "game/platform/PanelQuestionGift.h"

void PanelQuestionGift::Awake() {
    Panel::Awake();
}

void PanelQuestionGift::Start() {
    Panel::Start();
}

void PanelQuestionGift::Show() {
    Panel::Show();
}
