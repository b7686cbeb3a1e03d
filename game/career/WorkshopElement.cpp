/*
 * Shows one building element variant as a card and handles buying or choosing it. Set binds the
 * widgets and draws the card as bought, for sale or locked by player level. OnClick picks a dialog
 * from the same conditions and gives it callbacks that lead to onYes or onNo. onYes updates the
 * element, applies it to the building and calls Set again to redraw the card.
 */
#include "game/career/WorkshopElement.h"

#include <string>

#include "game/career/Building.h"
#include "game/career/Career.h"
#include "game/career/CareerCards.h"
#include "game/career/PanelBuy.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"

using namespace career_cards;

namespace {

const char* GroupName(BuildingElementType type) {
    switch (type) {
        case BuildingElementType::Door: return "Door";
        case BuildingElementType::Floor: return "Floor";
        case BuildingElementType::Wall: return "Wall";
        case BuildingElementType::Ceiling: return "Ceiling";
        case BuildingElementType::Cabinets: return "Cabinets";
        case BuildingElementType::Ventilation: return "Ventilation";
        case BuildingElementType::Details: return "Details";
        case BuildingElementType::None: return "None";
        case BuildingElementType::Count: return "Count";
    }
    return "None";
}

} // namespace

tv::Image* WorkshopElement::ButtonImage() const {
    return mButton ? mButton->gameObject()->GetComponent<tv::Image>() : nullptr;
}

void WorkshopElement::Set(const std::shared_ptr<BuildingElement>& element) {
    mBuildingElement = element;
    tv::SceneObject* root = gameObject();
    mButton.Reset(root->GetComponent<tv::Button>());
    mIconLevel.Reset(ChildComponent<tv::Image>(root, "Level"));
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
    mCash.Reset(ChildComponent<tv::Text>(root, "Cash/Count"));
    mCoins.Reset(ChildComponent<tv::Text>(root, "Coins/Count"));
    mLevel.Reset(ChildComponent<tv::Text>(root, "Level/Count"));
    // The widgets are bound by now, but without data the card keeps whatever texts and icon it
    // showed before.
    if (!element || !element->mData) return;
    const BuildingElementData& data = *element->mData;
    SetText(mCash.get(), Helper::ToNumber(data.mCash));
    SetText(mCoins.get(), Helper::ToCoins(data.mCash));
    SetText(mLevel.get(), std::to_string(data.mLevel));
    // A type of value 0, the group Door and mID 2 give "W1_Door2", or "W1_Door2Disabled" while not
    // bought. The result must match a sprite name in Content's icon list.
    std::string icon = "W" + std::to_string(static_cast<int>(data.mType) + 1) + "_" + GroupName(data.mTypeElement) +
                       std::to_string(data.mID);
    if (!element->mBought) icon += "Disabled";
    if (tv::Image* i = mIcon.get()) {
        i->sprite = Content::GetIcon(icon);
        i->SetNativeSize();
    }
    tv::Image* back = ButtonImage();
    if (element->mBought) {
        if (back) back->sprite = Content::mButtonNormal;
        SetShown(mIconLevel.get(), false);
        ShowGroup(mCash.get(), false);
        ShowGroup(mCoins.get(), false);
    } else {
        if (back) back->sprite = Content::mButtonDisabled;
        // With a required level of 5, a player at level 4 sees the level badge and no prices; at
        // level 5 the prices replace the badge.
        const bool reached = Player::mLevel >= data.mLevel;
        ShowGroup(mCash.get(), reached);
        ShowGroup(mCoins.get(), reached);
        SetShown(mIconLevel.get(), !reached);
    }
}

void WorkshopElement::OnClick() {
    if (!mBuildingElement || !mBuildingElement->mData) return;
    const BuildingElementData& data = *mBuildingElement->mData;
    const int selected = BuildingElement::GetSelectedGroupElement(data.mTypeElement);
    Audio::PlayOneTime(SoundType::Tap);
    // The callbacks run later, when the player answers, so they hold a reference and check it
    // then; if the card is gone, the answer does nothing.
    tv::Ref<WorkshopElement> self(this);
    PanelBuy* buy = Interface::mPanelBuy.get();
    // Nothing can be changed here: the level is too low or the variant is already in use. The
    // panel opens without a callback, just to show the data.
    if (Player::mLevel < data.mLevel || (mBuildingElement->mBought && data.mID == selected)) {
        if (buy) {
            buy->Set(data);
            buy->Show();
        }
    } else if (!mBuildingElement->mBought) {
        if (buy) {
            buy->Set(data, [self] {
                if (WorkshopElement* e = self.get()) e->onYes();
            });
            buy->Show();
        }
    } else if (PanelQuestion* q = Interface::mPanelQuestion.get()) {
        q->Set(TranslateState::CareerBuildingItemChange, [self] {
            if (WorkshopElement* e = self.get()) e->onYes();
        }, [self] {
            if (WorkshopElement* e = self.get()) e->onNo();
        });
        q->Show();
    }
}

void WorkshopElement::onYes() {
    if (!mBuildingElement || !mBuildingElement->mData) return;
    // Both dialogs end here, and mBought tells them apart: rank and capacity are updated for a
    // purchase, not for a switch between owned variants.
    if (!mBuildingElement->mBought) {
        mBuildingElement->mBought = true;
        Player::SetWorkshopRank(Building::mElementRank);
        Career::UpdateCollectionCapacity();
    }
    if (tv::Image* back = ButtonImage()) back->sprite = Content::mButtonNormal;
    BuildingElement::SetSelected(mBuildingElement);
    // SetElement gets a number one above mID, so mID 0 is passed as 1.
    Building::SetElement(mBuildingElement->mData->mTypeElement, mBuildingElement->mData->mID + 1);
    Set(mBuildingElement);
}

void WorkshopElement::onNo() {
    if (PanelQuestion* q = Interface::mPanelQuestion.get()) q->Hide();
}
