/*
 * Shows the service card of an order: its client or bike, pay, bonus time, and the parts of one
 * service group at a time. Set(order) fills the header and turns on a button for each requested
 * group; Show then colours the buttons and selects the first unfinished group, which builds the
 * rows. Rows come from a pool and are handed back whenever another group is selected. A click on a
 * detected, attached part hides the card and selects that part on the bike. Parts not yet detected
 * stay masked until their flag is set, which a coin payment does for the whole order.
 */
#include "game/workshop/PanelService.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/core/PoolManager.h"
#include "game/jobs/Order.h"
#include "game/jobs/PanelOrders.h"
#include "game/minigames/Tutorial.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelBottom.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"
#include "game/vehicles/ServiceData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

namespace {

template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root->Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) tv::Log::Warning("Not found service card element: " + path);
    return c;
}

// Turns 0-255 channels into the 0-1 range, so 235 becomes about 0.92.
tv::Color Rgba8(int r, int g, int b, int a) { return tv::Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

// The names must match the children under "Services", because Select finds the group's button by
// them.
const char* GroupName(UnitState type) {
    switch (type) {
        case UnitState::Chassis: return "Chassis";
        case UnitState::Engine: return "Engine";
        case UnitState::Wheel: return "Wheel";
        case UnitState::Light: return "Light";
        case UnitState::Window: return "Window";
        case UnitState::Dashboard: return "Dashboard";
        default: return "";
    }
}

void SetX(tv::RectTransform* rect, float x) {
    if (rect) rect->anchoredPosition.x = x;
}

}  // namespace

// ---- one row

void ServiceItem::Awake() {
    mButton = GetComponent<tv::Button>();
    mRect = GetComponent<tv::RectTransform>();
    mRectBackground = GetComponent<tv::Image>();
    mName = Child<tv::Text>(gameObject(), "Name");
    mIcon = Child<tv::Image>(gameObject(), "Icon");
    if (tv::Button* b = mButton.get()) {
        // Earlier handlers are dropped first, so that one click runs onClick once. The listener
        // holds a Ref and does nothing if the row is gone.
        b->onClick.clear();
        b->RemoveAllListeners();
        b->AddListener([self = tv::Ref<ServiceItem>(this)] {
            if (ServiceItem* item = self.get()) item->onClick();
        });
    }
}

// An undetected part gives nothing away: its name is hidden, a neutral icon replaces its own and
// the background stays white whatever its status. Once detected, the icon moves down by 20.5 and
// the background takes the status colour.
void ServiceItem::Set(const std::shared_ptr<OrderUnit>& unit) {
    mUnit = unit;
    if (!unit) return;
    const bool detected = unit->mDetected;
    if (tv::Text* name = mName.get()) {
        name->SetText(unit->mData ? Localization::Get(unit->mData->mUnitName) : std::string());
        name->gameObject()->SetActive(detected);
    }
    if (tv::Image* icon = mIcon.get()) {
        if (auto* rect = icon->gameObject()->GetComponent<tv::RectTransform>())
            rect->anchoredPosition = detected ? tv::Vec2(0.0f, -20.5f) : tv::Vec2(0.0f);
        icon->sprite = detected && unit->mData ? Content::GetUnitUI(unit->mData->mIcon)
                                               : Content::GetIcon("IconInvisibilityService");
        icon->SetNativeSize();
    }
    tv::Image* back = mRectBackground.get();
    if (!back) return;
    back->color = tv::Color(1, 1, 1, 1);
    if (!detected) return;
    switch (unit->mStatusType) {
        case UnitStatus::Red: back->color = Rgba8(255, 0, 0, 255); break;
        case UnitStatus::Yellow: back->color = Rgba8(255, 235, 4, 255); break;
        case UnitStatus::Green: back->color = Rgba8(0, 255, 0, 255); break;
        case UnitStatus::Miss: back->color = Rgba8(0, 0, 255, 255); break;
        default: break;
    }
}

// Changes the name and icon only. mUnit and the status colour stay, so the row still belongs to
// the same order entry.
void ServiceItem::Set(const UnitData* data) {
    if (!data) return;
    if (tv::Text* name = mName.get()) name->SetText(Localization::Get(data->mUnitName));
    if (tv::Image* icon = mIcon.get()) icon->sprite = Content::GetUnitUI(data->mIcon);
}

