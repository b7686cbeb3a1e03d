/*
 * Settles the job on the lift: works out what it earned, counts the figures up on screen and pays
 * through one of three ways out. Set computes every total at once, and the counting driven by
 * Update changes only the shown values, so the pay does not depend on how far the counting got.
 * Client jobs and all others follow different sums. Each way out goes through Settle, which takes
 * mOrder away and so acts once. The second half of a double pay is kept outside the panel, because
 * the video answers after the dialog has been told to hide.
 */
#include "game/jobs/PanelEndOrder.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Services.h"
#include "game/career/Achievement.h"
#include "game/core/Audio.h"
#include "game/core/Data.h"
#include "game/core/Helper.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PanelOrders.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/minigames/Tutorial.h"
#include "game/platform/Native.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelTop.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Workshop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

const tv::Color kRed{1.0f, 0.25f, 0.2f, 1.0f};
const tv::Color kYellow{1.0f, 0.85f, 0.2f, 1.0f};
const tv::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// A path may reach into a nested element, as in "Points/Count". A missing one gives a warning and
// null, which the helpers below skip.
template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root->Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) tv::Log::Warning("Not found settlement element: " + path);
    return c;
}

void SetText(const tv::Ref<tv::Text>& text, const std::string& value) {
    if (tv::Text* t = text.get()) t->SetText(value);
}

void SetShown(const tv::Ref<tv::Text>& text, bool shown) {
    if (tv::Text* t = text.get()) t->gameObject()->SetActive(shown);
}

// The rank serves directly as the bonus percentage, so without the achievement the bonus is 0. The
// count is clamped before it is narrowed, and a huge one stays at INT_MAX instead of wrapping.
int WorkshopRank() {
    if (!Achievement::mWorkshopRank) return 0;
    return static_cast<int>(std::clamp<int64_t>(Achievement::mWorkshopRank->mCount, INT_MIN, INT_MAX));
}

} // namespace

