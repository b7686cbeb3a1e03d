/*
 * Keeps the page of parked jobs in step with ParkingList and moves jobs between that list and the
 * lift. ParkingList::mItems and OrderLift::mOrder hold the real state; the entries are pooled
 * views matched to jobs by pointer, so Refresh can bring them in line at any time. A tap on an
 * entry asks a question, and its yes answer parks the bike on the lift, takes the tapped job out
 * of the list and puts it on the lift. The static functions change the state with or without a
 * page and refresh the page when there is one.
 */
#include "game/jobs/PanelParking.h"

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/PoolManager.h"
#include "game/jobs/BoardPage.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PanelOrders.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/Workshop.h"

#include <algorithm>
#include <string>

namespace {

using BoardPage::Child;
using BoardPage::SetText;

// Skips an empty reference, so an entry that lacks this child still gets the rest of its layout.
void Place(const tv::Ref<tv::RectTransform>& rect, float x, float y) {
    if (tv::RectTransform* r = rect.get()) r->anchoredPosition = tv::Vec2(x, y);
}

template <class T>
void SetShown(const tv::Ref<T>& c, bool shown) {
    if (T* t = c.get()) t->gameObject()->SetActive(shown);
}

} // namespace

// ---------------------------------------------------------------- ParkingItem

void ParkingItem::FindChildren() {
    // Set runs each time an entry gets a job, but the children stay the same, so they are looked
    // up once. The flag goes up before the lookups: a child that was not found is not searched for
    // again.
    if (mFound) return;
    mFound = true;
    tv::SceneObject* o = gameObject();
    mCarRect = Child<tv::RectTransform>(o, "Car");
    mPointsRect = Child<tv::RectTransform>(o, "Points");
    mBonusTimeRect = Child<tv::RectTransform>(o, "BonusTime");
    mConditionRect = Child<tv::RectTransform>(o, "Condition");
    mClient = Child<tv::Image>(o, "Client");
    mCash = Child<tv::Text>(o, "Cash");
    mPoints = Child<tv::Text>(o, "Points/Count");
    mBonusTime = Child<tv::Text>(o, "BonusTime/Count");
    mServiceWheel = Child<tv::Image>(o, "Services/Wheel");
    mServiceWheelCount = Child<tv::Text>(o, "Services/Wheel/Count");
    mServiceEngine = Child<tv::Image>(o, "Services/Engine");
    mServiceEngineCount = Child<tv::Text>(o, "Services/Engine/Count");
    mServiceChassis = Child<tv::Image>(o, "Services/Chassis");
    mServiceChassisCount = Child<tv::Text>(o, "Services/Chassis/Count");
    mServiceLight = Child<tv::Image>(o, "Services/Light");
    mServiceLightCount = Child<tv::Text>(o, "Services/Light/Count");
    mCondition = Child<tv::Text>(o, "Condition/Percent");
}

void ParkingItem::Set(const std::shared_ptr<Order>& order) {
    FindChildren();
    // The old miniature goes back before the job changes, and before the null check, so Set with a
    // null order also leaves an empty holder.
    OrderItem::ReleaseMiniature(mCarRect.get());
    mOrder = order;
    if (!order) return;
    // Showing a job also writes to it: from here on its status is Parking.
    order->mStatus = OrderStatusState::Parking;
    OrderItem::ShowMiniature(mCarRect.get(), *order);
    if (tv::Image* client = mClient.get()) client->sprite = Content::GetIcon("Client_" + std::to_string(order->mClient));
    SetText(mBonusTime, Helper::ToTime(order->mTime));
    SetShown(mConditionRect, true);
    SetText(mCondition, order->GetConditionPercent());
    SetText(mPoints, std::to_string(order->mPlayerPoints));
    // Both layouts set every position and visibility, because a reused entry may have shown the
    // other kind before. An auction job has points at (38, -32) and condition at (-80, -32), with
    // client, cash and bonus time hidden; any other job has them at (136, -77) and (-80, -77),
    // below the bonus time at y -28.
    const bool auction = order->mType == OrderState::Auction;
    Place(mPointsRect, auction ? 38.0f : 136.0f, auction ? -32.0f : -77.0f);
    Place(mConditionRect, -80.0f, auction ? -32.0f : -77.0f);
    Place(mBonusTimeRect, 136.0f, -28.0f);
    SetShown(mBonusTimeRect, !auction);
    SetShown(mClient, !auction);
    SetShown(mCash, !auction);
    if (!auction) SetText(mCash, Helper::ToCash(order->mCash));
    // Four kinds of work have an icon here; the entry has no slot for Window or Dashboard work.
    SetService(UnitState::Wheel, mServiceWheel.get(), mServiceWheelCount.get());
    SetService(UnitState::Engine, mServiceEngine.get(), mServiceEngineCount.get());
    SetService(UnitState::Chassis, mServiceChassis.get(), mServiceChassisCount.get());
    SetService(UnitState::Light, mServiceLight.get(), mServiceLightCount.get());
}