void ServiceItem::onClick() {
    // Undetected parts ignore the click, so the row can't be used to find out where they are.
    if (!mUnit || !mUnit->mDetected || !mUnit->mData) return;
    SingleCar* car = Player::mCar.get();
    Unit* unit = car ? car->GetUnitByName(mUnit->mData->mName) : nullptr;
    if (!unit) return;
    // A detached part can't be selected on the bike, so the player gets a message and the card
    // stays open.
    if (!unit->mAttached) {
        if (PanelInfo* info = Interface::mPanelInfo.get()) {
            info->Set(TranslateState::InfoServiceUnitDetached, nullptr);
            info->Show();
        }
        return;
    }
    if (PanelService* card = Interface::mPanelService.get()) card->HideSilent();
    if (PanelBottom* bottom = Interface::mPanelBottom.get()) bottom->HideSilent();
    tv::SceneObject* col = unit->mCollision.get();
    tv::Collider* collider = col ? col->GetComponent<tv::Collider>() : nullptr;
    const UnitState type = unit->mData ? unit->mData->mType : UnitState::None;
    // Lights and windows are reached with the body shown; other types need their group selected
    // first. Without a collider, the unit's parent object stands for the group.
    if (type != UnitState::Light && type != UnitState::Window) {
        if (collider) car->SelectGroup(collider);
        else if (tv::SceneObject* parent = unit->gameObject()->parent()) car->SelectGroup(parent);
    } else {
        car->ShowBody();
    }
    if (collider) car->SelectUnit(collider);
    else car->SelectUnit(unit);
}

// ---- the card

const tv::Color PanelService::mColorNormal{1, 1, 1, 0.3f};
const tv::Color PanelService::mColorSelected{1, 1, 1, 1};
// The green pair marks finished groups. SetColor recognises a plain button by comparing its
// background with the two white colours exactly, so any new background colour would be treated as
// green.
const tv::Color PanelService::mColorNormalGreen{0, 1, 0, 77.0f / 255.0f};
const tv::Color PanelService::mColorSelectedGreen{0, 1, 0, 1};

void PanelService::Awake() {
    PanelMain::Awake();
    tv::SceneObject* o = gameObject();
    mCar = Child<tv::RectTransform>(o, "Car");
    mClient = Child<tv::RectTransform>(o, "Client");
    mServices = Child<tv::RectTransform>(o, "Services");
    mOthers = Child<tv::RectTransform>(o, "Others");
    mCash = Child<tv::Text>(o, "Others/Cash");
    mCondition = Child<tv::Text>(o, "Condition/Percent");
    mPoints = Child<tv::Text>(o, "Others/Points/Count");
    mBonusTime = Child<tv::Image>(o, "Others/BonusTime");
    mBonusTimeCount = Child<tv::Text>(o, "Others/BonusTime/Count");
    mWheel = Child<tv::Button>(o, "Services/Wheel");
    mWheelCount = Child<tv::Text>(o, "Services/Wheel/Count");
    mEngine = Child<tv::Button>(o, "Services/Engine");
    mEngineCount = Child<tv::Text>(o, "Services/Engine/Count");
    mChassis = Child<tv::Button>(o, "Services/Chassis");
    mChassisCount = Child<tv::Text>(o, "Services/Chassis/Count");
    mWindow = Child<tv::Button>(o, "Services/Window");
    mWindowCount = Child<tv::Text>(o, "Services/Window/Count");
    mLight = Child<tv::Button>(o, "Services/Light");
    mLightCount = Child<tv::Text>(o, "Services/Light/Count");
    mDashboard = Child<tv::Button>(o, "Services/Dashboard");
    mDashboardCount = Child<tv::Text>(o, "Services/Dashboard/Count");
    mCoins = Child<tv::Button>(o, "Coins");
    mCoinsIcon = Child<tv::Image>(o, "Coins/Icon");
    mInfo = Child<tv::Text>(o, "Info");
    mPremiumKorvex = Child<tv::Image>(o, "PremiumKorvex");
    mItemsContent = Child<tv::RectTransform>(o, "Items/Viewport/Content");
}

void PanelService::Start() {}

// Null for types without a button, which lets callers loop over the whole enum and skip the gaps.
tv::Button* PanelService::ButtonOf(UnitState type) const {
    switch (type) {
        case UnitState::Chassis: return mChassis.get();
        case UnitState::Engine: return mEngine.get();
        case UnitState::Wheel: return mWheel.get();
        case UnitState::Light: return mLight.get();
        case UnitState::Window: return mWindow.get();
        case UnitState::Dashboard: return mDashboard.get();
        default: return nullptr;
    }
}