namespace {

// Sums and products are formed in 64 bits and narrowed here last: 2,000,000,000 + 500,000,000
// becomes 2,147,483,647 rather than overflowing.
int Clamped(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

} // namespace

// Multiplying before dividing keeps small percentages from vanishing: 250 at rank 3 is 750 / 100 =
// 7, the remainder dropped. The 64-bit product of two ints cannot overflow.
int PanelEndOrder::Bonus(int x, int rank) { return Clamped(static_cast<int64_t>(x) * rank / 100); }

void PanelEndOrder::Awake() {
    Panel::Awake();
    tv::SceneObject* o = gameObject();
    mButton = Child<tv::Button>(o, "ButtonOk");
    mCarRect = Child<tv::RectTransform>(o, "Car");
    mTitle = Child<tv::Text>(o, "Title");
    mPointsCount = Child<tv::Text>(o, "Points/Count");
    mService = Child<tv::Text>(o, "Service");
    mServiceCount = Child<tv::Text>(o, "Service/Count");
    mTotalTitle = Child<tv::Text>(o, "Total");
    mTotalCount = Child<tv::Text>(o, "Total/Count");
    mCosts = Child<tv::Text>(o, "Costs");
    mCostsCount = Child<tv::Text>(o, "Costs/Count");
    mSale = Child<tv::Text>(o, "Sale");
    mSaleCount = Child<tv::Text>(o, "Sale/Count");
    mProfit = Child<tv::Text>(o, "Profit");
    mProfitCount = Child<tv::Text>(o, "Profit/Count");
    mBonus = Child<tv::Text>(o, "Bonus");
    mBonusWorkshop = Child<tv::Text>(o, "BonusWorkshop");
    mBonusWorkshopCount = Child<tv::Text>(o, "BonusWorkshop/Count");
    mBonusTime = Child<tv::Text>(o, "BonusTime");
    mBonusTimeCount = Child<tv::Text>(o, "BonusTime/Count");
    AdsButton.Reset(o->Find("ButtonADS"));
    if (!AdsButton) tv::Log::Warning("Not found settlement element: ButtonADS");
    AddToCollectionButton = Child<tv::Button>(o, "ButtonAdd");
    // Looked up without Child, so a total without an animator passes without a warning.
    if (tv::SceneObject* total = o->Find("Total")) mTotalAnimator = total->GetComponent<tv::Animator>();
    SetButtonTint(false);
    // Taken before LayOutRows has moved any row. Each layout starts from this height, so repeated
    // settlements do not drift down the dialog.
    if (tv::Text* first = mService.get())
        if (auto* rect = first->GetComponent<tv::RectTransform>()) mFirstRowY = rect->anchoredPosition.y;
    // A handler that is already installed stays. This one captures nothing and looks up the info
    // panel when it is called, so it does not depend on this dialog being alive.
    if (!PrivateGarageData::onGarageFull)
        PrivateGarageData::onGarageFull = [] {
            if (PanelInfo* info = Interface::mPanelInfo.get()) {
                info->Set(TranslateState::MaxGarage);
                info->Show();
            }
        };
}

// Only captions that are the same for each job are written here; those that carry the rank, the
// time or the kind of job are written by Set.
void PanelEndOrder::Start() {
    Panel::Start();
    SetText(mService, Localization::Get(TranslateState::Service) + ":");
    SetText(mCosts, Localization::Get(TranslateState::AuctionCosts) + ":");
    SetText(mSale, Localization::Get(TranslateState::AuctionSale) + ":");
    SetText(mProfit, Localization::Get(TranslateState::AuctionProfit));
    SetText(mBonus, Localization::Get(TranslateState::ServiceBonus));
    SetText(mTotalTitle, Localization::Get(TranslateState::ServiceSummary));
}

// More than a look: onAddToColection reads interactable to decide whether the bike may be kept.
void PanelEndOrder::SetButtonTint(bool usable) {
    tv::Button* button = AddToCollectionButton.get();
    if (!button) return;
    button->interactable = usable;
    if (tv::SceneObject* first = button->gameObject()->GetChild(0))
        if (auto* image = first->GetComponent<tv::Image>()) image->color = usable ? kGreen : button->disabledColor;
}

// Also works with an empty lift: the totals become 0, and the null mOrder makes Settle refuse to
// pay.
void PanelEndOrder::Set() {
    OrderItem::ReleaseMiniature(mCarRect.get());
    mOrder = OrderLift::mOrder;
    Order::mService = false;
    const Order* job = mOrder.get();
    if (job) OrderItem::ShowMiniature(mCarRect.get(), *job);
    if (SingleCar* car = Player::mCar.get()) car->SetEnabled(false);

    mPointsValue = 0;
    // Counting passes over a figure that already equals its total, so -1 stands for "not shown
    // yet" and lets a total of 0 be written once. The points start at 0 instead, which leaves
    // their text empty for a job without points.
    mServiceValue = mCostsValue = mSaleValue = mProfitValue = mWorkshopValue = mTotalValue = -1;
    mSaleTotal = mProfitTotal = mWorkshopTotal = mTotal = 0;
    // The whole seconds of the job's time are the time bonus, one unit of cash each: 42 seconds
    // add 42. Below one second the bonus is 0 and its figure starts at -1, so the zero is still
    // written.
    const int seconds = job ? static_cast<int>(job->mTime) : 0;
    mTimeValue = seconds < 1 ? -1 : 0;
    mTimeTotal = seconds < 1 ? 0 : seconds;

    for (auto* t : {&mPointsCount, &mServiceCount, &mCostsCount, &mSaleCount, &mProfitCount, &mBonusTimeCount,
                    &mBonusWorkshopCount, &mTotalCount})
        SetText(*t, "");
    const int rank = WorkshopRank();
    SetText(mBonusWorkshop, Localization::Get(TranslateState::ServiceBonusWorkshop) + " (+" + std::to_string(rank) + "%): ");
    SetButtonTint(false);

    // Whatever is not a client job, a missing job included, gets the rows for costs, sale and
    // profit.
    const bool client = job && job->mType == OrderState::Client;
    SetShown(mService, client);
    SetShown(mBonusTime, client);
    SetShown(mCosts, !client);
    SetShown(mSale, !client);
    SetShown(mProfit, !client);
    if (client) {
        SetText(mTitle, Localization::Get(TranslateState::CongratulationOwnerTakeThis));
        SetText(mBonusTime, Localization::Get(TranslateState::ServiceBonusTime) +
                                (job->mTime > 0 ? " (" + Helper::ToTime(job->mTime) + "): " : ": "));
        // Cash 1000 at rank 5 with 42 seconds gives a bonus of 50 and a total of 1092.
        mWorkshopTotal = Bonus(job->mCash, rank);
        mTotal = Clamped(static_cast<int64_t>(mWorkshopTotal) + job->mCash + mTimeTotal);
    } else {
        const bool auction = job && job->mType == OrderState::Auction;
        SetText(mTitle, Localization::Get(auction ? TranslateState::CongratulationSellIT : TranslateState::Congratulations));
        // Keeping the bike needs a free place in the garage. A client's bike takes the other
        // branch, so its button stays off.
        if (job && static_cast<int>(PrivateGarageData::Cars.size()) < PrivateGarageData::MaxCarsIn) SetButtonTint(true);
        // Cash 500 and price 4000 make a sale of 4500; costs of 3000 leave a profit of 1500. At
        // rank 10 the workshop adds 150, and the total is 4650.
        mSaleTotal = job ? Clamped(static_cast<int64_t>(job->mCash) + job->mPrice) : 0;
        mProfitTotal = Clamped(static_cast<int64_t>(mSaleTotal) - (job ? job->mCosts : 0));
        if (tv::Text* t = mProfitCount.get()) t->color = mProfitTotal < 0 ? kRed : kYellow;
        // A zero profit or a loss brings no bonus, so the percentage cannot deepen a loss.
        mWorkshopTotal = mProfitTotal < 1 ? 0 : Bonus(mProfitTotal, rank);
        mTotal = Clamped(static_cast<int64_t>(mSaleTotal) + mWorkshopTotal);
        // A loss of exactly 1 would equal the "not shown yet" mark and be skipped, so a profit
        // other than 0 counts from 0.
        mProfitValue = mProfitTotal == 0 ? -1 : 0;
    }
    // The hidden button also tells Update that there is still something to count.
    if (tv::Button* ok = mButton.get()) ok->gameObject()->SetActive(false);
    LayOutRows();
}

// The rows shown stand one under the other from the place of the first, without gaps.
void PanelEndOrder::LayOutRows() {
    // The order of this array is the order of the rows on screen.
    const tv::Ref<tv::Text>* rows[] = {&mService, &mCosts, &mSale, &mProfit, &mBonus, &mBonusWorkshop, &mBonusTime, &mTotalTitle};
    float y = mFirstRowY;
    for (const tv::Ref<tv::Text>* row : rows) {
        tv::Text* text = row->get();
        if (!text || !text->gameObject()->activeSelf()) continue;
        // Hidden rows take no space, and the bonus heading and the total get an extra gap. A
        // client job starting at 200 has its service at 200, bonus heading at 126, workshop bonus
        // at 66, time bonus at 6 and total at -68.
        if (row == &mBonus || row == &mTotalTitle) y -= 14.0f;
        if (auto* rect = text->GetComponent<tv::RectTransform>()) rect->anchoredPosition.y = y;
        y -= 60.0f;
    }
}

void PanelEndOrder::Show() {
    ShowSilent();
    Audio::PlayOneTime(SoundType::Popup);
    // One check runs per opening; an older one still waiting would switch the same button.
    if (mNetwork) StopRoutine(mNetwork);
    mNetwork = StartRoutine(CzeckNetwork());
}

void PanelEndOrder::HideSilent() {
    // Stopped before closing, so a late reply does not switch the button of a closed dialog.
    if (mNetwork) StopRoutine(mNetwork);
    mNetwork = 0;
    Panel::HideSilent();
    PanelTop::Unlock();
}

// The double pay is offered only when a ping returns within 500 ms; a time of -1 counts as no
// reply. Until then the button stays hidden, and after 500 frames, about eight seconds at 60
// frames a second, the routine gives up.
tv::Routine PanelEndOrder::CzeckNetwork() {
    if (tv::SceneObject* ads = AdsButton.get()) ads->SetActive(false);
    // The public name-server of the platform settings, as the ride pings it.
    tv::Ping ping(tv::PlatformServices::Setting("common", "pingAddress"));
    for (int frames = 0; frames < 500; ++frames) {
        if (ping.isDone()) {
            const int ms = ping.time();
            if (tv::SceneObject* ads = AdsButton.get()) ads->SetActive(ms != -1 && ms <= 500);
            break;
        }
        co_await tv::NextFrame{};
    }
    mNetwork = 0;
}

// Each step is an eighth of the target, rounded away from zero so that it is at least 1, and the
// last one is cut to land on the target. From 0, a target of 1000 takes eight steps of 125, and
// -20 takes six steps of -3 and a last one of -2.
int PanelEndOrder::SetCounter(int counter, int value, tv::Text* ui) {
    const auto show = [&](int n) {
        if (ui) ui->SetText(ui == mPointsCount.get() ? Helper::ToNumber(n) : Helper::ToCash(n));
    };
    // A zero target gives a zero step, which would leave the figure at -1 and the counting without
    // an end.
    if (value == 0) {
        show(0);
        return 0;
    }
    const float step = static_cast<float>(value) * 0.125f;
    const int s = static_cast<int>(value > 0 ? std::ceil(step) : std::floor(step));
    int next = counter + s;
    next = value > 0 ? std::min(next, value) : std::max(next, value);
    show(next);
    return next;
}

// Advances one figure per call. The order of the chain is the order on screen: a figure starts
// once those before it have arrived. False means that nothing is left to count. Costs, sale and
// profit are counted for auction jobs only; any other job that is not a client's goes from the
// points to the workshop bonus.
bool PanelEndOrder::Counting() {
    const Order* job = mOrder.get();
    const int points = job ? job->mPlayerPoints : 0;
    const bool client = job && job->mType == OrderState::Client;
    const bool auction = job && job->mType == OrderState::Auction;
    if (mPointsValue != points) mPointsValue = SetCounter(mPointsValue, points, mPointsCount.get());
    else if (client && mServiceValue != job->mCash) mServiceValue = SetCounter(mServiceValue, job->mCash, mServiceCount.get());
    else if (auction && mCostsValue != job->mCosts) mCostsValue = SetCounter(mCostsValue, job->mCosts, mCostsCount.get());
    else if (auction && mSaleValue != mSaleTotal) mSaleValue = SetCounter(mSaleValue, mSaleTotal, mSaleCount.get());
    else if (auction && mProfitValue != mProfitTotal) mProfitValue = SetCounter(mProfitValue, mProfitTotal, mProfitCount.get());
    else if (mWorkshopValue != mWorkshopTotal)
        mWorkshopValue = SetCounter(mWorkshopValue, mWorkshopTotal, mBonusWorkshopCount.get());
    else if (client && mTimeValue != mTimeTotal) mTimeValue = SetCounter(mTimeValue, mTimeTotal, mBonusTimeCount.get());
    else if (mTotalValue != mTotal) mTotalValue = SetCounter(mTotalValue, mTotal, mTotalCount.get());
    else return false;
    return true;
}

void PanelEndOrder::Update() {
    tv::Button* ok = mButton.get();
    // Once the button is shown the counting is over, and Set hides it again for the next job.
    if (ok && ok->gameObject()->activeSelf()) return;
    mTimer += tv::Time::deltaTime;
    if (mTimer <= 0.02f) return;
    // The surplus time is dropped, so a slow frame costs one step and is not followed by several
    // at once.
    mTimer = 0.0f;
    if (Counting()) return;
    if (tv::Animator* animator = mTotalAnimator.get(); animator && animator->controller) animator->Play("CashSize");
    if (ok) ok->gameObject()->SetActive(true);
}

// For a job that is not a client's this is the gain alone. With a sale of 4500, a profit of 1500
// and a bonus of 150 it gives 1650, and PayNoAchievement gives the other 3000; together they make
// the total of 4650.
int PanelEndOrder::Pay() const {
    const bool client = mOrder && mOrder->mType == OrderState::Client;
    return client ? mTotal : Clamped(static_cast<int64_t>(mProfitTotal) + mWorkshopTotal);
}

// The costs coming back, kept apart from the gain. On a loss Pay is negative and this evens it
// out: a sale of 2800 against costs of 3000 gives -200 and 3000, together 2800.
int PanelEndOrder::PayNoAchievement() const {
    const bool client = mOrder && mOrder->mType == OrderState::Client;
    return client ? 0 : mSaleTotal - mProfitTotal;
}

// Never below 0, so the double pay cannot double a loss.
int PanelEndOrder::Earnings() const { return std::max(0, Pay()); }

// The job must still be the one on the lift: a second tap, or a tap after the bike left the
// lift some other way, pays nothing and touches nothing.
bool PanelEndOrder::Settle(WayOut way) {
    const std::shared_ptr<Order> job = mOrder;
    if (!job || job != OrderLift::mOrder || IsHiding()) return false;
    // Both amounts depend on the job's type and must be read before mOrder is cleared. The local
    // copy keeps the job alive for the rest of the function.
    const int pay = Pay();
    const int returned = PayNoAchievement();
    mOrder.reset();
    if (SingleCar* car = Player::mCar.get()) car->SetEnabled(true);
    Player::SetOrder(job);
    Ledger::Cause cause("settlement", job->LedgerId());
    // A bike kept for the collection brings no cash, but its points are still given.
    if (way != WayOut::Collection) Player::SetCash(pay, returned);
    Player::SetPoints(job->mPlayerPoints);
    OrderLift::RemoveCar();
    if (Workshop* workshop = Workshop::instance.get()) workshop->Show();
    Hide();
    if (PanelTop* top = Interface::mPanelTop.get()) top->Refresh();
    if (Tutorial::mActive) Tutorial::SetNext("Button");
    Audio::PlayOneTime(SoundType::ServiceComplete);
    // Saved last, so the file takes in the cash, the points and the emptied lift together.
    Data::SaveGame();
    return true;
}

void PanelEndOrder::onAccept() {
    if (Settle(WayOut::Accept)) Native::AdShow();
    else if (!IsHiding()) Hide();  // nothing left to settle: only close
}

namespace {

// The second earnings of a double pay, waiting for the answer of the video started for them.
struct DoublePay {
    bool waiting = false;
    int extra = 0;
    int video = 0;  // the number of that video among the rewarded videos shown
    // The subscription is made once and kept from one double pay to the next; 0 means that there
    // is none yet.
    int subscription = 0;
};

DoublePay& Waiting() {
    static DoublePay d;
    return d;
}

void OnVideoAnswer(tv::AdResult result) {
    DoublePay& d = Waiting();
    // The handler stays subscribed, so it also hears answers to videos that have nothing to do
    // with a double pay.
    if (!d.waiting) return;
    // Cleared before the result is looked at: a skipped or failed video uses up the chance too,
    // and a second answer adds nothing.
    d.waiting = false;
    // A later video took the place of ours: its answer is not the double pay's.
    if (Native::mVideosShown > d.video) return;
    if (result != tv::AdResult::Finished || d.extra <= 0) return;
    Ledger::Cause cause("double pay", "video " + std::to_string(d.video));
    Player::SetCash(d.extra);
    Data::SaveGame();
}

} // namespace

void PanelEndOrder::onAcceptPremium() {
    // Read before Settle clears mOrder. Without the job Pay would not see a client, and a job
    // worth 1092 with a workshop bonus of 50 would count as 50.
    const int extra = Earnings();
    if (!Settle(WayOut::Premium)) return;
    DoublePay& d = Waiting();
    if (!d.subscription) d.subscription = Native::onRewardedVideoResult.Add(OnVideoAnswer);
    const int shown = Native::mVideosShown;
    // Filled in before the video starts, so an answer arriving during the call finds it ready. The
    // video about to start is expected to take the next number: with 3 shown so far, ours is 4.
    d = {true, extra, shown + 1, d.subscription};
    Native::AdShowPremium();
    // No video to watch: the single amount stays.
    if (Native::mVideosShown == shown) d.waiting = false;
}

bool PanelEndOrder::DoublePayWaiting() { return Waiting().waiting; }

void PanelEndOrder::onAddToColection() {
    const std::shared_ptr<Order> job = mOrder;
    tv::Button* add = AddToCollectionButton.get();
    // Settle makes the same checks, but the bike goes into the garage before it runs, so a second
    // tap has to be stopped here or the bike would be stored twice.
    if (!job || job != OrderLift::mOrder || IsHiding() || job->mType == OrderState::Client) return;
    if (add && !add->interactable) return;
    // The bike is stored with the profit and bonus that accepting would have paid out as its gain.
    PrivateGarageData::ADDToGarage(job->mCar, job->mColor, mProfitTotal + mWorkshopTotal);
    Settle(WayOut::Collection);
    Native::AdShow();
}

// After a way out the points read 0, because the job is gone, while the totals keep their last
// values until the next Set.
nlohmann::json PanelEndOrder::DumpState() {
    const PanelEndOrder* p = Interface::mPanelEndOrder.get();
    if (!p || !p->IsListed()) return nullptr;
    const tv::Button* ok = p->mButton.get();
    const tv::SceneObject* ads = p->AdsButton.get();
    const tv::Button* add = p->AddToCollectionButton.get();
    return {{"points", p->mOrder ? p->mOrder->mPlayerPoints : 0},
            {"sale", p->mSaleTotal},
            {"profit", p->mProfitTotal},
            {"workshop", p->mWorkshopTotal},
            {"time", p->mTimeTotal},
            {"total", p->mTotal},
            {"okShown", ok && ok->gameObject()->activeSelf()},
            {"doublePayShown", ads && ads->activeSelf()},
            {"canAddToCollection", add && add->interactable}};
}
