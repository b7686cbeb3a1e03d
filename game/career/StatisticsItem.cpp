/*
 * Draws one achievement as a tile and opens its details on a tap. The Set overload with an
 * argument stores the achievement, calls the plain Set to draw it and then decides whether the
 * progress widgets show. The plain Set can be called again to refresh the counter, trophy and
 * percentage of the stored achievement.
 */
#include "game/career/StatisticsItem.h"

#include "game/career/Achievement.h"
#include "game/career/CareerCards.h"
#include "game/career/PanelStatistics.h"
#include "game/career/PanelStatisticsInfo.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/minigames/Tutorial.h"
#include "game/ui/Interface.h"

using namespace career_cards;

void StatisticsItem::Awake() {
    tv::SceneObject* root = gameObject();
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
    mMiniIcon.Reset(ChildComponent<tv::Image>(root, "MiniIcon"));
    mCount.Reset(ChildComponent<tv::Text>(root, "Count"));
    mPercent.Reset(ChildComponent<tv::Text>(root, "Percent"));
}

// Reaching the target exactly counts: 10 of 10 is reached, 9 of 10 is not.
bool StatisticsItem::IsReached(const Achievement& statistic) {
    return statistic.mData && statistic.mCount >= statistic.mData->mTotal;
}

bool StatisticsItem::IsHighscore(const Achievement& statistic) {
    const Achievement* high = Achievement::mHighscore.get();
    // Compared by name, so a different object with the same name also counts as the high score.
    return high && high->mData && statistic.mData && high->mData->mName == statistic.mData->mName;
}

std::shared_ptr<tv::Sprite> StatisticsItem::GetIcon(const Achievement& statistic) {
    if (!statistic.mData) return nullptr;
    const std::string name = "Statistics_" + ToString(statistic.mData->mType);
    // The unreached trophy is a separate picture whose name ends in "Disabled".
    return Content::GetIcon(IsReached(statistic) ? name : name + "Disabled");
}

void StatisticsItem::Set(const std::shared_ptr<Achievement>& statistic) {
    if (!mCount) Awake();
    mStatistics = statistic;
    Set();
    // The high score tile hides its percentage and small icon; for a null achievement both are
    // shown and the old texts stay.
    const bool highscore = statistic && IsHighscore(*statistic);
    SetShown(mPercent.get(), !highscore);
    SetShown(mMiniIcon.get(), !highscore);
}

void StatisticsItem::Set() {
    const Achievement* s = mStatistics.get();
    if (!s) return;
    if (tv::Image* icon = mIcon.get()) {
        icon->sprite = GetIcon(*s);
        icon->SetNativeSize();
    }
    SetText(mCount.get(), Helper::ToNumber(s->mCount));
    SetText(mPercent.get(), std::to_string(s->GetPercent()) + "%");
    if (Tutorial::mActive)
        if (tv::Button* b = gameObject()->GetComponent<tv::Button>()) b->interactable = false;
}

// The details page is shown and selected before it receives the achievement. If it is absent or of
// another type, the tap does nothing and makes no sound.
void StatisticsItem::onClick() {
    PanelStatistics* page = Interface::mPanelStatistics.get();
    auto* info = page ? dynamic_cast<PanelStatisticsInfo*>(page->mPanelStaticticsInfo.get()) : nullptr;
    if (!info) return;
    info->ShowSilent();
    PanelMain::SelectChildPanel(info);
    info->Set(mStatistics);
    Audio::PlayOneTime(SoundType::Tap);
}
