/*
 * Lists the jobs of AuctionBoard as entries and opens the bidding dialog for the one tapped. The
 * board keeps the countdown flags; an entry shares ownership of its job and looks up the board's
 * record again at each use, so taps and flag writes do nothing once the job has left. The
 * BoardPage templates do the work this page shares with PanelOrders, and this code supplies the
 * auction types, the pool and the texts. Show runs Refresh before the reveal routine walks the
 * entries, and Update repeats Refresh while the page is shown.
 */
#include "game/jobs/PanelAuctions.h"

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/PoolManager.h"
#include "game/jobs/BoardPage.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PanelAuction.h"
#include "game/jobs/PanelOrders.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

#include <algorithm>
#include <string>

namespace {

const BoardPage::EntryPool kPool{&PoolManager::CreateAuctionItem, &PoolManager::DestroyAuctionItem,
                                 "Not found auction entry: Prefabs/UI/AuctionItem"};

using BoardPage::Child;
using BoardPage::SetText;

} // namespace

// ---------------------------------------------------------------- AuctionItem

void AuctionItem::Awake() { FindChildren(); }

// Entries made under a hidden page are filled before their first activation.
void AuctionItem::FindChildren() {
    // The flag goes up before the lookups, so an element missing from the template is searched for
    // once and not again at each Set.
    if (mFound) return;
    mFound = true;
    tv::SceneObject* o = gameObject();
    mCarRect = Child<tv::RectTransform>(o, "Car");
    mBackground = GetComponent<tv::Image>();
    mCash = Child<tv::Text>(o, "Cash");
    mPoints = Child<tv::Text>(o, "Points/Count");
    mTime = Child<tv::Text>(o, "Time");
    BoardPage::FindServices(mServices, o);
    mCondition = Child<tv::Text>(o, "Condition/Percent");
}

AuctionBoardEntry* AuctionItem::Entry() const { return mOrder ? AuctionBoard::Find(mOrder.get()) : nullptr; }

bool AuctionItem::Timing() const {
    const AuctionBoardEntry* entry = Entry();
    return entry && entry->mTiminig;
}

void AuctionItem::SetTiming(bool timing) {
    if (AuctionBoardEntry* entry = Entry()) entry->mTiminig = timing;
}

// A null order empties the entry: the miniature is given back and the job dropped, while the old
// texts stay as they were.
void AuctionItem::Set(const std::shared_ptr<Order>& order) {
    FindChildren();
    OrderItem::ReleaseMiniature(mCarRect.get());
    mOrder = order;
    if (!order) return;
    // The flag is reached through mOrder, so this has to follow the assignment above.
    SetTiming(true);
    OrderItem::ShowMiniature(mCarRect.get(), *order);
    SetText(mCash, Helper::ToCash(order->mPrice));
    SetText(mPoints, std::to_string(order->mPlayerPoints));
    SetText(mTime, Helper::ToMinutesTime(order->mAvailableTime));
    SetText(mCondition, order->GetConditionPercent());
    BoardPage::SetServices(*this, mServices);
    SetBackground();
}

void AuctionItem::SetService(UnitState type, tv::Image* icon, tv::Text* count) { BoardPage::SetService(*this, type, icon, count); }

void AuctionItem::SetBackground() { BoardPage::SetBackground(*this); }

bool AuctionItem::UpdateTime() { return BoardPage::UpdateTime(*this, Entry() != nullptr); }

// Unlike OrderItem::OnClick, this leaves the countdown flag alone. The dialog receives the entry
// along with the job and can reach the flag through SetTiming.
void AuctionItem::OnClick() {
    if (!mOrder || !Entry()) return;
    mOrder->mNew = false;
    SetBackground();
    if (PanelAuction* dialog = Interface::mPanelAuction.get()) {
        dialog->Set(mOrder, this);
        dialog->Show();
    }
    Audio::PlayOneTime(SoundType::Tap);
}

// ---------------------------------------------------------------- PanelAuctions

void PanelAuctions::Tick() { BoardPage::Tick<AuctionBoard>(Interface::mPanelAuctions.get()); }

void PanelAuctions::UpdateTime() { BoardPage::UpdateTime<AuctionBoard>(*this); }

void PanelAuctions::Add(const std::shared_ptr<Order>& auction) {
    BoardPage::Add<AuctionBoard>(*this, auction, "Auction already on the board");
}

void PanelAuctions::Remove(const std::shared_ptr<Order>& order) { BoardPage::Remove<AuctionBoard>(*this, order); }

void PanelAuctions::Refresh() {
    // A paused auction job (its bidding open) stays paused.
    BoardPage::SyncEntries<AuctionBoard>(mItems, mItemsContent.get(), mNoTemplate, kPool,
                                         [](AuctionItem& item, const AuctionBoardEntry& entry) { item.Set(entry.mOrder); });
}

void PanelAuctions::Awake() {
    PanelMain::Awake();
    AuctionBoard::firstrun = true;
    if (tv::SceneObject* content = gameObject()->Find("Items/Viewport/Content"))
        mItemsContent = content->GetComponent<tv::RectTransform>();
    if (!mItemsContent) tv::Log::Warning("Not found auction board list: Items/Viewport/Content");
}

// The board may change without the page (the jobs file, the bidding): while shown, the entries
// follow it every frame.
void PanelAuctions::Update() { Refresh(); }

void PanelAuctions::Show() {
    mPanelSelected = this;
    PanelMain::Show();
    PanelTop::Unlock();
    Refresh();
    // A reveal left over from an earlier Show is stopped first, or two routines would walk the
    // list at once.
    if (mReveal) StopRoutine(mReveal);
    mReveal = StartRoutine(ShowObjectOneByOne());
}

// The first entry, then five a frame.
tv::Routine PanelAuctions::ShowObjectOneByOne() {
    // With twelve entries, entry 0 comes in the first step, 1 to 5 a frame later, then 6 to 10,
    // then 11. The size is read again after each wait, because Refresh may change the list in
    // between.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (AuctionItem* item = mItems[i].get()) item->gameObject()->SetActive(true);
        if (i % 5 == 0 && i + 1 < mItems.size()) co_await tv::NextFrame{};
    }
    mReveal = 0;
}

void PanelAuctions::Hide() {
    PanelMain::Hide();
    if (mReveal) StopRoutine(mReveal);
    mReveal = 0;
    // The board's own Hide comes before the loop, so the backgrounds are redrawn from the state it
    // leaves. Switching the entries off lets the next Show reveal them one by one again.
    AuctionBoard::Hide();
    for (const auto& ref : mItems) {
        if (AuctionItem* item = ref.get()) {
            item->gameObject()->SetActive(false);
            item->SetBackground();
        }
    }
    PanelTop::Unlock();
}

void PanelAuctions::Back() { Home(); }
