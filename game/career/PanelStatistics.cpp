/*
 * Shows a tile for each distinct statistic name and switches between the tile grid and a detail
 * page. Awake finds the two child pages and the grid's content, which AddItem needs before it can
 * make a tile. Start and Show both offer the whole of Achievement::mList to AddItem, which passes
 * over names already listed. Show then refreshes every tile, so values changed while the page was
 * hidden are picked up.
 */
#include "game/career/PanelStatistics.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "game/career/Achievement.h"
#include "game/career/StatisticsItem.h"
#include "game/minigames/Tutorial.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

#include <algorithm>

void PanelStatistics::Awake() {
    PanelMain::Awake();
    // Awake again, so that the child pages hide themselves now.
    gameObject()->SetActive(true);
    mPanelMain = FindChildPage("PanelStatisticsMain");
    mPanelStaticticsInfo = FindChildPage("PanelStatisticsInfo");
    if (tv::SceneObject* content = gameObject()->Find("PanelStatisticsMain/Viewport/Content"))
        mItemsContent.Reset(content->GetComponent<tv::RectTransform>());
    else
        tv::Log::Warning("Not found scene object: PanelStatisticsMain/Viewport/Content");
}

void PanelStatistics::Start() {
    PanelMain::Start();
    for (const auto& statistic : Achievement::mList) AddItem(statistic);
    // Deactivated only here, at the end of the first start, because Awake had to leave the page
    // active.
    gameObject()->SetActive(false);
}

void PanelStatistics::AddItem(const std::shared_ptr<Achievement>& statistic) {
    if (!statistic || !statistic->mData || !mItemsContent) return;
    const TranslateState name = statistic->mData->mName;
    // Compares names, not records, so when several achievements share a name the first in the list
    // gets the tile. This also makes repeated calls from Show harmless.
    if (std::any_of(mItems.begin(), mItems.end(), [&](const tv::Ref<StatisticsItem>& i) {
            return i && i->mStatistics && i->mStatistics->mData && i->mStatistics->mData->mName == name;
        }))
        return;
    auto prefab = tv::Resources::Load<tv::Template>("Prefabs/UI/StatisticsItem");
    tv::SceneObject* obj = prefab ? tv::SceneLoader::Instantiate(prefab, mItemsContent->gameObject()) : nullptr;
    StatisticsItem* item = obj ? obj->GetComponent<StatisticsItem>() : nullptr;
    if (!item) {
        tv::Log::Warning("Not found template: Prefabs/UI/StatisticsItem");
        return;
    }
    // The instance is attached without keeping its world placement, then scale and position are
    // reset, so it starts from neutral values within the grid.
    obj->SetParent(mItemsContent->gameObject(), false);
    obj->transform().localScale = tv::Vec3(1.0f);
    obj->transform().localPosition = tv::Vec3(0.0f);
    item->Set(statistic);
    mItems.emplace_back(item);
}

void PanelStatistics::Show() {
    // The records are read after the page's first start; tiles already made are kept.
    for (const auto& statistic : Achievement::mList) AddItem(statistic);
    ShowContainer({&mPanelMain, &mPanelStaticticsInfo}, mPanelMain.get());
    PanelMain::Show();
    for (auto& item : mItems)
        if (StatisticsItem* i = item.get()) i->Set();
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

void PanelStatistics::Hide() {
    PanelMain::Hide();
    PanelTop::Unlock();
}

void PanelStatistics::Back() {
    Home();
}

// Only opens the detail page; its contents come from PanelStatisticsInfo::Set, which is not called
// here.
void PanelStatistics::onClick() {
    if (PanelMain* info = mPanelStaticticsInfo.get()) {
        info->ShowSilent();
        SelectChildPanel(info);
    }
}
