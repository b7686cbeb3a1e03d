/*
 * Sells a missing part in two forms, green at full price and yellow at a reduced one, for cash or
 * coins. PanelDetached calls Set to fill both offers and then Show, which selects the green one.
 * Buy updates the Unit's state and adds it to the order's detached parts but takes no money:
 * onCash pays after it succeeds, while coins are paid first and CoinsEvent buys afterwards. Hide
 * brings the list of detached parts back, and the row is then selected again so that its buttons
 * follow the new status.
 */
#include "game/workshop/PanelMissingChoose.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

namespace {

tv::Color Rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

// Null when there is no car or the car has no order; callers handle both alike.
Order* LiftOrder() {
    SingleCar* car = Player::mCar.get();
    return car ? car->mOrder.get() : nullptr;
}

// The button's own image and its "Icon", white at the given alpha.
void SetButtonLook(tv::Button* button, bool enabled) {
    if (!button) return;
    // A disabled button drops to a quarter of its opacity and also stops taking clicks.
    const tv::Color c(1.0f, 1.0f, 1.0f, enabled ? 1.0f : 0.25f);
    if (auto* image = button->GetComponent<tv::Image>()) image->color = c;
    if (tv::Image* icon = Child<tv::Image>(button->gameObject(), "Icon")) icon->color = c;
    button->interactable = enabled;
}

}  // namespace

// ---------------------------------------------------------------- ChooseItem

const tv::Color ChooseItem::mYellowDark = Rgba(220, 160, 0, 130);
const tv::Color ChooseItem::mYellowSelected = Rgba(255, 235, 4, 255);
const tv::Color ChooseItem::mGreenDark = Rgba(65, 210, 100, 130);
const tv::Color ChooseItem::mGreenSelected = Rgba(0, 255, 0, 255);

void ChooseItem::Awake() { FindChildren(); }

void ChooseItem::FindChildren() {
    if (mFound) return;
    mFound = true;
    mRect = GetComponent<tv::RectTransform>();
    mImage = GetComponent<tv::Image>();
    mName = Child<tv::Text>(gameObject(), "Name");
    mPrice = Child<tv::Text>(gameObject(), "Price");
    mIcon = Child<tv::Image>(gameObject(), "Icon");
    mCoins = Child<tv::Text>(gameObject(), "Coins");
}

void ChooseItem::Set(const UnitData* unit, bool old) {
    FindChildren();
    // Stored even when null, so that an offer without data makes Target find nothing. The pointer
    // is not owned, and the data has to outlive the offer.
    mUnit = unit;
    mOld = old;
    if (!unit) return;
    int price = unit->mPrice;
    if (old) {
        // The used price is drawn once per missing part and kept with its job entry.
        Order* order = LiftOrder();
        std::shared_ptr<OrderUnit> entry = order ? order->GetOrderUnit(unit) : nullptr;
        // Zero means that no price has been drawn yet. Keeping the drawn one stops the offer from
        // changing each time the chooser opens.
        int drawn = entry ? entry->mMissingPrice : 0;
        if (drawn == 0) {
            const float f = tv::Random::Range(0.4f, 0.6f);
            // Takes 40 to 60 percent off. The cast drops the fraction of the discount: for a price
            // of 999 and a factor of 0.5 it is 499, which leaves 500.
            drawn = unit->mPrice - static_cast<int>(static_cast<float>(unit->mPrice) * f);
            // Without a job entry there is nowhere to keep the price, so the next Set draws
            // another.
            if (entry) entry->mMissingPrice = drawn;
        }
        price = drawn;
    }
    mCashValue = price;
    // Derived from the price actually asked, so the used offer is cheaper in coins as well, apart
    // from rounding up.
    mCoinsValue = Helper::ToCoinsValCeil(price);
    if (tv::Text* t = mName.get()) t->SetText(Localization::Get(unit->mUnitName));
    if (tv::Text* t = mPrice.get()) t->SetText(Helper::ToCash(mCashValue));
    if (tv::Text* t = mCoins.get()) t->SetText(std::to_string(mCoinsValue));
    SetColor(false);
    if (tv::Image* icon = mIcon.get()) {
        icon->sprite = Content::GetUnitUI(unit->mIcon);
        icon->SetNativeSize();
    }
}

