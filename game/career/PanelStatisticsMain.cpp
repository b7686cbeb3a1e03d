/*
 * Makes Back on the tile grid leave for home.
 */
#include "game/career/PanelStatisticsMain.h"

void PanelStatisticsMain::Back() {
    Home();
}
