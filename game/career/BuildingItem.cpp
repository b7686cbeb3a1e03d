/*
 * Shows one building card and acts on a click on it. Set paints the card from the building's
 * ownership flag and the player's level. OnClick picks between the locked view, the upgrade page,
 * the change question and the purchase. A purchase and a change both end in onYes, which updates
 * ownership, selection, scene and card in that order.
 */
#include "game/career/BuildingItem.h"

#include <string>

#include "game/career/Building.h"
#include "game/career/Career.h"
#include "game/career/CareerCards.h"
#include "game/career/PanelBuy.h"
#include "game/career/PanelItemsUpgrade.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/workshop/Workshop.h"

using namespace career_cards;

void BuildingItem::Awake() {
    tv::SceneObject* root = gameObject();
    mButton.Reset(root->GetComponent<tv::Button>());
    mIconLevel.Reset(ChildComponent<tv::Image>(root, "Level"));
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
    mCash.Reset(ChildComponent<tv::Text>(root, "Cash/Count"));
    mCoins.Reset(ChildComponent<tv::Text>(root, "Coins/Count"));
    mLevel.Reset(ChildComponent<tv::Text>(root, "Level/Count"));
}

tv::Image* BuildingItem::ButtonImage() const {
    return mButton ? mButton->gameObject()->GetComponent<tv::Image>() : nullptr;
}

// The workshop's own building decides while there is one. Otherwise the stored selection does,
// shifted by one because it counts from 1: set 2 matches type 1, Building2.
bool BuildingItem::InUse(const Building& building) {
    if (!building.mData) return false;
    const Workshop* w = Player::mWorkshop.get();
    if (w && w->mBuilding && w->mBuilding->mData) return w->mBuilding->mData->mType == building.mData->mType;
    return static_cast<int>(building.mData->mType) == Career::mWorkshopSet - 1;
}

void BuildingItem::Set(const std::shared_ptr<Building>& building) {
    // Covers a Set that comes before Awake has run, when the child references are still empty.
    if (!mButton) Awake();
    mBuilding = building;
    // Without a building the card keeps its last look, and OnClick does nothing.
    if (!building || !building->mData) return;
    const BuildingData& data = *building->mData;
    SetText(mCash.get(), Helper::ToNumber(data.mCash));
    SetText(mCoins.get(), Helper::ToCoins(data.mCash));
    SetText(mLevel.get(), std::to_string(data.mLevel));
    const std::string icon = "W" + std::to_string(static_cast<int>(data.mType) + 1);
    tv::Image* back = ButtonImage();
    if (building->mBought) {
        if (tv::Image* i = mIcon.get()) i->sprite = Content::GetIcon(icon);
        if (back) back->sprite = Content::mButtonNormal;
        SetShown(mIconLevel.get(), false);
        ShowGroup(mCash.get(), false);
        ShowGroup(mCoins.get(), false);
    } else {
        if (tv::Image* i = mIcon.get()) i->sprite = Content::GetIcon(icon + "Disabled");
        if (back) back->sprite = Content::mButtonDisabled;
        // An unowned card shows either its prices or the level badge. Building2 needs level 9, so
        // a player at level 8 sees the badge and one at level 9 the prices.
        const bool reached = Player::mLevel >= data.mLevel;
        ShowGroup(mCash.get(), reached);
        ShowGroup(mCoins.get(), reached);
        SetShown(mIconLevel.get(), !reached);
    }
}

void BuildingItem::OnClick() {
    if (!mBuilding || !mBuilding->mData) return;
    const BuildingData& data = *mBuilding->mData;
    // The answer arrives later from another panel, so it holds a Ref and checks it; the card may
    // be gone by then.
    tv::Ref<BuildingItem> self(this);
    auto yes = [self] {
        if (BuildingItem* item = self.get()) item->onYes();
    };
    PanelBuy* buy = Interface::mPanelBuy.get();
    // The level is tested first: below it the buy panel gets no answer to call, so this click
    // cannot lead to onYes.
    if (Player::mLevel < data.mLevel) {
        if (buy) {
            buy->Set(data);
            buy->Show();
        }
    } else if (mBuilding->mBought && InUse(*mBuilding)) {
        if (PanelItemsUpgrade* items = Interface::mPanelItemsUpgrade.get()) {
            items->Set(mBuilding);
            PanelMain::SelectChildPanel(items);
        }
    } else if (mBuilding->mBought) {
        if (PanelQuestion* q = Interface::mPanelQuestion.get()) {
            q->Set(TranslateState::CareerBuildingChange, yes, [self] {
                if (BuildingItem* item = self.get()) item->onNo();
            });
            q->Show();
        }
    } else if (buy) {
        buy->Set(data, yes);
        buy->Show();
    }
}

void BuildingItem::onYes() {
    if (!mBuilding) return;
    if (!mBuilding->mBought) {
        // The flag has to be set before the capacity is counted, since the count reads it: owning
        // the second building lifts a capacity of 1 to 2.
        mBuilding->mBought = true;
        Player::SetWorkshopRank(Building::mRank);
        Career::UpdateCollectionCapacity();
    }
    if (tv::Image* back = ButtonImage()) back->sprite = Content::mButtonNormal;
    // Create builds whatever Career::mWorkshopSet names, so the selection has to change first; in
    // the other order the old building would be assembled again.
    Building::SetSelected(mBuilding);
    Building::Create();
    Set(mBuilding);
    Player::SetBuildingBought(mBuilding);
}
