#pragma once
#include "game/ui/Panel.h"

#include <memory>

class Achievement;

// The reached-statistic pop-up.
class PanelEndStatistic : public Panel {
    TV_COMPONENT(PanelEndStatistic)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onClick", &PanelEndStatistic::onClick);
    }

    std::shared_ptr<Achievement> mStatistic;

    void Awake() override;
    void Show() override;
    // A tap on the pop-up closes it; works once per showing.
    void onClick();
    void Set(const std::shared_ptr<Achievement>& statistic) { mStatistic = statistic; }
};
