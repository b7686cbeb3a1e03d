/*
 * Runs the shared buy dialog of the career menus. A Set overload with a callback stores it with
 * the cash price and shows the buttons; one without a callback only describes the item. Paying in
 * cash hides the dialog, runs the callback and charges the price. Paying in coins goes from
 * OnCoins through a confirming PanelQuestion to onYesCoins, Player::BuyByCoins and CoinsEvent,
 * which runs the same callback. The caller fills the dialog with Set first and then shows it.
 */
#include "game/career/PanelBuy.h"

#include "engine/ui/Graphic.h"
#include "game/career/Building.h"
#include "game/career/BuildingData.h"
#include "game/career/BuildingElementData.h"
#include "game/career/CareerCards.h"
#include "game/career/LicenceData.h"
#include "game/core/Audio.h"
#include "game/core/Helper.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/minigames/ToolData.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"

namespace {

using career_cards::ChildComponent;

// The table's text "You don't have enough Coins!", a slot without a name of its own.
constexpr auto kNotEnoughCoins = static_cast<TranslateState>(52);

// Empty once the player has the level; else the line that names it.
std::string LevelBlock(int requiredLevel) {
    if (Player::mLevel >= requiredLevel) return {};
    // The line breaks on both sides set the level line apart from the info text the callers
    // append.
    return "\n" + Localization::Get(TranslateState::RequiredPlayerLevel) + "  " + std::to_string(requiredLevel) + "\n";
}

// Fades the button's own image and its "Icon" child together, and sets both to white apart from
// the alpha.
void SetAlpha(tv::Button* button, float alpha) {
    if (!button) return;
    if (auto* img = button->gameObject()->GetComponent<tv::Image>()) img->color = {1.0f, 1.0f, 1.0f, alpha};
    if (auto* icon = ChildComponent<tv::Image>(button->gameObject(), "Icon")) icon->color = {1.0f, 1.0f, 1.0f, alpha};
}

} // namespace

void PanelBuy::Awake() {
    Panel::Awake();
    tv::SceneObject* root = gameObject();
    mTitle.Reset(ChildComponent<tv::Text>(root, "Title"));
    mInfo.Reset(ChildComponent<tv::Text>(root, "Info"));
    mCashButton.Reset(ChildComponent<tv::Button>(root, "ButtonCash"));
    mCoinsButton.Reset(ChildComponent<tv::Button>(root, "ButtonCoins"));
    mCashCount.Reset(ChildComponent<tv::Text>(root, "ButtonCash/Count"));
    mCoinsCount.Reset(ChildComponent<tv::Text>(root, "ButtonCoins/Count"));
}

void PanelBuy::SetTexts(const std::string& title, const std::string& info) {
    if (tv::Text* t = mTitle.get()) t->SetText(title);
    if (tv::Text* t = mInfo.get()) t->SetText(info);
}

void PanelBuy::Set(const BuildingData& data, EventBuy buy) {
    // The empty info is only a placeholder; SetInfo writes the real text next.
    SetTexts(Localization::Get(TranslateState::CareerBuilding2Name), "");
    SetInfo(data.mLevel, Building::mRank);
    onBuy = std::move(buy);
    // The price has to be stored before SetButtons, which prints it and compares it with the
    // player's cash.
    mCash = data.mCash;
    SetButtons(true);
}

void PanelBuy::Set(const BuildingData& data) {
    SetTexts(Localization::Get(TranslateState::CareerBuilding2Name), "");
    SetInfo(data.mLevel, Building::mRank);
    SetButtons(false);
}

void PanelBuy::Set(const BuildingElementData& data, EventBuy buy) {
    // The text takes a one-based number, so mID 0 is shown as 1.
    SetTexts(Localization::Get(data.mInfo, data.mID + 1), "");
    // Only variants 1 and 2 carry the element bonus; variant 0 shows "+0%".
    SetInfo(data.mLevel, data.mID == 1 || data.mID == 2 ? Building::mElementRank : 0);
    onBuy = std::move(buy);
    mCash = data.mCash;
    SetButtons(true);
}

void PanelBuy::Set(const BuildingElementData& data) {
    SetTexts(Localization::Get(data.mInfo, data.mID + 1), "");
    SetInfo(data.mLevel, data.mID == 1 || data.mID == 2 ? Building::mElementRank : 0);
    SetButtons(false);
}

// Adds no level line: LicenceItem uses this overload only once the player has reached the level.
void PanelBuy::Set(const LicenceData& data, EventBuy buy) {
    SetTexts(Localization::Get(data.mName), Localization::Get(data.mInfo));
    onBuy = std::move(buy);
    mCash = data.mCash;
    SetButtons(true);
}

