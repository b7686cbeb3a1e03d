/*
 * Routes the Back command of the workshop's main page to Home().
 */
#include "game/career/PanelWorkshopMain.h"

void PanelWorkshopMain::Back() {
    Home();
}
