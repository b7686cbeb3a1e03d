#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

#include <memory>

class Achievement;

// The trophy pop-up: a statistic has reached its target.
class PanelEndStatistic : public Panel {
    TV_COMPONENT(PanelEndStatistic)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onClick", &PanelEndStatistic::onClick);
    }

    std::shared_ptr<Achievement> mStatistic;
    tv::Ref<tv::Text> mTitle;
    tv::Ref<tv::Text> mInfo;
    tv::Ref<tv::Image> mIcon;

    void Awake() override;
    void Show() override;
    // A tap on the pop-up closes it; works once per showing.
    void onClick();
    void Set(const std::shared_ptr<Achievement>& statistic);
};
