#include "game/career/PanelStatisticsInfo.h"

#include "game/career/PanelStatistics.h"
#include "game/ui/Interface.h"

void PanelStatisticsInfo::Awake() {
    PanelMain::Awake();
}

void PanelStatisticsInfo::Back() {
    if (PanelStatistics* c = Interface::mPanelStatistics.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
