#include "game/career/PanelEndStatistic.h"

void PanelEndStatistic::Awake() {
    Panel::Awake();
}

void PanelEndStatistic::Show() {
    Panel::Show();
}