void ParkingItem::SetService(UnitState type, tv::Image* icon, tv::Text* count) {
    BoardPage::SetService(*this, type, icon, count);
}

void ParkingItem::OnClick() {
    if (!mOrder) return;
    Audio::PlayOneTime(SoundType::Tap);
    PanelQuestion* question = Interface::mPanelQuestion.get();
    if (!question) return;
    // The answer acts only while this entry still shows this job (entries are reused).
    tv::Ref<ParkingItem> self(this);
    const std::shared_ptr<Order> job = mOrder;
    // The wording depends on whether the lift is occupied at the moment of the tap. OrderAccept
    // looks at the lift again when the answer comes, so a change in between is still handled.
    question->Set(
        OrderLift::mOrder ? TranslateState::CarReplace : TranslateState::CarFromParking,
        [self, job] {
            if (ParkingItem* item = self.get(); item && item->mOrder == job) item->OrderAccept();
        },
        [] {});
    question->Show();
}

void ParkingItem::OrderAccept() {
    // The copy is needed because Remove below refreshes the page, which hands this very entry back
    // to the pool while the function is still running. After that, only the copy and static
    // members are used.
    const std::shared_ptr<Order> job = mOrder;
    // Only a job still parked comes to the lift.
    if (!job || std::find(ParkingList::mItems.begin(), ParkingList::mItems.end(), job) == ParkingList::mItems.end())
        return;
    // The lift is emptied first so that its job is not lost. With A and B parked and C on the
    // lift, accepting A gives A, B, C in the parking, then B, C, and A goes on the lift.
    if (OrderLift::mOrder) PanelParking::ParkLift();
    PanelParking::Remove(job);
    PanelParking::PutOnLift(job);
    PanelParking::BindLiftButton();
    if (PanelParking* page = Interface::mPanelParking.get()) page->Back();
    if (Workshop* workshop = Workshop::instance.get()) workshop->Show();
}

// ---------------------------------------------------------------- PanelParking

void PanelParking::Add(const std::shared_ptr<Order>& order) {
    if (!order) return;
    // The pointer is the job's identity throughout, for finding its entry as well as for removing
    // it, so a job may be listed once only.
    if (std::find(ParkingList::mItems.begin(), ParkingList::mItems.end(), order) != ParkingList::mItems.end()) {
        tv::Log::Warning("Job already in the parking");
        return;
    }
    ParkingList::Add(order);
    if (PanelParking* page = Interface::mPanelParking.get()) page->Refresh();
}

void PanelParking::Remove(const std::shared_ptr<Order>& order) {
    // The list changes first: Refresh drops an entry because it no longer finds the job there.
    ParkingList::Remove(order);
    if (PanelParking* page = Interface::mPanelParking.get()) page->Refresh();
}

void PanelParking::ParkLift() {
    // Taken before RemoveCar, so the job stays alive and known between leaving the lift and
    // joining the list.
    const std::shared_ptr<Order> lifted = OrderLift::mOrder;
    if (!lifted) return;
    OrderLift::RemoveCar();
    Add(lifted);
}

// Does not park a job already on the lift; the caller does that first with ParkLift, as
// OrderAccept does.
void PanelParking::PutOnLift(const std::shared_ptr<Order>& order) {
    if (!order) return;
    if (Workshop* workshop = Workshop::instance.get()) workshop->Show();
    OrderLift::SetOrder(order);
}

void PanelParking::ToParking() {
    if (!OrderLift::mOrder) return;
    PanelQuestion* question = Interface::mPanelQuestion.get();
    if (!question) return;
    const std::shared_ptr<Order> job = OrderLift::mOrder;
    question->Set(
        TranslateState::CarToParking,
        [job] {
            // Only the bike asked about; a later one stays on the lift.
            if (OrderLift::mOrder != job) return;
            ParkLift();
            // With the lift empty, the side button has no bike to park.
            if (PanelRightSingle* single = Interface::mPanelRightSingle.get()) single->Hide();
        },
        [] {});
    question->Show();
}

