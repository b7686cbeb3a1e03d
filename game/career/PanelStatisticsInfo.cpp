/*
 * Presents one achievement in detail: its icon, current count, total and percentage. Awake gathers
 * the widgets, and Set writes them all from the record, choosing the number format by type and
 * hiding the target widgets when there is no target. Back returns to the tile grid.
 */
#include "game/career/PanelStatisticsInfo.h"

#include <string>

#include "game/career/Achievement.h"
#include "game/career/CareerCards.h"
#include "game/career/PanelStatistics.h"
#include "game/career/StatisticsItem.h"
#include "game/core/Helper.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"

using namespace career_cards;

void PanelStatisticsInfo::Awake() {
    PanelMain::Awake();
    tv::SceneObject* root = gameObject();
    mName.Reset(ChildComponent<tv::Text>(root, "Name"));
    mInfo.Reset(ChildComponent<tv::Text>(root, "Info"));
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
    mCount.Reset(ChildComponent<tv::Text>(root, "Icon/Count"));
    mIconTotal.Reset(ChildComponent<tv::Image>(root, "IconTotal"));
    mTotalCount.Reset(ChildComponent<tv::Text>(root, "IconTotal/Count"));
    mPercent.Reset(ChildComponent<tv::Text>(root, "IconTotal/Percent"));
}

void PanelStatisticsInfo::Back() {
    if (PanelStatistics* c = Interface::mPanelStatistics.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}

void PanelStatisticsInfo::Set(const std::shared_ptr<Achievement>& statistic) {
    // Without a record or its data, the page keeps what it last showed.
    if (!statistic || !statistic->mData) return;
    const Achievement& s = *statistic;
    const AchievementData& row = *s.mData;
    if (tv::Image* icon = mIcon.get()) {
        icon->sprite = StatisticsItem::GetIcon(s);
        icon->SetNativeSize();
    }
    // One format serves both count and total, so they read alike: for WorkshopRank a value of 45
    // becomes "45%", for Cash it goes through ToCash.
    const auto format = [&](auto value) {
        if (row.mType == AchievementState::Cash) return Helper::ToCash(value);
        if (row.mType == AchievementState::WorkshopRank) return std::to_string(value) + "%";
        return Helper::ToNumber(value);
    };
    SetText(mCount.get(), format(s.mCount));
    SetText(mTotalCount.get(), format(row.mTotal));
    // A negative total means there is no target, while zero still counts as one. The percent text
    // is a child of IconTotal, so it disappears along with it.
    const bool hasTarget = row.mTotal >= 0;
    SetShown(mName.get(), hasTarget);
    SetShown(mIconTotal.get(), hasTarget);
    SetShown(mTotalCount.get(), hasTarget);
    SetText(mName.get(), Localization::Get(row.mName));
    SetText(mInfo.get(), Localization::Get(row.mInfo));
    SetText(mPercent.get(), std::to_string(s.GetPercent()) + "%");
}
