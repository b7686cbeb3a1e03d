/*
 * Fills one tool card and handles its tap. Awake finds the child widgets, Set stores the tool and
 * paints the card as owned, for sale or locked by level, and OnClick opens a dialog whose answer
 * comes back through onYes or onNo. An owned set that is not in use leads to a question about
 * changing over, an unowned one to the buying panel.
 */
#include "game/minigames/ToolItem.h"

#include <string>

#include "game/career/CareerCards.h"
#include "game/career/Career.h"
#include "game/career/PanelBuy.h"
#include "game/career/PanelTools.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/minigames/Tool.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"

namespace {

using career_cards::ChildComponent;
using career_cards::ShowGroup;

const char* KindName(ToolType type) {
    switch (type) {
        case ToolType::Toolbox: return "Toolbox";
        case ToolType::Vulcanization: return "Vulcanization";
        case ToolType::None: return "None";
        case ToolType::Count: return "Count";
    }
    return "None";
}

// Gives the set number in use, counted from 1 so that it compares with mIndex + 1. Other kinds
// give 0, which no index matches.
int InUse(ToolType type) {
    if (type == ToolType::Toolbox) return Career::mToolboxSet;
    if (type == ToolType::Vulcanization) return Career::mVulcanizationSet;
    return 0;
}

} // namespace

void ToolItem::Awake() {
    tv::SceneObject* root = gameObject();
    mButton.Reset(root->GetComponent<tv::Button>());
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
    mIconLevel.Reset(ChildComponent<tv::Image>(root, "Level"));
    mCash.Reset(ChildComponent<tv::Text>(root, "Cash/Count"));
    mCoins.Reset(ChildComponent<tv::Text>(root, "Coins/Count"));
    mLevel.Reset(ChildComponent<tv::Text>(root, "Level/Count"));
}

void ToolItem::Set(const std::shared_ptr<Tool>& tool) {
    mTool = tool;
    // The tool is stored even when it is null or has no data; the widgets then keep their old look
    // and OnClick returns early.
    if (!tool || !tool->mData) return;
    const ToolData& data = *tool->mData;
    if (tv::Text* t = mCash.get()) t->SetText(Helper::ToNumber(data.mCash));
    if (tv::Text* t = mCoins.get()) t->SetText(Helper::ToCoins(data.mCash));
    if (tv::Text* t = mLevel.get()) t->SetText(std::to_string(data.mLevel));
    // The kind's name and the set number form the icon name: a Toolbox of index 1 gives
    // "Toolbox_2", or "Toolbox_2Disabled" while it is not owned.
    const std::string icon = std::string(KindName(data.mType)) + "_" + std::to_string(data.mIndex + 1);
    tv::Image* back = mButton ? mButton->gameObject()->GetComponent<tv::Image>() : nullptr;
    if (tool->mBought) {
        if (tv::Image* i = mIcon.get()) i->sprite = Content::GetIcon(icon);
        if (back) back->sprite = Content::mButtonNormal;
        if (tv::Image* i = mIconLevel.get()) i->gameObject()->SetActive(false);
        ShowGroup(mCash.get(), false);
        ShowGroup(mCoins.get(), false);
    } else {
        if (tv::Image* i = mIcon.get()) i->sprite = Content::GetIcon(icon + "Disabled");
        if (back) back->sprite = Content::mButtonDisabled;
        // The prices and the level badge exclude each other: for a level 8 set, a player at level
        // 7 sees the badge and one at level 8 the prices.
        const bool reached = Player::mLevel >= data.mLevel;
        ShowGroup(mCash.get(), reached);
        ShowGroup(mCoins.get(), reached);
        if (tv::Image* i = mIconLevel.get()) i->gameObject()->SetActive(!reached);
    }
}

void ToolItem::OnClick() {
    if (!mTool || !mTool->mData) return;
    const ToolData& data = *mTool->mData;
    const int set = data.mIndex + 1;
    // The dialogs answer after this call has returned, so the callbacks hold a Ref and look the
    // card up again instead of keeping `this`.
    tv::Ref<ToolItem> self(this);
    auto yes = [self] {
        if (ToolItem* item = self.get()) item->onYes();
    };
    PanelBuy* buy = Interface::mPanelBuy.get();
    if (mTool->mBought) {
        const bool known = data.mType == ToolType::Toolbox || data.mType == ToolType::Vulcanization;
        if (known && set != InUse(data.mType)) {
            if (PanelQuestion* q = Interface::mPanelQuestion.get()) {
                q->Set(data.mType == ToolType::Toolbox ? TranslateState::CareerToolboxChange
                                                       : TranslateState::CareerVulcanizationChange,
                       yes, [self] {
                           if (ToolItem* item = self.get()) item->onNo();
                       });
                q->Show();
            }
        } else if (known && buy) {
            // The set is already in use, so no callback is passed and this path does not reach
            // onYes.
            buy->Set(data);
            buy->Show();
        }
    } else if (buy) {
        // Below the required level the panel gets the data without a callback, so it has no way to
        // call onYes.
        if (Player::mLevel < data.mLevel) buy->Set(data);
        else buy->Set(data, yes);
        buy->Show();
    }
    Audio::PlayOneTime(SoundType::Tap);
}

void ToolItem::onYes() {
    if (!mTool || !mTool->mData) return;
    // Serves both a purchase and a change of set; in the second case the flag is already true. It
    // must be set before Set repaints the card, as Set picks the look by it.
    mTool->mBought = true;
    Tool::SetTool(mTool->mData->mType, mTool->mData->mIndex + 1);
    Set(mTool);
    Player::SetToolBought(mTool);
    if (PanelTools* page = Interface::mPanelTools.get()) page->SetSelected();
}

void ToolItem::onNo() {
    if (PanelQuestion* q = Interface::mPanelQuestion.get()) q->Hide();
}
