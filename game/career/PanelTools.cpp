/*
 * Pairs the tool cards placed in the scene with Career::mTools by position and greys those in use.
 * ShowSilent collects and fills the cards, then calls SetSelected, which depends on each card
 * having its tool and button.
 */
#include "game/career/PanelTools.h"

#include "game/career/Career.h"
#include "game/career/PanelWorkshop.h"
#include "game/minigames/Tool.h"
#include "game/minigames/ToolItem.h"
#include "game/ui/Interface.h"

void PanelTools::ShowSilent() {
    PanelMain::ShowSilent();
    mItems.clear();
    for (const auto& child : gameObject()->children())
        if (ToolItem* item = child->GetComponent<ToolItem>()) mItems.emplace_back(item);
    for (size_t i = 0; i < mItems.size() && i < Career::mTools.size(); ++i)
        if (ToolItem* item = mItems[i].get()) {
            // A card that has not woken yet has no button, so it is woken by hand before Set and
            // SetSelected need it.
            if (!item->mButton) item->Awake();
            item->Set(Career::mTools[i]);
        }
    if (PanelTools* page = Interface::mPanelTools.get()) page->SetSelected();
    else SetSelected();
}

void PanelTools::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}

void PanelTools::SetSelected() {
    for (const auto& ref : mItems) {
        ToolItem* item = ref.get();
        if (!item || !item->mTool || !item->mTool->mData || !item->mButton) continue;
        tv::Image* image = item->mButton->gameObject()->GetComponent<tv::Image>();
        if (!image) continue;
        const ToolData& data = *item->mTool->mData;
        int inUse = 0;
        if (data.mType == ToolType::Toolbox) inUse = Career::mToolboxSet;
        else if (data.mType == ToolType::Vulcanization) inUse = Career::mVulcanizationSet;
        // The career fields hold the index plus one: mToolboxSet at 2 greys the toolbox with
        // mIndex 1, and 0 matches no index from zero up. Other tool types compare against 0 and so
        // stay white.
        image->color = inUse == data.mIndex + 1 ? tv::Color(0.5f, 0.5f, 0.5f, 1.0f) : tv::Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