void ChooseItem::SetColor(bool selected) {
    FindChildren();
    tv::Image* image = mImage.get();
    if (!image) return;
    // Here the colour tells the kind of offer, not the status of a part as in the detached list.
    if (mOld) image->color = selected ? mYellowSelected : mYellowDark;
    else image->color = selected ? mGreenSelected : mGreenDark;
}

void ChooseItem::OnClick() {
    if (PanelMissingChoose* panel = Interface::mPanelMissingChoose.get()) panel->Select(this);
    Audio::PlayOneTime(SoundType::Tap);
}

// ---------------------------------------------------------------- PanelMissingChoose

void PanelMissingChoose::Awake() {
    Panel::Awake();
    FindChildren();
}

void PanelMissingChoose::FindChildren() {
    if (mFound) return;
    mFound = true;
    tv::SceneObject* o = gameObject();
    mCashButton = Child<tv::Button>(o, "ButtonCash");
    mCoinsButton = Child<tv::Button>(o, "ButtonCoins");
    // Each pair ties a member reference to its object's path, so both offers go through the same
    // steps.
    for (auto [ref, path] : {std::pair{&mItemGreen, "Items/ChooseItemGreen"}, std::pair{&mItemYellow, "Items/ChooseItemYellow"}}) {
        tv::SceneObject* item = o->Find(path);
        if (!item) continue;
        item->SetActive(true);
        ref->Reset(item->GetComponent<ChooseItem>());
        // Called directly so that the offer's texts and images are known before Set fills them; a
        // later Awake finds the work done.
        if (ChooseItem* c = ref->get()) c->FindChildren();
    }
}

void PanelMissingChoose::Set(const UnitData* unit) {
    FindChildren();
    Order* order = LiftOrder();
    // The order's own car data comes first; the lookup by mCar is the fallback.
    CarData* car = order ? (order->mCarData ? order->mCarData : CarData::Get(order->mCar)) : nullptr;
    // The part is looked up by name in this car's data, so price and icon come from there. Without
    // an order or car data the given entry is used as it is.
    const UnitData* row = unit && car ? car->GetUnit(unit->mName) : unit;
    if (ChooseItem* green = mItemGreen.get()) green->Set(row, false);
    if (ChooseItem* yellow = mItemYellow.get()) yellow->Set(row, true);
    // No offer is selected yet, so cash stays disabled until Select compares a price with the
    // balance.
    SetCashButton(nullptr);
}

void PanelMissingChoose::Show() {
    FindChildren();
    ShowSilent();
    // The list only steps aside while the chooser is up; Hide shows it again.
    if (PanelDetached* detached = Interface::mPanelDetached.get()) detached->HideSilent();
    SetCoinsButton(false);
    Select(mItemGreen.get());
}

void PanelMissingChoose::Select(ChooseItem* item) {
    if (ChooseItem* before = mSelected.get()) before->SetColor(false);
    mSelected.Reset(item);
    // Affordability is judged for each selection: with 500 cash, a green offer at 900 disables the
    // button and a yellow one at 450 enables it. The coin button is enabled without looking at a
    // balance.
    SetCashButton(item);
    SetCoinsButton(true);
    if (item) item->SetColor(true);
}

void PanelMissingChoose::SetCashButton(ChooseItem* item) {
    SetButtonLook(mCashButton.get(), item && Player::mCash >= item->mCashValue);
}

void PanelMissingChoose::SetCoinsButton(bool enabled) { SetButtonLook(mCoinsButton.get(), enabled); }