void PanelParking::BindLiftButton() {
    // The callback captures nothing and ToParking reads the lift when pressed, so one binding
    // serves any later bike and binding again does no harm.
    PanelRightSingle::onClick = [] { ToParking(); };
    if (PanelRightSingle* single = Interface::mPanelRightSingle.get()) single->Show();
}

void PanelParking::Refresh() {
    const auto& parked = ParkingList::mItems;
    // Runs backwards so that an erase does not shift entries still to be checked. An entry goes
    // when its object is gone, when it has no job or when its job is no longer parked.
    for (std::size_t i = mItems.size(); i-- > 0;) {
        ParkingItem* item = mItems[i].get();
        if (item && item->mOrder && std::find(parked.begin(), parked.end(), item->mOrder) != parked.end()) continue;
        if (item) {
            // The miniature has its own way back to the pool; left in place, it would go away with
            // the entry.
            OrderItem::ReleaseMiniature(item->mCarRect.get());
            PoolManager::DestroyParkingItem(item->gameObject());
        }
        mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Rebuilt in parking order, reusing entries. With entries A, B, C and parked jobs A, C, D, B
    // has gone above, A and C are kept as they are, and D gets a new entry; Set runs for D alone,
    // which keeps the call in each frame cheap.
    std::vector<tv::Ref<ParkingItem>> items;
    for (const auto& order : parked) {
        ParkingItem* found = BoardPage::ItemOf(mItems, order.get());
        if (!found && !mNoTemplate) {
            tv::SceneObject* obj = mItemsContent ? PoolManager::CreateParkingItem(mItemsContent->gameObject()) : nullptr;
            found = obj ? obj->GetComponent<ParkingItem>() : nullptr;
            if (!found) {
                if (obj) PoolManager::DestroyParkingItem(obj);
                tv::Log::Warning("Not found parking entry: Prefabs/UI/ParkingItem");
                // Refresh runs every frame while the page updates, so without this flag a missing
                // template or list would be tried and logged each time.
                mNoTemplate = true;
            } else {
                found->Set(order);
                found->gameObject()->SetActive(IsListed());
            }
        }
        if (found) items.emplace_back(found);
    }
    mItems = std::move(items);
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (ParkingItem* item = mItems[i].get()) item->gameObject()->SetSiblingIndex(static_cast<int>(i));
    if (tv::Text* info = mInfo.get()) info->gameObject()->SetActive(mItems.empty());
}

void PanelParking::Awake() {
    PanelMain::Awake();
    if (tv::SceneObject* info = gameObject()->Find("Info")) mInfo = info->GetComponent<tv::Text>();
    if (!mInfo) tv::Log::Warning("Not found parking element: Info");
    if (tv::SceneObject* content = gameObject()->Find("Items/Viewport/Content"))
        mItemsContent = content->GetComponent<tv::RectTransform>();
    if (!mItemsContent) tv::Log::Warning("Not found parking list: Items/Viewport/Content");
}

void PanelParking::Start() {
    PanelMain::Start();
    if (tv::Text* info = mInfo.get()) info->SetText(Localization::Get(TranslateState::EmptyParking));
}

// The parking may change without the page (the jobs file, the bidding): while shown, the entries
// follow it every frame.
void PanelParking::Update() { Refresh(); }

void PanelParking::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    // Entries are brought up to date first, then all hidden, so the reveal starts from the current
    // list. A reveal still running is stopped, so two never work on the same entries.
    Refresh();
    for (const auto& ref : mItems)
        if (ParkingItem* item = ref.get()) item->gameObject()->SetActive(false);
    PanelTop::Unlock();
    if (mReveal) StopRoutine(mReveal);
    mReveal = StartRoutine(ShowObjectOneByOne());
}

tv::Routine PanelParking::ShowObjectOneByOne() {
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        // The first entry needs no wait and the others follow a frame apart, so three entries take
        // two waits. The size is checked again after the wait because Refresh may have shortened
        // the list meanwhile.
        if (i > 0) co_await tv::NextFrame{};
        if (i < mItems.size())
            if (ParkingItem* item = mItems[i].get()) item->gameObject()->SetActive(true);
    }
    mReveal = 0;
}

void PanelParking::Hide() {
    PanelMain::Hide();
    // A reveal left running would switch entries back on after the page has closed.
    if (mReveal) StopRoutine(mReveal);
    mReveal = 0;
    for (const auto& ref : mItems)
        if (ParkingItem* item = ref.get()) item->gameObject()->SetActive(false);
    PanelTop::Unlock();
}

void PanelParking::Back() { Home(); }
