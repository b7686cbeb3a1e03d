/*
 * Runs the bidding for one auction job, from the opening price to payment and parking. Set loads
 * the job and draws the rivals' limits, and Show triggers their first bid. After that SetBitUp
 * takes in every bid, refills the countdown and schedules the next rival answer as a routine,
 * while Update drains the countdown and TimeIsUp settles the result. mWhoBitUp is 0 for the
 * player, and also before the first bid, and 1 or 2 for a rival; mStopped freezes bidding and
 * countdown. A won job is parked first, and the questions afterwards only decide whether it moves
 * to the lift.
 */
#include "game/jobs/PanelAuction.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PanelAuctions.h"
#include "game/jobs/PanelOrders.h"
#include "game/jobs/PanelParking.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"

#include <algorithm>
#include <string>

const tv::Color PanelAuction::mPriceColor{212.0f / 255.0f, 240.0f / 255.0f, 1.0f, 1.0f};

namespace {

// Red marks an outbid figure or a profit of zero or less, green the top bid or a real profit, and
// yellow a price above the job's own.
const tv::Color kRed{1.0f, 0.25f, 0.2f, 1.0f};
const tv::Color kGreen{0.2f, 0.85f, 0.3f, 1.0f};
const tv::Color kYellow{1.0f, 0.85f, 0.2f, 1.0f};

// A missing element is logged and returned as null. The setters below skip null, so the dialog
// still works without that element.
template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root->Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) tv::Log::Warning("Not found bidding element: " + path);
    return c;
}

void SetText(const tv::Ref<tv::Text>& text, const std::string& value) {
    if (tv::Text* t = text.get()) t->SetText(value);
}

void SetColor(const tv::Ref<tv::Text>& text, const tv::Color& color) {
    if (tv::Text* t = text.get()) t->color = color;
}

void SetShown(const tv::Ref<tv::Text>& text, bool shown) {
    if (tv::Text* t = text.get()) t->gameObject()->SetActive(shown);
}

void SetUsable(const tv::Ref<tv::Button>& button, bool usable) {
    if (tv::Button* b = button.get()) b->interactable = usable;
}

// The fraction is cut off before the helper gets the value with a step of 10.
int N(float x) { return Helper::RoundMultipleIntNoZero(static_cast<int>(x), 10); }

} // namespace

void PanelAuction::Awake() {
    Panel::Awake();
    tv::SceneObject* o = gameObject();
    mClient1 = Child<tv::Image>(o, "Client_1");
    mClient2 = Child<tv::Image>(o, "Client_2");
    mCarRect = Child<tv::RectTransform>(o, "Car");
    mPriceBaseInfo = Child<tv::Text>(o, "PriceBase");
    mPriceActualInfo = Child<tv::Text>(o, "PriceActual");
    mPriceProfitInfo = Child<tv::Text>(o, "PriceProfit");
    mPriceBase = Child<tv::Text>(o, "PriceBase/Cash");
    mPriceActual = Child<tv::Text>(o, "PriceActual/Cash");
    mPriceProfit = Child<tv::Text>(o, "PriceProfit/Cash");
    mPlayerPriceInfo = Child<tv::Text>(o, "Player/Price");
    mClient1PriceInfo = Child<tv::Text>(o, "Client_1/Price");
    mClient2PriceInfo = Child<tv::Text>(o, "Client_2/Price");
    mBidUpPriceInfo = Child<tv::Text>(o, "BidUp/Price");
    mCoins = Child<tv::Text>(o, "Coins/Coins/Count");
    mTimer = Child<tv::Image>(o, "Timer");
    mBidUp = Child<tv::Button>(o, "BidUp");
    mBuyCoins = Child<tv::Button>(o, "Coins");
    mCancel = Child<tv::Button>(o, "Cancel");
}

void PanelAuction::Start() {
    Panel::Start();
    SetText(mPriceBaseInfo, Localization::Get(TranslateState::AuctionBasePrice));
    SetText(mPriceActualInfo, Localization::Get(TranslateState::AuctionPrice));
    SetText(mPriceProfitInfo, Localization::Get(TranslateState::AuctionProfit));
}

// Acts on the entry of the current job, and does nothing without a job or when the board has no
// entry for it.
void PanelAuction::SetEntryTiming(bool timing) {
    if (!mOrder) return;
    if (AuctionBoardEntry* entry = AuctionBoard::Find(mOrder.get())) entry->mTiminig = timing;
}

