#pragma once
#include "game/ui/PanelMain.h"

// The detail page of one statistic.
class PanelStatisticsInfo : public PanelMain {
    TV_COMPONENT(PanelStatisticsInfo)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Back() override;
};