// Finds the Unit to be bought by data name, which must be among the order's units. Null if the
// selection, its data, the order or the car is absent.
Unit* PanelMissingChoose::Target() const {
    ChooseItem* item = mSelected.get();
    Order* order = LiftOrder();
    SingleCar* car = Player::mCar.get();
    if (!item || !item->mUnit || !order || !car) return nullptr;
    for (const auto& entry : order->mUnits)
        if (entry && entry->mData && entry->mData->mName == item->mUnit->mName) return car->GetUnitByName(entry->mData->mName);
    return nullptr;
}

bool PanelMissingChoose::Buy() {
    Unit* unit = Target();
    if (!unit) {
        tv::Log::Warning("Missing part: nothing to buy for the selected offer");
        return false;
    }
    // mSelected needs no test here, because Target returns null without a selection.
    if (mSelected->mOld) unit->SetNotRepaired();
    else unit->SetRepaired();
    if (Order* order = LiftOrder()) order->AddDetached(unit);
    return true;
}

namespace {

// Must run after Hide, whose RefreshItems returns all rows to their unselected colour. Selecting
// again lights the row and enables the button for its new status.
void SelectDetachedAgain() {
    if (PanelDetached* detached = Interface::mPanelDetached.get()) detached->Select(detached->mSelected.get());
}

}  // namespace

void PanelMissingChoose::onCash() {
    ChooseItem* item = mSelected.get();
    // Checked again at the click, since cash may have changed after the button was last updated.
    if (!item || Player::mCash < item->mCashValue) return;
    // Copied before Buy and Hide, so the amount paid and the amount booked are the same whatever
    // they change.
    const int price = item->mCashValue;
    // Paid only for a part that was bought.
    if (!Buy()) return;
    Hide();
    Ledger::Cause cause("purchase", "part");
    // The argument is a change to the balance and not a new total, hence the minus sign.
    Player::SetCash(-price);
    // Only the cash path adds to the order's costs; CoinsEvent does not.
    if (Order* order = LiftOrder()) order->mCosts += price;
    Audio::PlayOneTime(SoundType::Tap);
    SelectDetachedAgain();
}

void PanelMissingChoose::onCoins() {
    ChooseItem* item = mSelected.get();
    if (!item) return;
    if (PanelQuestion* q = Interface::mPanelQuestion.get()) {
        tv::Ref<PanelMissingChoose> self(this);
        q->Set(TranslateState::CoinsBuyItem, [self] { if (PanelMissingChoose* p = self.get()) p->onYes(); }, nullptr,
               Helper::ToCoinsValCeil(item->mCashValue));
        q->Show();
    }
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelMissingChoose::onYes() {
    ChooseItem* item = mSelected.get();
    // The target is checked before any coins are spent, because on this path Buy runs only after
    // the payment.
    if (!item || !Target()) return;
    tv::Ref<PanelMissingChoose> self(this);
    Ledger::Cause cause("purchase", "part");
    Player::BuyByCoins(Helper::ToCoinsValCeil(item->mCashValue),
                       [self] { if (PanelMissingChoose* p = self.get()) p->CoinsEvent(); }, nullptr);
}

void PanelMissingChoose::CoinsEvent() {
    Buy();
    Hide();
    SelectDetachedAgain();
}

// Every way out of the chooser, bought or cancelled, passes here, so the list returns in each
// case.
void PanelMissingChoose::Hide() {
    Panel::Hide();
    PanelDetached* detached = Interface::mPanelDetached.get();
    // Back to the list the chooser was opened from; an empty list is not brought up.
    if (!detached || detached->mItems.empty()) return;
    detached->RefreshItems();
    // ShowSilent, unlike the list's own Show, does not reset its buttons or touch the input, which
    // is still off from when the list was opened.
    detached->ShowSilent();
}

void PanelMissingChoose::onCancel() {
    Hide();
    Audio::PlayOneTime(SoundType::Tap);
}