// Goes through the list panel while it exists, and straight to the board's data otherwise.
void PanelAuction::RemoveFromBoard(const std::shared_ptr<Order>& order) {
    if (PanelAuctions* board = Interface::mPanelAuctions.get()) board->Remove(order);
    else AuctionBoard::Remove(order);
}

void PanelAuction::Set(const std::shared_ptr<Order>& order, AuctionItem* item) {
    // First of all, so that an answer still pending for the previous job cannot bid on the new
    // one.
    StopClientBidUp();
    mOrder = order;
    mAuctionItem.Reset(item);
    mWon = false;
    if (!order) return;
    OrderItem::ShowMiniature(mCarRect.get(), *order);
    SetEntryTiming(false);
    mStopped = false;
    mWhoBitUp = 0;
    mTime = 0.0f;
    SetText(mPriceBase, Helper::ToCash(order->mPrice));
    SetText(mCoins, Helper::ToCoins(order->mPrice));
    // Two different portraits out of 1..4: the second is redrawn until it differs.
    const int a = tv::Random::Range(1, 5);
    int b = tv::Random::Range(1, 5);
    while (b == a) b = tv::Random::Range(1, 5);
    if (tv::Image* c = mClient1.get()) c->sprite = Content::GetIcon("ClientA_" + std::to_string(a));
    if (tv::Image* c = mClient2.get()) c->sprite = Content::GetIcon("ClientA_" + std::to_string(b));
    const float p = static_cast<float>(order->mPrice);
    // Each rival gets a limit of its own, from about 80 to 110 percent of the job's price. A rival
    // may therefore pay more than the bike is listed for.
    const int max1 = N(p * tv::Random::Range(0.8f, 1.1f));
    const int max2 = N(p * tv::Random::Range(0.8f, 1.1f));
    SetPrices(order->mPrice, max1, max2);
    SetShown(mPlayerPriceInfo, false);
    SetShown(mClient1PriceInfo, false);
    SetShown(mClient2PriceInfo, false);
    SetUsable(mBidUp, true);
    SetUsable(mBuyCoins, true);
    SetUsable(mCancel, true);
    mBuyByCoins = false;
}

// Bidding opens at half the price, and five rival steps cover the distance to the average of the
// two limits. For a price of 1000 with limits 800 and 1000 that is an opening of 500, a rival step
// of (900 - 500) / 5 = 80 and a player step of 40.
void PanelAuction::SetPrices(int price, int client1Max, int client2Max) {
    mClient1MaxPrice = client1Max;
    mClient2MaxPrice = client2Max;
    mPrice = N(static_cast<float>(price) * 0.5f);
    mBitUpClientPrice = N((static_cast<float>(mClient1MaxPrice + mClient2MaxPrice) * 0.5f - static_cast<float>(mPrice)) / 5.0f);
    mBitUpPlayerPrice = N(static_cast<float>(mBitUpClientPrice) * 0.5f);
    SetText(mPriceActual, Helper::ToCash(mPrice));
    SetColor(mPriceActual, mPriceColor);
    EnableBitUpPlayer();
}

void PanelAuction::Show() {
    ShowSilent();
    SetEntryTiming(false);
    // The first bid has to come from a rival: the player cannot bid while mWhoBitUp is 0, and Set
    // left the countdown at 0, which only a bid refills.
    ClientBidUp(0.0f);
}

void PanelAuction::Hide() {
    StopClientBidUp();
    Panel::Hide();
}

void PanelAuction::HideSilent() {
    StopClientBidUp();
    Panel::HideSilent();
}

// Clearing mBidWaiting as well keeps ClientBidUp from storing the id of a round that has already
// been stopped.
void PanelAuction::StopClientBidUp() {
    if (mBidRoutine) StopRoutine(mBidRoutine);
    mBidRoutine = 0;
    mBidWaiting = 0;
}

// Starts a new round and drops the one still waiting, so at most one rival answer is pending.
void PanelAuction::ClientBidUp(float waitTime) {
    StopClientBidUp();
    if (!mOrder) return;
    // A round without a wait may start the next one before this call returns.
    const int gen = ++mBidGen;
    const int id = StartRoutine(ClientBidUpRoutine(waitTime, gen));
    // Keeps the id only if this round is still the newest and is really waiting. If round 1 runs
    // without a wait and its bid starts round 2, then 1 no longer equals mBidGen here and the id
    // of round 2 is not overwritten.
    if (gen == mBidGen && mBidWaiting == gen) mBidRoutine = id;
}

