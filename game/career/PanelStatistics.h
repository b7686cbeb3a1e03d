#pragma once
#include "game/ui/PanelMain.h"

#include <memory>
#include <vector>

class Achievement;
class StatisticsItem;

// The statistics: a top menu page holding the tile grid and the detail page.
class PanelStatistics : public PanelMain {
    TV_COMPONENT(PanelStatistics)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
        b.Handler("onClick", &PanelStatistics::onClick);
    }

    std::vector<tv::Ref<StatisticsItem>> mItems;
    tv::Ref<PanelMain> mPanelMain; // "PanelStatisticsMain"
    tv::Ref<PanelMain> mPanelStaticticsInfo; // "PanelStatisticsInfo"
    tv::Ref<tv::RectTransform> mItemsContent; // "PanelStatisticsMain/Viewport/Content"

    void Awake() override;
    void Start() override;
    void Show() override;
    void Hide() override;
    void Back() override;
    // One tile per trophy name.
    void AddItem(const std::shared_ptr<Achievement>& statistic);
    void onClick();
};