tv::Text* PanelService::CountOf(UnitState type) const {
    switch (type) {
        case UnitState::Chassis: return mChassisCount.get();
        case UnitState::Engine: return mEngineCount.get();
        case UnitState::Wheel: return mWheelCount.get();
        case UnitState::Light: return mLightCount.get();
        case UnitState::Window: return mWindowCount.get();
        case UnitState::Dashboard: return mDashboardCount.get();
        default: return nullptr;
    }
}

// Fills the header but builds no part rows; that happens in Select, which Show calls. A null order
// leaves the card with its group buttons hidden and the rest untouched.
void PanelService::Set(const std::shared_ptr<Order>& order) {
    mOrder = order;
    // All group buttons are switched off first, because SetService only switches on and groups of
    // the previous order would otherwise remain.
    for (int t = 0; t < static_cast<int>(UnitState::Count); ++t)
        if (tv::Button* b = ButtonOf(static_cast<UnitState>(t))) b->gameObject()->SetActive(false);
    if (!order) return;
    if (tv::Image* premium = mPremiumKorvex.get()) premium->gameObject()->SetActive(order->IsPremium());
    if (tv::RectTransform* client = mClient.get()) client->gameObject()->SetActive(false);
    if (tv::RectTransform* car = mCar.get()) car->gameObject()->SetActive(false);
    if (tv::Image* box = mBonusTime.get()) box->gameObject()->SetActive(order->mTime > 0.0f);
    if (tv::Text* count = mBonusTimeCount.get()) count->SetText(Helper::ToTime(order->mTime));
    for (const ServiceData* service : order->mServices) SetService(service);
    // The text sits inside the condition block, and it is the whole block that has to move, hence
    // the parent.
    tv::SceneObject* conditionBlock = mCondition ? mCondition->gameObject()->parent() : nullptr;
    tv::RectTransform* conditionRect = conditionBlock ? conditionBlock->GetComponent<tv::RectTransform>() : nullptr;
    int amount = order->mCash;
    // Client jobs show an avatar and the info text; other jobs show a miniature of the bike
    // instead. The two layouts also need different x positions for the neighbouring blocks.
    if (order->mType == OrderState::Client) {
        if (tv::Text* info = mInfo.get()) info->gameObject()->SetActive(true);
        if (tv::RectTransform* client = mClient.get()) {
            if (auto* avatar = client->gameObject()->GetComponent<tv::Image>())
                avatar->sprite = Content::GetIcon("Client_" + std::to_string(order->mClient));
            client->gameObject()->SetActive(true);
        }
        SetX(mOthers.get(), 90.0f);
        SetX(conditionRect, -165.0f);
    } else {
        if (tv::Text* info = mInfo.get()) info->gameObject()->SetActive(false);
        if (tv::RectTransform* car = mCar.get()) {
            car->gameObject()->SetActive(true);
            OrderItem::ShowMiniature(car, *order);
        }
        SetX(mOthers.get(), 130.0f);
        SetX(conditionRect, -190.0f);
        // Outside client jobs the bike's price is added to the cash shown: cash 500 and price 2000
        // give 2500.
        amount += order->mPrice;
    }
    if (tv::Text* points = mPoints.get()) points->SetText(std::to_string(order->mPlayerPoints));
    if (tv::Text* cash = mCash.get()) cash->SetText(Helper::ToCash(amount));
    SetCoinsCost();
}

void PanelService::SetService(const ServiceData* service) {
    if (!service) return;
    tv::Button* button = ButtonOf(service->mType);
    if (!button) return;
    button->gameObject()->SetActive(true);
    if (tv::Text* count = CountOf(service->mType))
        count->SetText(std::to_string(mOrder ? mOrder->GetUnits(service->mType) : 0));
}

// Counts the parts that are still undetected: with five parts, two of them detected, the result is
// 3. Null entries are skipped, and no order gives 0.
int PanelService::GetDetected() const {
    if (!mOrder) return 0;
    return static_cast<int>(std::count_if(mOrder->mUnits.begin(), mOrder->mUnits.end(),
                                          [](const std::shared_ptr<OrderUnit>& u) { return u && !u->mDetected; }));
}

// The coin button is live only while there is something left to reveal.
void PanelService::SetCoinsCost() {
    const bool state = GetDetected() > 0;
    if (tv::Button* b = mCoins.get()) b->interactable = state;
    if (tv::Image* icon = mCoinsIcon.get()) icon->color = tv::Color(1, 1, 1, state ? 1.0f : 0.25f);
}