void PanelBuy::Set(const LicenceData& data) {
    SetTexts(Localization::Get(data.mName), LevelBlock(data.mLevel) + Localization::Get(data.mInfo));
    SetButtons(false);
}

void PanelBuy::Set(const ToolData& data, EventBuy buy) {
    SetTexts(Localization::Get(data.mName), Localization::Get(data.mInfo, data.mIndex + 1));
    onBuy = std::move(buy);
    mCash = data.mCash;
    SetButtons(true);
}

void PanelBuy::Set(const ToolData& data) {
    SetTexts(Localization::Get(data.mName), LevelBlock(data.mLevel) + Localization::Get(data.mInfo, data.mIndex + 1));
    SetButtons(false);
}

// Builds the text from an optional level line, the bonus and a fixed note. At level 3 with a
// required level of 4 and a bonus of 5, the first line names level 4 and the second ends in "+5%";
// at level 4 the first line is left out.
void PanelBuy::SetInfo(int requiredLevel, int bonus) {
    std::string info;
    if (Player::mLevel < requiredLevel)
        info += Localization::Get(TranslateState::RequiredPlayerLevel) + "  " + std::to_string(requiredLevel) + "\n";
    info += Localization::Get(TranslateState::BonusWorkshopElement) + "  +" + std::to_string(bonus) + "%\n";
    info += Localization::Get(TranslateState::BonusWorkshopPrivatGarageInfo);
    if (tv::Text* t = mInfo.get()) t->SetText(info);
}

void PanelBuy::SetButtons(bool active) {
    if (tv::Button* b = mCashButton.get()) b->gameObject()->SetActive(active);
    if (tv::Button* b = mCoinsButton.get()) b->gameObject()->SetActive(active);
    if (!active) return;
    if (tv::Text* t = mCashCount.get()) t->SetText(Helper::ToNumber(mCash));
    if (tv::Text* t = mCoinsCount.get()) t->SetText(Helper::ToCoins(mCash));
    // Full opacity and interaction are restored first, because the dialog is reused and the last
    // offer may have dimmed the button.
    SetAlpha(mCashButton.get(), 1.0f);
    if (tv::Button* b = mCashButton.get()) b->interactable = true;
    // Exactly the price is enough: with 10000 cash a price of 10000 stays active, while 9999 dims
    // it. The coins button is not dimmed; a shortage of coins is answered in onYesCoins.
    if (Player::mCash < mCash) {
        SetAlpha(mCashButton.get(), 0.25f);
        if (tv::Button* b = mCashButton.get()) b->interactable = false;
    }
}

void PanelBuy::OnBuyCash() {
    // One answer per showing: a second tap while the dialog hides buys nothing more.
    if (IsHiding()) return;
    // Checked again at the tap, since the cash may have changed after the buttons were set. On a
    // shortage the dialog stays open with its buttons refreshed.
    if (Player::mCash < mCash) {
        SetButtons(true);
        return;
    }
    Hide();
    // A copy: the callback may fill the dialog again.
    Ledger::Cause cause("purchase", "item");
    if (EventBuy buy = onBuy) buy();
    Player::SetCash(-mCash);
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelBuy::OnCoins() {
    if (IsHiding()) return;
    Hide();
    tv::Ref<PanelBuy> self(this);
    if (PanelQuestion* q = Interface::mPanelQuestion.get()) {
        q->Set(TranslateState::CoinsBuyItem, [self] {
            if (PanelBuy* p = self.get()) p->onYesCoins();
        }, [self] {
            // A refusal brings the same offer back, as its texts, price and callback are still
            // stored.
            if (PanelBuy* p = self.get()) p->ShowSilent();
        }, Helper::ToCoinsVal(mCash));
        q->Show();
    }
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelBuy::onYesCoins() {
    tv::Ref<PanelBuy> self(this);
    const int coins = Helper::ToCoinsVal(mCash);
    // Read before the purchase, which may lower the balance: with 10 coins and a price of 10, a
    // later check could see 0 and wrongly report a shortage.
    const bool enough = Player::mCoins >= coins;
    Ledger::Cause cause("purchase", "item");
    Player::BuyByCoins(coins, [self] {
        if (PanelBuy* p = self.get()) p->CoinsEvent();
    }, nullptr);
    if (enough) return;
    if (PanelQuestion* q = Interface::mPanelQuestion.get()) {
        q->Set(kNotEnoughCoins, nullptr, nullptr);
        q->Show();
    }
}

// Delivers the item after a coin payment. It charges nothing itself, since the coins are handled
// by Player::BuyByCoins.
void PanelBuy::CoinsEvent() {
    Hide();
    if (EventBuy buy = onBuy) buy();
}

void PanelBuy::OnCancel() {
    if (IsHiding()) return;
    Hide();
    Audio::PlayOneTime(SoundType::Tap);
}
