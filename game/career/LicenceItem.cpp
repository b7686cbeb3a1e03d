/*
 * Draws one licence card and handles its purchase. Set binds a licence and shows one of three
 * states: owned, for sale, or locked by level. OnClick opens the shared PanelBuy with an offer or
 * just the description, and a completed purchase comes back through onBuy, which marks the
 * licence, redraws the card and informs Player.
 */
#include "game/career/LicenceItem.h"

#include <string>

#include "game/career/CareerCards.h"
#include "game/career/Licence.h"
#include "game/career/PanelBuy.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/core/SharedTypes.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"

using namespace career_cards;

void LicenceItem::Awake() {
    tv::SceneObject* root = gameObject();
    mButton.Reset(root->GetComponent<tv::Button>());
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
    mIconLevel.Reset(ChildComponent<tv::Image>(root, "Level"));
    mName.Reset(ChildComponent<tv::Text>(root, "Name"));
    mCash.Reset(ChildComponent<tv::Text>(root, "Cash/Count"));
    mCoins.Reset(ChildComponent<tv::Text>(root, "Coins/Count"));
    mLevel.Reset(ChildComponent<tv::Text>(root, "Level/Count"));
}

void LicenceItem::Set(const std::shared_ptr<Licence>& licence) {
    if (!mButton) Awake();
    // Stored before the check, so a card given no licence also ignores taps in OnClick; its old
    // picture and texts stay.
    mLicence = licence;
    if (!licence || !licence->mData) return;
    const LicenceData& row = *licence->mData;
    if (tv::Button* b = mButton.get()) b->interactable = true;
    SetText(mName.get(), Localization::Get(row.mName));
    SetText(mCash.get(), Helper::ToNumber(row.mCash));
    SetText(mCoins.get(), Helper::ToCoins(row.mCash));
    SetText(mLevel.get(), std::to_string(row.mLevel));
    // The background is the image on the button's own object, not a child like the others.
    tv::Image* back = mButton ? mButton->gameObject()->GetComponent<tv::Image>() : nullptr;
    const std::string model = ToString(row.mCar);
    if (licence->mBought) {
        if (back) back->sprite = Content::mButtonNormal;
        SetShown(mIconLevel.get(), false);
        if (tv::Image* i = mIcon.get()) i->sprite = Content::GetIcon("Color" + model);
        ShowGroup(mCash.get(), false);
        ShowGroup(mCoins.get(), false);
    } else {
        if (back) back->sprite = Content::mButtonDisabled;
        if (tv::Image* i = mIcon.get()) i->sprite = Content::GetIcon("Disabled" + model);
        // For a row of level 4, a player at level 3 sees the level badge, and one at level 4 sees
        // both prices instead.
        const bool reached = Player::mLevel >= row.mLevel;
        ShowGroup(mCash.get(), reached);
        ShowGroup(mCoins.get(), reached);
        SetShown(mIconLevel.get(), !reached);
    }
    // Must follow the sprite change, because the native size is taken from the current sprite.
    if (tv::Image* i = mIcon.get()) i->SetNativeSize();
}

void LicenceItem::OnClick() {
    if (!mLicence || !mLicence->mData) return;
    const LicenceData& row = *mLicence->mData;
    if (PanelBuy* buy = Interface::mPanelBuy.get()) {
        // An owned or locked licence gets the overload without a callback, which hides both buy
        // buttons.
        if (mLicence->mBought || Player::mLevel < row.mLevel) {
            buy->Set(row);
        } else {
            // The answer comes later, when the card may be gone, so the callback keeps a Ref and
            // checks it instead of capturing this.
            tv::Ref<LicenceItem> self(this);
            buy->Set(row, [self] {
                if (LicenceItem* item = self.get()) item->onBuy();
            });
        }
        buy->Show();
    }
    Audio::PlayOneTime(SoundType::Tap);
}

void LicenceItem::onBuy() {
    if (!mLicence) return;
    // The flag is set before the redraw, since Set picks the owned look from it.
    mLicence->mBought = true;
    Set(mLicence);
    Player::SetLicenceBought(mLicence);
}