tv::Routine PanelAuction::ClientBidUpRoutine(float waitTime, int gen) {
    // Worked out before the wait, so the figure follows the latest bid at once: a job of 1000 at a
    // bid of 600 shows 400.
    const int profit = mOrder ? mOrder->mPrice - mPrice : 0;
    SetText(mPriceProfit, Helper::ToCash(profit));
    SetColor(mPriceProfit, profit <= 0 ? kRed : kGreen);
    if (waitTime > 0.0f) {
        mBidWaiting = gen;
        co_await tv::WaitSeconds{waitTime};
    }
    // Cleared before the rival answers, because the answer leads back to ClientBidUp, which would
    // otherwise stop the routine that is running right now.
    mBidWaiting = 0;
    mBidRoutine = 0;
    // A panel that closed meanwhile takes no more bids.
    if (!isActiveAndEnabled() || IsHiding() || mStopped || !mOrder) co_return;
    RivalAnswers();
}

// A rival never outbids itself: with one on top only the other may answer. If that one has reached
// its limit nobody bids, and the countdown decides unless the player steps in. Each branch raises
// mPrice first, since SetBitUp reads it.
void PanelAuction::RivalAnswers() {
    if (mWhoBitUp == 2) {
        if (mPrice < mClient1MaxPrice) {
            mPrice += mBitUpClientPrice;
            SetBitUp(1);
        }
    } else if (mWhoBitUp == 1) {
        if (mPrice < mClient2MaxPrice) {
            mPrice += mBitUpClientPrice;
            SetBitUp(2);
        }
    } else if (mPrice < mClient1MaxPrice) {
        // Read before the price goes up, so both rivals are judged by the same price. If both can
        // still bid, each answers half the time.
        const bool both = mPrice < mClient2MaxPrice;
        mPrice += mBitUpClientPrice;
        SetBitUp(both && tv::Random::Range(0, 10) >= 5 ? 2 : 1);
    } else if (mPrice < mClient2MaxPrice) {
        mPrice += mBitUpClientPrice;
        SetBitUp(2);
    }
}

// Expects mPrice to hold the new bid already. Every bid, by the player or a rival, goes through
// here, which keeps the countdown, the labels and the next answer in step.
void PanelAuction::SetBitUp(int who) {
    mWhoBitUp = who;
    SetColor(mPlayerPriceInfo, kRed);
    SetColor(mClient1PriceInfo, kRed);
    SetColor(mClient2PriceInfo, kRed);
    // A step may overshoot the rival's limit: at 880 with a step of 80 and a limit of 900, the bid
    // becomes 900 and not 960. This must come before the price is shown or the player's next bid
    // is derived from it.
    if (who == 1 && mClient1MaxPrice < mPrice) mPrice = mClient1MaxPrice;
    if (who == 2 && mClient2MaxPrice < mPrice) mPrice = mClient2MaxPrice;
    const tv::Ref<tv::Text>& top = who == 0 ? mPlayerPriceInfo : who == 1 ? mClient1PriceInfo : mClient2PriceInfo;
    SetShown(top, true);
    SetColor(top, kGreen);
    SetText(top, Helper::ToCash(mPrice));
    EnableBitUpPlayer();
    mTime = mTimeToBit;
    SetText(mPriceActual, Helper::ToCash(mPrice));
    SetColor(mPriceActual, mOrder && mPrice > mOrder->mPrice ? kYellow : mPriceColor);
    // The answer comes after a quarter to three quarters of the bidding time, 1.25 to 3.75 seconds
    // out of 5, so it falls before the countdown ends. The wait also ends the chain of calls,
    // since the next round does not bid at once.
    ClientBidUp(mTimeToBit * tv::Random::Range(0.25f, 0.75f));
}

