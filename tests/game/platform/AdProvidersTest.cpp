/*
 * Checks which provider shows an ad and what its answer pays, with two fakes that record instead
 * of showing. A rewarded video goes to the engine service when that is ready and otherwise to the
 * network, while interstitials go to the network. The answer comes later, through the callback
 * stored for that show or through the network's closed handler, and a finished video pays the gift
 * held in Native's statics. Since the state is static, SetUp resets it, and the tests that loop
 * over cases call SetUp and TearDown for each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "game/core/Player.h"
#include "game/platform/AdsGift.h"
#include "game/platform/KavloNative.h"
#include "game/platform/Native.h"
#include "game/platform/ServicesNative.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using tv::AdKind;
using tv::AdResult;

// Both counters are indexed by the ad kind: 0 is the interstitial and 1 the rewarded video. Cache
// just counts and leaves cached alone, so a test alone decides whether an ad is at hand.
class FakeNetwork final : public tv::AdNetwork {
public:
    bool cached = true;
    int shows[2] = {};
    int caches[2] = {};
    void Start() override {}
    void Cache(AdKind k) override { ++caches[static_cast<int>(k)]; }
    bool IsCached(AdKind) override { return cached; }
    bool Show(AdKind k) override {
        // A refused show is not counted, so shows holds the ads that really came up. Showing does
        // not use up the cached ad.
        if (!cached) return false;
        ++shows[static_cast<int>(k)];
        return true;
    }
    // Calls the base class's handler without asking whether anything was shown, which is how the
    // tests send stray and repeated answers.
    void Answer(AdKind k, AdResult r) { mClosed(k, r); }
};

class FakeEngineAds final : public tv::AdsService {
public:
    bool ready = true;
    // The callbacks stay here in the order of the shows, so a test can answer an old show, or the
    // same one twice.
    std::vector<std::function<void(AdResult)>> shown;
    bool IsReady(const std::string&) override { return ready; }
    void Show(const std::string&, std::function<void(AdResult)> onResult) override { shown.push_back(onResult); }
};

// net and engine are plain pointers to fakes that tv::Services owns. They are good until TearDown
// swaps the services and must not be used again before the next SetUp.
class AdProvidersTest : public ::testing::Test {
protected:
    FakeNetwork* net = nullptr;
    FakeEngineAds* engine = nullptr;
    int refreshes = 0;
    int coins0 = 0;

    void SetUp() override {
        tv::Log::SetEcho(false);
        Player::ResetToDefaults();
        Player::feed = nullptr;
        Player::onRefreshTop = [this] { ++refreshes; };
        KavloNative::Reset();
        ServicesNative::Reset();
        AdsGift::Reset();
        auto n = std::make_unique<FakeNetwork>();
        auto e = std::make_unique<FakeEngineAds>();
        // The pointers have to be taken before the moves below, which leave n and e empty.
        net = n.get();
        engine = e.get();
        tv::Services::Use(std::move(n));
        tv::Services::Use(std::move(e));
        Native::mGiftTime = Native::mGiftTimeNoAd = 0;
        Native::mGiftShowed = Native::doubleRevard = false;
        Native::mGiftType = GiftState::Coins;
        // The held gift is 2 coins, which is where the steps of 2 in the expectations come from.
        Native::mGiftCount = 2;
        coins0 = Player::mCoins;
        refreshes = 0;
    }
    void TearDown() override {
        KavloNative::Reset();
        ServicesNative::Reset();
        AdsGift::Reset();
        tv::Services::UseStandIns();
        // The callback captures this fixture, so it must be gone before the fixture is destroyed.
        Player::onRefreshTop = nullptr;
        Player::ResetToDefaults();
    }
    // Answers the video shown last, by whichever provider showed it.
    void Answer(AdResult r) {
        // The list is not emptied between shows, so after one engine video this helper keeps
        // answering the engine. A test that changes provider midway calls net->Answer itself.
        if (!engine->shown.empty()) engine->shown.back()(r);
        else net->Answer(AdKind::RewardedVideo, r);
    }
};

// Every place a rewarded video is offered, each answer, each provider: only "finished" pays the
// held gift and opens the window without interstitials.
TEST_F(AdProvidersTest, OnlyAFinishedVideoPaysTheHeldGift) {
    struct Place {
        const char* name;
        void (*show)();
    };
    const Place places[] = {{"gift offer", &Native::AdShowRevardedVideo}, {"double pay", &Native::AdShowPremium}};
    const AdResult results[] = {AdResult::Finished, AdResult::Skipped, AdResult::Failed};
    for (const Place& place : places) {
        // Two places, two provider states and three answers make 12 combinations.
        for (bool engineReady : {true, false}) {
            for (AdResult r : results) {
                // Each combination gets fresh fakes and statics. The framework will call TearDown
                // once more at the end, so the loop is followed by one extra SetUp to keep the
                // pairs even.
                SetUp();
                engine->ready = engineReady;
                const int coins = Player::mCoins;
                place.show();
                EXPECT_EQ(engine->shown.size(), engineReady ? 1u : 0u) << place.name;
                EXPECT_EQ(net->shows[1], engineReady ? 0 : 1) << place.name;
                Answer(r);
                const bool paid = r == AdResult::Finished;
                SCOPED_TRACE(std::string(place.name) + (engineReady ? " engine " : " network ") +
                             std::to_string(static_cast<int>(r)));
                EXPECT_EQ(Player::mCoins, coins + (paid ? 2 : 0));
                // A paid video opens a window of 120 without interstitials; a skipped or failed
                // one leaves it at 0.
                EXPECT_EQ(Native::mGiftTimeNoAd, paid ? 120 : 0);
                EXPECT_EQ(AdsGift::mPaidCount, paid ? 1 : 0);
                TearDown();
            }
        }
    }
    SetUp();
}

TEST_F(AdProvidersTest, RepeatedLateAndStrayAnswersPayNothing) {
    // Engine service: the same answer twice, then an answer to a show that a newer one replaced.
    Native::AdShowRevardedVideo();
    engine->shown[0](AdResult::Finished);
    // The first answer settles the show, so the second finds nothing left to pay.
    engine->shown[0](AdResult::Finished);
    EXPECT_EQ(Player::mCoins - coins0, 2);
    Native::AdShowRevardedVideo();
    Native::AdShowRevardedVideo();
    // shown[1] belongs to the show that shown[2] replaced, so it pays nothing and the total stays
    // at 2. The newer show still pays and brings it to 4.
    engine->shown[1](AdResult::Finished);
    EXPECT_EQ(Player::mCoins - coins0, 2);
    engine->shown[2](AdResult::Finished);
    EXPECT_EQ(Player::mCoins - coins0, 4);

    // Ad network: an answer with nothing shown, then one show answered twice.
    engine->ready = false;
    // The network's handler does not say which show it answers, so the receiver must know for
    // itself whether a video is pending.
    net->Answer(AdKind::RewardedVideo, AdResult::Finished);
    EXPECT_EQ(Player::mCoins - coins0, 4);
    Native::AdShowRevardedVideo();
    net->Answer(AdKind::RewardedVideo, AdResult::Finished);
    net->Answer(AdKind::RewardedVideo, AdResult::Finished);
    EXPECT_EQ(Player::mCoins - coins0, 6);
    // Seven answers were sent and three of them paid.
    EXPECT_EQ(AdsGift::mPaidCount, 3);
}

TEST_F(AdProvidersTest, NoProviderReadyShowsNothingAndPaysNothing) {
    engine->ready = false;
    net->cached = false;
    EXPECT_FALSE(Native::AdIsRevardedVideo());
    Native::AdShowRevardedVideo();
    Native::AdShowPremium();
    // The refused shows must not leave a video marked as pending, or this answer would pay for one
    // that nobody saw.
    net->Answer(AdKind::RewardedVideo, AdResult::Finished);
    EXPECT_EQ(Player::mCoins, coins0);
    EXPECT_EQ(net->shows[1], 0);
}

TEST_F(AdProvidersTest, AVideoBeforeAnyOfferPaysNothingButOpensTheWindow) {
    // A count of 0 means that no gift has been drawn: nothing is added, yet the window and the
    // refresh of the top bar still follow.
    Native::mGiftCount = 0;
    Native::AdShowPremium();
    Answer(AdResult::Finished);
    EXPECT_EQ(Player::mCoins, coins0);
    EXPECT_EQ(Native::mGiftTimeNoAd, 120);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(AdProvidersTest, InterstitialMoments) {
    struct Case {
        void (*moment)();
        bool advertising;
        int noAdWindow;
        int shows;
    };
    // AdShow needs advertising on and no open window. AdShowResignation ignores the window, so it
    // shows at 60, but it too respects advertising being off.
    const Case cases[] = {
        {&Native::AdShow, true, 0, 1},           {&Native::AdShow, true, 60, 0},
        {&Native::AdShow, false, 0, 0},          {&Native::AdShowResignation, true, 60, 1},
        {&Native::AdShowResignation, false, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Player::mAdvertising = c.advertising;
        Native::mGiftTimeNoAd = c.noAdWindow;
        c.moment();
        EXPECT_EQ(net->shows[0], c.shows) << c.advertising << " " << c.noAdWindow;
        // The engine service is ready here, yet interstitials must not go to it.
        EXPECT_EQ(engine->shown.size(), 0u);
        TearDown();
    }
    SetUp();
}

TEST_F(AdProvidersTest, ClosingAnInterstitialCachesTheNextDismissingDoesNot) {
    Native::AdShowResignation();
    net->Answer(AdKind::Interstitial, AdResult::Finished);
    EXPECT_EQ(net->caches[0], 1);
    KavloNative::didDismissInterstitial("Default");
    // The count stays at 1: the closed answer has already asked for the next ad, and a dismissal
    // on top must not ask again.
    EXPECT_EQ(net->caches[0], 1);
    EXPECT_EQ(Player::mCoins, coins0);
}

TEST_F(AdProvidersTest, GiftTimerOffersAfterThreeHundredSecondsWithAVideoReady) {
    // 300 calls are still too few; the decision falls on the 301st.
    for (int s = 0; s < 300; ++s) Native::AdUpdateTime();
    EXPECT_FALSE(Native::mGiftShowed);
    engine->ready = false;
    net->cached = false;
    Native::AdUpdateTime(); // 301st second, nothing ready
    EXPECT_FALSE(Native::mGiftShowed);
    engine->ready = true;
    // The missed decision does not restart the count, so the offer comes in the first second with
    // a video ready.
    Native::AdUpdateTime();
    ASSERT_TRUE(Native::mGiftShowed);
    const int n = Native::mGiftCount;
    // The gift is drawn, so the test accepts both amounts of either type: 100 or 200 cash, 1 or 2
    // coins.
    if (Native::mGiftType == GiftState::Cash) EXPECT_TRUE(n == 100 || n == 200) << n;
    else EXPECT_TRUE(n == 1 || n == 2) << n;
    // An open offer stops the count.
    const int counted = Native::mGiftTime;
    for (int s = 0; s < 500; ++s) Native::AdUpdateTime();
    EXPECT_EQ(Native::mGiftTime, counted);

    // The double-pay video skips one decision; the next second offers again.
    Native::AdShowPremium();
    Native::AdUpdateTime();
    // This second uses up doubleRevard instead of making an offer. The count stays past 300, so
    // the next offer needs no new wait.
    EXPECT_FALSE(Native::mGiftShowed);
    EXPECT_FALSE(Native::doubleRevard);
    Native::AdUpdateTime();
    EXPECT_TRUE(Native::mGiftShowed);
}

} // namespace
