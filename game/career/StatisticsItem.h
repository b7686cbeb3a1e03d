#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class Achievement;
namespace tv {
class Sprite;
}

// One tile of the statistics grid: the trophy, the counter and the progress.
class StatisticsItem : public tv::Component {
    TV_COMPONENT(StatisticsItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("onClick", &StatisticsItem::onClick);
    }

    std::shared_ptr<Achievement> mStatistics;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Image> mMiniIcon;
    tv::Ref<tv::Text> mCount;
    tv::Ref<tv::Text> mPercent;

    void Awake() override;
    void Set(const std::shared_ptr<Achievement>& statistic);
    void Set();
    void onClick();

    // The trophy: grey until the counter reaches the target.
    static std::shared_ptr<tv::Sprite> GetIcon(const Achievement& statistic);
    static bool IsReached(const Achievement& statistic);
    static bool IsHighscore(const Achievement& statistic);
};
