#pragma once
#include "game/ui/PanelMain.h"

// The statistics: a top menu page and container.
class PanelStatistics : public PanelMain {
    TV_COMPONENT(PanelStatistics)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    tv::Ref<PanelMain> mPanelMain; // "PanelStatisticsMain"
    tv::Ref<PanelMain> mPanelStaticticsInfo; // "PanelStatisticsInfo"

    void Awake() override;
    void Start() override;
    void Show() override;
    void Hide() override;
    void Back() override;
};