void PanelService::Show() {
    PanelMain::Show();
    mPanelSelected = this;
    SelectChildPanelNoHome(this);
    PanelTop::Unlock();
    for (auto& ref : mItems)
        if (ServiceItem* item = ref.get()) item->Set(item->mUnit);
    if (tv::Text* condition = mCondition.get()) condition->SetText(mOrder ? mOrder->GetConditionPercent() : "");
    // Colours come before the selection: SetFinished draws all the buttons as unselected, so
    // running it after Select would wipe out the highlight.
    SetFinished();
    Select(GetFirstGroup());
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

void PanelService::Hide() {
    PanelMain::Hide();
    PanelTop::Unlock();
}

void PanelService::Back() { Home(); }

bool PanelService::CheckFinished(UnitState state) const { return mOrder && mOrder->CheckGroupFinished(state); }

// Goes by the order of the UnitState values, not by the order of the job's services. If engine is
// finished and wheel is not, wheel is returned, provided the job asked for it. None means that no
// requested group is left to do.
UnitState PanelService::GetFirstGroup() const {
    if (!mOrder) return UnitState::None;
    for (int t = 0; t < static_cast<int>(UnitState::Count); ++t) {
        const auto type = static_cast<UnitState>(t);
        const bool asked = std::any_of(mOrder->mServices.begin(), mOrder->mServices.end(),
                                       [type](const ServiceData* s) { return s && s->mType == type; });
        if (asked && !CheckFinished(type)) return type;
    }
    return UnitState::None;
}

void PanelService::SetFinished() {
    // Back to plain white first, since SetColor preserves green and a group finished in an earlier
    // order would otherwise keep it.
    for (int t = 0; t < static_cast<int>(UnitState::Count); ++t)
        if (tv::Button* b = ButtonOf(static_cast<UnitState>(t)))
            if (auto* back = b->gameObject()->GetComponent<tv::Image>()) back->color = mColorNormal;
    if (mOrder)
        for (const ServiceData* s : mOrder->mServices)
            if (s && CheckFinished(s->mType))
                if (tv::Button* b = ButtonOf(s->mType))
                    if (auto* back = b->gameObject()->GetComponent<tv::Image>()) back->color = mColorNormalGreen;
    // Carries the background's colour over to each button's icon and count.
    for (UnitState t : {UnitState::Engine, UnitState::Wheel, UnitState::Chassis, UnitState::Window, UnitState::Light,
                        UnitState::Dashboard})
        SetColor(ButtonOf(t), false);
}

// Changes the highlight without losing the finished state, which is kept only in the background
// colour. A finished button at alpha 77/255 goes to full green when selected and back to 77/255
// afterwards; a plain one moves between 0.3 and 1. With no background image it counts as plain.
void PanelService::SetColor(tv::Button* button, bool selected) {
    if (!button) return;
    auto* back = button->gameObject()->GetComponent<tv::Image>();
    const bool plain = !back || back->color == mColorSelected || back->color == mColorNormal;
    const tv::Color color = plain ? (selected ? mColorSelected : mColorNormal)
                                  : (selected ? mColorSelectedGreen : mColorNormalGreen);
    if (back) back->color = color;
    if (tv::SceneObject* icon = button->gameObject()->Find("Icon"))
        if (auto* image = icon->GetComponent<tv::Image>()) image->color = color;
    if (tv::SceneObject* count = button->gameObject()->Find("Count"))
        if (auto* text = count->GetComponent<tv::Text>()) text->color = color;
}

void PanelService::ReleaseItems() {
    for (auto& ref : mItems)
        if (ServiceItem* item = ref.get())
            PoolManager::DestroyServiceItem(item->gameObject());
    // Emptying the list keeps a second call from handing the same rows back twice; Select and
    // AddUnits both call this in a row.
    mItems.clear();
}

void PanelService::Select(UnitState type) {
    ReleaseItems();
    if (tv::Text* info = mInfo.get()) info->SetText("");
    // None leaves an empty list and no info text, but mSelectedGroup and mSelectedButton keep
    // their last values.
    if (type == UnitState::None) return;
    mSelectedGroup = type;
    AddUnits(type);
    // The old button is dimmed before the new one is lit, so selecting the same group again still
    // ends with it highlighted.
    if (tv::Button* old = mSelectedButton.get()) SetColor(old, false);
    tv::SceneObject* button = mServices ? mServices->gameObject()->Find(GroupName(type)) : nullptr;
    mSelectedButton = button ? button->GetComponent<tv::Button>() : nullptr;
    SetColor(mSelectedButton.get(), true);
    // The info line takes the text of the first service of this type; without one it stays blank.
    if (!mOrder) return;
    for (const ServiceData* s : mOrder->mServices)
        if (s && s->mType == type) {
            if (tv::Text* info = mInfo.get()) info->SetText(Localization::Get(s->mTranslate));
            break;
        }
}

void PanelService::AddUnits(UnitState type) {
    ReleaseItems();
    tv::RectTransform* content = mItemsContent.get();
    if (!mOrder || !content) return;
    for (const auto& unit : mOrder->mUnits) {
        if (!unit || unit->mType != type) continue;
        tv::SceneObject* row = PoolManager::CreateServiceItem(content->gameObject());
        ServiceItem* item = row ? row->GetComponent<ServiceItem>() : nullptr;
        // An entry that can't be created is left out and the remaining parts are still listed.
        if (!item) continue;
        item->Set(unit);
        mItems.emplace_back(item);
    }
    // The width read next is only right once the new rows have been laid out, so the layout can't
    // wait for a later pass.
    tv::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    const float w = content->size().x;
    const float p = mRect ? mRect->size().x : 0.0f;
    // Content wider than the panel is shifted right by half the excess: 900 in a panel of 600
    // gives x = 150. Content that fits stays at 0.
    content->anchoredPosition = w > p ? tv::Vec2((w - p) * 0.5f, 0.0f) : tv::Vec2(0.0f);
}

// Finds the row by the order entry itself, not by its data, so it still matches after the entry's
// mData was replaced, as the replacement list does. If the part's group isn't on show, nothing
// changes.
void PanelService::Set(const std::shared_ptr<OrderUnit>& unit, const UnitData* data) {
    for (auto& ref : mItems)
        if (ServiceItem* item = ref.get(); item && item->mUnit == unit) {
            item->Set(data);
            return;
        }
}

// Reads the time from the order on the lift, not from mOrder. When it reaches zero the box is
// hidden, and later calls stop at the first check until Set(order) shows it again.
void PanelService::UpdateTime() {
    tv::Image* box = mBonusTime.get();
    if (!box || !box->gameObject()->activeSelf()) return;
    SingleCar* car = Player::mCar.get();
    const Order* order = car ? car->mOrder.get() : nullptr;
    if (!order) return;
    if (order->mTime <= 0.0f) {
        box->gameObject()->SetActive(false);
        return;
    }
    if (tv::Text* count = mBonusTimeCount.get()) count->SetText(Helper::ToTime(order->mTime));
}

// Shared by the six group buttons, so that each differs only in its type.
void PanelService::OnGroup(UnitState type) {
    Select(type);
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelService::OnEngine() { OnGroup(UnitState::Engine); }
void PanelService::OnWheel() { OnGroup(UnitState::Wheel); }
void PanelService::OnChassis() { OnGroup(UnitState::Chassis); }
void PanelService::OnWindow() { OnGroup(UnitState::Window); }
void PanelService::OnLight() { OnGroup(UnitState::Light); }
void PanelService::OnDashboard() { OnGroup(UnitState::Dashboard); }

void PanelService::onCoins() {
    PanelQuestion* q = Interface::mPanelQuestion.get();
    if (!q) return;
    tv::Ref<PanelService> self(this);
    // A no answer has no action. The 1 passed here and the 1 paid in onYes are separate literals,
    // so they have to be changed together.
    q->Set(TranslateState::CoinsDetectServices, [self] {
        if (PanelService* p = self.get()) p->onYes();
    }, nullptr, 1);
    q->Show();
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelService::onYes() {
    tv::Ref<PanelService> self(this);
    // A local that lives until the end of onYes, so it exists while BuyByCoins is called; moving
    // it into a narrower scope would end it too early.
    Ledger::Cause cause("coinskip", "diagnosis");
    Player::BuyByCoins(1, [self] {
        if (PanelService* p = self.get()) p->CoinsEvent();
    }, nullptr);
}

void PanelService::CoinsEvent() {
    // The flags are set before Select, which rebuilds the rows of the last selected group from
    // them. SetCoinsCost then counts no undetected parts and disables the coin button.
    if (mOrder)
        for (auto& unit : mOrder->mUnits)
            if (unit) unit->mDetected = true;
    Select(mSelectedGroup);
    SetCoinsCost();
}