void PanelAuction::EnableBitUpPlayer() {
    mPlayerPrice = mPrice + mBitUpPlayerPrice;
    SetText(mBidUpPriceInfo, Helper::ToCash(mPlayerPrice));
    SetShown(mBidUpPriceInfo, true);
    tv::Button* button = mBidUp.get();
    tv::Image* image = button ? button->GetComponent<tv::Image>() : nullptr;
    // Cash must exceed the bid; having exactly that amount is not enough. The player also cannot
    // raise while already on top.
    if (Player::mCash <= mPlayerPrice || mWhoBitUp == 0) {
        if (image) image->color = mColorDisabled;
        SetUsable(mBidUp, false);
        SetShown(mBidUpPriceInfo, false);
        return;
    }
    if (image) image->color = mColorNormal;
    SetUsable(mBidUp, true);
    SetColor(mBidUpPriceInfo, mOrder && mPlayerPrice > mOrder->mPrice ? kYellow : mPriceColor);
}

void PanelAuction::Update() {
    // While stopped, the countdown keeps its value, which lets onCoinsNo carry on from where it
    // was.
    if (!mOrder || mStopped || IsHiding()) return;
    mTime -= tv::Time::deltaTime;
    if (tv::Image* timer = mTimer.get()) timer->fillAmount = mTime > 0.0f ? mTime / mTimeToBit : 0.0f;
    if (mTime <= 0.0f) TimeIsUp();
}

void PanelAuction::TimeIsUp() {
    SetUsable(mBidUp, false);
    SetUsable(mBuyCoins, false);
    SetUsable(mCancel, false);
    Hide();
    // Keeps the job alive and at hand after mOrder is cleared.
    const std::shared_ptr<Order> job = mOrder;
    if (mWhoBitUp != 0) {
        mStopped = true;
        mOrder.reset();
        RemoveFromBoard(job);
        return;
    }
    if (!mBuyByCoins) {
        // The cause lives only in this block, around the payment.
        Ledger::Cause cause("auction", job->LedgerId());
        Player::SetCash(-mPrice);
        job->mCosts = mPrice;
    }
    mStopped = true;
    Player::SetAuction();
    Win();
    if (PanelQuestion* question = Interface::mPanelQuestion.get()) {
        // The question may outlast the panel, so its answers hold a Ref and check it before use.
        tv::Ref<PanelAuction> self(this);
        question->Set(
            TranslateState::CongratulationsAuction,
            [self] {
                if (PanelAuction* p = self.get()) p->SetCar();
            },
            [self] {
                if (PanelAuction* p = self.get()) p->onNo();
            });
        question->Show();
    } else {
        // With no question panel to ask, the won job goes on as if the answer were yes.
        SetCar();
    }
}

// The won job leaves the board for the parking in the step that pays for it: a save at any
// question after the win finds it parked, never open for bids again.
void PanelAuction::Win() {
    // mOrder stays set after the win, because the answers to the questions find the job through
    // WonParked until TakeWon releases it.
    mWon = true;
    RemoveFromBoard(mOrder);
    PanelParking::Add(mOrder);
}

// Compares by pointer, so it is false once the job has left the parking some other way; the
// answers that rely on it then do nothing.
bool PanelAuction::WonParked() const {
    return mWon && mOrder &&
           std::find(ParkingList::mItems.begin(), ParkingList::mItems.end(), mOrder) != ParkingList::mItems.end();
}

std::shared_ptr<Order> PanelAuction::TakeWon() {
    if (!WonParked()) return nullptr;
    // Reset together with mOrder, so a second answer to the same question gets null and cannot
    // place the job twice.
    mWon = false;
    std::shared_ptr<Order> job = std::move(mOrder);
    mOrder.reset();
    return job;
}

// The lift must be free: SetCar checks that and onReplace clears it first. The job leaves the
// parking before it goes on the lift, so it is not held in both places.
void PanelAuction::PutOnLift() {
    const std::shared_ptr<Order> job = TakeWon();
    if (!job) return;
    PanelParking::Remove(job);
    PanelParking::PutOnLift(job);
    PanelParking::BindLiftButton();
    if (PanelAuctions* board = Interface::mPanelAuctions.get()) board->Back();
}

void PanelAuction::SetCar() {
    if (!WonParked()) return;
    if (!OrderLift::mOrder) {
        PutOnLift();
        return;
    }
    PanelQuestion* question = Interface::mPanelQuestion.get();
    // The job simply stays parked when there is no way to ask about replacing the bike on the
    // lift.
    if (!question) return;
    tv::Ref<PanelAuction> self(this);
    question->Set(
        TranslateState::CarReplace,
        [self] {
            if (PanelAuction* p = self.get()) p->onReplace();
        },
        [self] {
            if (PanelAuction* p = self.get()) p->onNo();
        });
    question->Show();
}

