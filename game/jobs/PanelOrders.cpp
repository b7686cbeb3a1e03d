/*
 * Lists the jobs of OrderBoard and takes the chosen one from offer to lift. A tap stops the job's
 * countdown and opens the start dialog; accepting moves the job to the lift, with a question first
 * when the lift is taken, and cancelling lets the countdown run on. The answers come later through
 * callbacks, so each step checks again that the entry still shows that job and that the job is
 * still on the board. The miniature helpers also serve the auction entries and the settlement
 * dialog.
 */
#include "game/jobs/PanelOrders.h"

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/PoolManager.h"
#include "game/jobs/BoardPage.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PanelParking.h"
#include "game/jobs/PanelStartOrder.h"
#include "game/minigames/Tutorial.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"

#include <algorithm>
#include <string>

namespace {

const BoardPage::EntryPool kPool{&PoolManager::CreateOrderItem, &PoolManager::DestroyOrderItem,
                                 "Not found order entry: Prefabs/UI/OrderItem"};

using BoardPage::Child;
using BoardPage::SetText;

void SetActive(tv::Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

// Goes through the page when there is one, so that its entries can follow; otherwise only the
// board is changed.
void RemoveFromBoard(const std::shared_ptr<Order>& order) {
    if (PanelOrders* panel = Interface::mPanelOrders.get()) panel->Remove(order);
    else OrderBoard::Remove(order);
}

void CloseBoard() {
    if (PanelOrders* panel = Interface::mPanelOrders.get()) panel->Back();
}

} // namespace

// ---------------------------------------------------------------- OrderItem

void OrderItem::Awake() { FindChildren(); }

// Entries made under a hidden page are filled before their first activation.
void OrderItem::FindChildren() {
    // Awake and Fill both call this, and whichever comes first does the lookups.
    if (mFound) return;
    mFound = true;
    tv::SceneObject* o = gameObject();
    mCarRect = Child<tv::RectTransform>(o, "Car");
    mRect = GetComponent<tv::RectTransform>();
    mBackground = GetComponent<tv::Image>();
    mClient = Child<tv::Image>(o, "Client");
    mCash = Child<tv::Text>(o, "Cash");
    mPoints = Child<tv::Text>(o, "Points/Count");
    mTime = Child<tv::Text>(o, "Time");
    mBonusTime = Child<tv::Text>(o, "BonusTime/Count");
    mPremiumKorvex = Child<tv::Image>(o, "PremiumKorvex");
    BoardPage::FindServices(mServices, o);
}

// The holder's first child is taken to be the miniature, so nothing else may stand in front of it
// there. An empty holder is left alone.
void OrderItem::ReleaseMiniature(tv::RectTransform* holder) {
    if (!holder) return;
    if (tv::SceneObject* old = holder->gameObject()->GetChild(0)) PoolManager::DestroyCarUI(old);
}

void OrderItem::ShowMiniature(tv::RectTransform* holder, const Order& order) {
    if (!holder) return;
    // Releasing first keeps a holder from ever carrying two miniatures.
    ReleaseMiniature(holder);
    const std::string name = "UI" + ToString(order.mCar);
    tv::SceneObject* car = PoolManager::CreateCarUI(Content::GetItemUI(name), holder->gameObject(), name);
    if (!car) return;
    // Miniatures come from a pool and may carry the place, scale and colour of their last use, so
    // all three are set again.
    if (auto* rect = car->GetComponent<tv::RectTransform>()) rect->anchoredPosition = tv::Vec2(0.0f);
    car->transform().localScale = tv::Vec3(1.0f);
    if (tv::SceneObject* mask = car->Find("Mask"))
        if (auto* image = mask->GetComponent<tv::Image>()) image->color = order.mColor;
}

// Null when no slot has this kind of work, and also when the slot's icon is missing.
tv::Image* ServiceIcon(const ServiceSlots& slots, UnitState type) {
    for (const ServiceSlot& slot : slots)
        if (slot.type == type) return slot.icon.get();
    return nullptr;
}

// Looked up at each use instead of being stored. Null means no job or a job that has left the
// board, and the steps from tap to lift use this as their test.
OrderBoardEntry* OrderItem::Entry() const { return mOrder ? OrderBoard::Find(mOrder.get()) : nullptr; }

bool OrderItem::Timing() const {
    const OrderBoardEntry* entry = Entry();
    return entry && entry->mTiminig;
}

void OrderItem::SetTiming(bool timing) {
    if (OrderBoardEntry* entry = Entry()) entry->mTiminig = timing;
}

void OrderItem::Set(const std::shared_ptr<Order>& order) { Fill(order, false); }

void OrderItem::SetTutorial(const std::shared_ptr<Order>& order) { Fill(order, true); }

// The tutorial offer hides its time, leaves its points and bonus time unwritten and has its own
// client; its countdown is off.
void OrderItem::Fill(const std::shared_ptr<Order>& order, bool tutorial) {
    FindChildren();
    // Released before the null check, so filling with no order empties the entry.
    ReleaseMiniature(mCarRect.get());
    mOrder = order;
    if (!order) return;
    ShowMiniature(mCarRect.get(), *order);
    // Written in both cases, because an entry reused after the tutorial would otherwise keep its
    // time hidden.
    SetActive(mTime.get(), !tutorial);
    if (tv::Image* client = mClient.get())
        client->sprite = Content::GetIcon("Client_" + std::to_string(tutorial ? 11 : order->mClient));
    SetText(mTime, Helper::ToMinutesTime(order->mAvailableTime));
    SetText(mCash, Helper::ToCash(order->mCash));
    if (!tutorial) {
        SetText(mPoints, std::to_string(order->mPlayerPoints));
        SetText(mBonusTime, Helper::ToTime(order->mTime));
    }
    SetActive(mPremiumKorvex.get(), order->IsPremium());
    BoardPage::SetServices(*this, mServices);
    SetBackground();
    // Needs mOrder, through which the board's record is found. The flag belongs to the board, so
    // it outlasts this entry.
    SetTiming(!tutorial);
}

void OrderItem::SetService(UnitState typ, tv::Image* icon, tv::Text* count) { BoardPage::SetService(*this, typ, icon, count); }

void OrderItem::SetBackground() { BoardPage::SetBackground(*this); }

bool OrderItem::UpdateTime() { return BoardPage::UpdateTime(*this, Entry() != nullptr); }

void OrderItem::OnClick() {
    if (!mOrder || !Entry()) return;
    // The offer must not run out while the player is deciding; OrderCancel starts the countdown
    // again.
    SetTiming(false);
    mOrder->mNew = false;
    SetBackground();
    if (PanelStartOrder* dialog = Interface::mPanelStartOrder.get()) {
        // The answers go to this entry only while it still shows this job (entries are reused).
        tv::Ref<OrderItem> self(this);
        // Captured by value, so the callbacks can still tell the tapped job from one the entry
        // shows later.
        const std::shared_ptr<Order> job = mOrder;
        dialog->Set(
            job,
            [self, job] {
                if (OrderItem* item = self.get(); item && item->mOrder == job) item->OrderAccept();
            },
            [self, job] {
                if (OrderItem* item = self.get(); item && item->mOrder == job) item->OrderCancel();
            });
        dialog->Show();
    }
    Audio::PlayOneTime(SoundType::Tap);
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

void OrderItem::OrderAccept() {
    // A job that has left the board (accepted already, or taken off meanwhile) is spent.
    if (!mOrder || !Entry()) return;
    // The lift holds one job. With the lift taken, this only asks, and the countdown stays stopped
    // until the answer leads to onReplace or OrderCancel.
    if (OrderLift::mOrder) {
        if (PanelQuestion* question = Interface::mPanelQuestion.get()) {
            tv::Ref<OrderItem> self(this);
            const std::shared_ptr<Order> job = mOrder;
            question->Set(
                TranslateState::CarReplace,
                [self, job] {
                    if (OrderItem* item = self.get(); item && item->mOrder == job) item->onReplace();
                },
                [self, job] {
                    if (OrderItem* item = self.get(); item && item->mOrder == job) item->OrderCancel();
                });
            question->Show();
        }
        return;
    }
    PutOnLift();
}

void OrderItem::onReplace() {
    if (!mOrder || !Entry()) return;
    // The lifted job is parked before the lift is cleared, and the local copy holds it meanwhile.
    // If the lift was emptied while the question was open, there is nothing to park.
    if (std::shared_ptr<Order> lifted = OrderLift::mOrder) {
        ParkingList::Add(lifted);
        OrderLift::RemoveCar();
    }
    PutOnLift();
}

void OrderItem::PutOnLift() {
    // This entry goes back to the pool on the way: keep the job.
    const std::shared_ptr<Order> job = mOrder;
    // The job reaches the lift before it leaves the board, so at no point is it missing from both.
    OrderLift::SetOrder(job);
    RemoveFromBoard(job);
    PanelParking::BindLiftButton();
    CloseBoard();
}

void OrderItem::OrderCancel() {
    // The job may have left the board while the dialog was open; then there is no countdown to
    // restart.
    if (!Entry()) return;
    SetTiming(true);
}

// ---------------------------------------------------------------- PanelOrders

void PanelOrders::Tick() { BoardPage::Tick<OrderBoard>(Interface::mPanelOrders.get()); }

void PanelOrders::UpdateTime() { BoardPage::UpdateTime<OrderBoard>(*this); }

void PanelOrders::Add(const std::shared_ptr<Order>& order) {
    BoardPage::Add<OrderBoard>(*this, order, "Order already on the board");
}

void PanelOrders::Remove(const std::shared_ptr<Order>& order) { BoardPage::Remove<OrderBoard>(*this, order); }

void PanelOrders::Refresh() {
    // The tutorial offer's countdown flag is off from the start.
    BoardPage::SyncEntries<OrderBoard>(mItems, mItemsContent.get(), mNoTemplate, kPool,
                                       [](OrderItem& item, const OrderBoardEntry& entry) {
                                           // The tutorial state is read at the moment an entry is
                                           // filled, so any entry filled during the tutorial takes
                                           // the tutorial form.
                                           if (Tutorial::mActive) item.SetTutorial(entry.mOrder);
                                           else item.Set(entry.mOrder);
                                       });
}

void PanelOrders::Awake() {
    PanelMain::Awake();
    if (tv::SceneObject* content = gameObject()->Find("Items/Viewport/Content"))
        mItemsContent = content->GetComponent<tv::RectTransform>();
    if (!mItemsContent) tv::Log::Warning("Not found order board list: Items/Viewport/Content");
}

// The board may change without the page (the jobs file, the tutorial): while shown, the entries
// follow it every frame.
void PanelOrders::Update() { Refresh(); }

void PanelOrders::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    PanelTop::Unlock();
    // Before the reveal, so that the routine finds an entry for the jobs now on the board.
    Refresh();
    if (mReveal) StopRoutine(mReveal);
    mReveal = StartRoutine(ShowObjectOneByOne());
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

tv::Routine PanelOrders::ShowObjectOneByOne() {
    // One entry a frame, the first without a wait. The index is checked again after the wait
    // because Refresh may have shortened the list: at index 4 with three entries left, the access
    // would run past the end.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (i > 0) co_await tv::NextFrame{};
        if (i < mItems.size())
            if (OrderItem* item = mItems[i].get()) item->gameObject()->SetActive(true);
    }
    mReveal = 0;
}

void PanelOrders::Hide() {
    PanelMain::Hide();
    // A reveal still running would switch entries back on after the loop below has hidden them.
    if (mReveal) StopRoutine(mReveal);
    mReveal = 0;
    // Runs before the loop, so the backgrounds are redrawn from the state the board's own Hide
    // leaves.
    OrderBoard::Hide();
    for (const auto& ref : mItems) {
        if (OrderItem* item = ref.get()) {
            item->gameObject()->SetActive(false);
            item->SetBackground();
        }
    }
    PanelTop::Unlock();
    if (Tutorial::mActive) Tutorial::SetNext("HidePanelOrder");
}

void PanelOrders::Back() { Home(); }
