#pragma once
#include "game/ui/PanelMain.h"

// The statistics tile grid (the main child page).
class PanelStatisticsMain : public PanelMain {
    TV_COMPONENT(PanelStatisticsMain)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Back() override;
};