void PanelAuction::onReplace() {
    if (!WonParked()) return;
    // The bike on the lift is parked first, to make room for the won one.
    PanelParking::ParkLift();
    PutOnLift();
}

// The won job is parked already: it stays there.
void PanelAuction::onNo() {
    // The returned pointer can be dropped, because the parking list holds the job.
    if (!TakeWon()) return;
    if (PanelAuctions* board = Interface::mPanelAuctions.get()) {
        board->Hide();
        board->Back();
    }
}

void PanelAuction::onBidUp() {
    if (!mOrder || mStopped || IsHiding()) return;
    tv::Button* button = mBidUp.get();
    if (button && !button->interactable) return;
    StopClientBidUp();
    // Bids exactly the amount EnableBitUpPlayer put on the button. SetBitUp then derives the next
    // one from it.
    mPrice = mPlayerPrice;
    SetBitUp(0);
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelAuction::onCancel() {
    if (IsHiding()) return;
    StopClientBidUp();
    Hide();
    const std::shared_ptr<Order> job = mOrder;
    mOrder.reset();
    mStopped = true;
    if (job) {
        SetEntryTiming(true);
        RemoveFromBoard(job);
    }
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelAuction::onCoins() {
    if (!mOrder || mStopped || IsHiding()) return;
    StopClientBidUp();
    // Freezes the countdown while the question is open; mTime and the top bidder are kept in case
    // the player declines.
    mStopped = true;
    Hide();
    mBuyByCoins = true;
    const int coins = Helper::ToCoinsVal(mOrder->mPrice);
    PanelQuestion* question = Interface::mPanelQuestion.get();
    if (!question) {
        onCoinsNo();
        return;
    }
    tv::Ref<PanelAuction> self(this);
    // The answers compare this with mOrder, so one that arrives after the panel was given another
    // job is ignored.
    const std::shared_ptr<Order> job = mOrder;
    question->Set(
        TranslateState::CoinsAuctionBuy,
        [self, job] {
            if (PanelAuction* p = self.get(); p && p->mOrder == job) p->onCoinsYes();
        },
        [self, job] {
            if (PanelAuction* p = self.get(); p && p->mOrder == job) p->onCoinsNo();
        },
        coins);
    question->Show();
}

void PanelAuction::onCoinsYes() {
    if (!mOrder || !mBuyByCoins) return;
    tv::Ref<PanelAuction> self(this);
    const std::shared_ptr<Order> job = mOrder;
    Ledger::Cause cause("auction", job->LedgerId());
    // The price in coins comes from the job's own price, not from the current bid. A failed
    // purchase takes the same way back to the bidding as a no.
    Player::BuyByCoins(
        Helper::ToCoinsVal(mOrder->mPrice),
        [self, job] {
            PanelAuction* p = self.get();
            if (!p || p->mOrder != job) return;
            p->Win();
            p->SetCar();
        },
        [self, job] {
            if (PanelAuction* p = self.get(); p && p->mOrder == job) p->onCoinsNo();
        });
}

void PanelAuction::onCoinsNo() {
    if (!mOrder || !mBuyByCoins) return;
    // Not Show, which would make a rival answer at once.
    ShowSilent();
    // The share of the countdown that is left limits the wait: with 2 of 5 seconds remaining it is
    // 0.4, so the rival answers within 2 seconds, before time runs out.
    const float left = mTime > 0.0f ? mTime / mTimeToBit : 0.0f;
    // Must be cleared before ClientBidUp, since a round ends without a bid while mStopped is set.
    mStopped = false;
    mBuyByCoins = false;
    ClientBidUp(mTimeToBit * tv::Random::Range(0.0f, left));
}

nlohmann::json PanelAuction::DumpState() {
    const PanelAuction* p = Interface::mPanelAuction.get();
    if (!p || !p->IsListed()) return nullptr;
    return {{"price", p->mPrice},
            {"playerPrice", p->mPlayerPrice},
            {"who", p->mWhoBitUp},
            {"time", p->mTime},
            {"stopped", p->mStopped},
            {"byCoins", p->mBuyByCoins},
            {"canBid", p->mBidUp && p->mBidUp->interactable},
            {"auctionPrice", p->mOrder ? p->mOrder->mPrice : 0}};
}
