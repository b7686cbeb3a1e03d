/*
 * Declares a page that displays a single achievement through text and image references resolved in
 * Awake.
 */
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelMain.h"

#include <memory>

class Achievement;

// The detail page of one statistic.
class PanelStatisticsInfo : public PanelMain {
    TV_COMPONENT(PanelStatisticsInfo)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    tv::Ref<tv::Text> mName;
    tv::Ref<tv::Text> mInfo;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Text> mCount;
    tv::Ref<tv::Image> mIconTotal;
    tv::Ref<tv::Text> mTotalCount;
    tv::Ref<tv::Text> mPercent;

    void Awake() override;
    void Back() override;
    // Copies the values into the widgets and keeps no reference to the record, so it must be
    // called again to show later changes.
    void Set(const std::shared_ptr<Achievement>& statistic);
};
