/*
 * Covers the hub's timed gift offer, advertisements, achievement ids and reports, start-up, state
 * dump, settings file and store links. HubTest replaces the ad services with fakes that the test
 * controls through raw pointers, while the tests on plain HubFixture run with the services from
 * UseStandIns. Gift state lives in static members of Native: AdUpdateTime advances the clock and
 * opens an offer, a shown video calls back with its result, and a finished one pays the held type
 * and count. Calls that leave the game are recorded in tv::PlatformServices and counted there.
 */
#include "HubTestSupport.h"

#include "engine/core/Random.h"
#include "game/platform/PanelMoreGames.h"

#include <functional>
#include <vector>

namespace {

// Ad services whose readiness the test sets; the engine's service keeps every result callback.
class FakeEngineAds final : public tv::AdsService {
public:
    bool ready = true;
    // Keeping the callbacks lets a test answer a video late, or answer the same one twice, which a
    // service replying inside Show could not do.
    std::vector<std::function<void(tv::AdResult)>> shown;
    bool IsReady(const std::string&) override { return ready; }
    void Show(const std::string&, std::function<void(tv::AdResult)> onResult) override {
        shown.push_back(std::move(onResult));
    }
};
class FakeNetwork final : public tv::AdNetwork {
public:
    bool cached = true;
    int interstitials = 0, videos = 0;
    void Start() override {}
    void Cache(tv::AdKind) override {}
    bool IsCached(tv::AdKind) override { return cached; }
    bool Show(tv::AdKind kind) override {
        if (!cached) return false;
        (kind == tv::AdKind::Interstitial ? interstitials : videos)++;
        return true;
    }
};

class HubTest : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        auto e = std::make_unique<FakeEngineAds>();
        auto n = std::make_unique<FakeNetwork>();
        // The raw pointers are taken before ownership moves to tv::Services; they stay usable
        // until TearDown puts other services in place.
        engine = e.get();
        network = n.get();
        tv::Services::Use(std::move(e));
        tv::Services::Use(std::unique_ptr<tv::AdNetwork>(std::move(n)));
        AchievementData::Init();
    }
    void TearDown() override {
        tv::Services::UseStandIns();
        for (auto& d : AchievementData::mList) d->mId.clear();
        Achievement::mList.clear();
        HubFixture::TearDown();
    }
    // One AdUpdateTime call counts as one second of the gift clock, so the tests need neither
    // frames nor real time.
    static void Seconds(int n) {
        for (int i = 0; i < n; ++i) Native::AdUpdateTime();
    }

    FakeEngineAds* engine = nullptr;
    FakeNetwork* network = nullptr;
};

TEST_F(HubTest, TheGiftIsOfferedAfterThreeHundredSecondsWithAVideoReady) {
    // Three hundred calls are still one short: the offer comes with the 301st at the earliest.
    // Here that one finds no video at either service, so the offer waits for the 302nd, when the
    // engine's service alone is ready.
    Seconds(300);
    EXPECT_FALSE(Native::mGiftShowed);
    engine->ready = network->cached = false;
    Seconds(1);
    EXPECT_FALSE(Native::mGiftShowed);
    engine->ready = true;
    Seconds(1);
    ASSERT_TRUE(Native::mGiftShowed);
    // An open offer stops the clock until it is answered.
    const int at = Native::mGiftTime;
    Seconds(1000);
    EXPECT_EQ(Native::mGiftTime, at);
    Native::AdRevardedVideoGiftHide();
    EXPECT_EQ(Native::mGiftTime, 0);
    EXPECT_FALSE(Native::mGiftShowed);
}

TEST_F(HubTest, TheDrawnGiftIsOneOfTheFourAndIsKeptAfterTheOffer) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        tv::Random::Seed(seed);
        // Starting the clock at 300 makes a single second enough for an offer, so 40 seeds cost 40
        // steps instead of 12,040.
        Native::mGiftTime = 300;
        Native::mGiftShowed = false;
        Seconds(1);
        ASSERT_TRUE(Native::mGiftShowed);
        const bool cash = Native::mGiftType == GiftState::Cash;
        const int c = Native::mGiftCount;
        EXPECT_TRUE(cash ? (c == 100 || c == 200) : (c == 1 || c == 2)) << c;
        Native::AdRevardedVideoGiftHide();
        EXPECT_EQ(Native::mGiftCount, c);
    }
}

TEST_F(HubTest, TheDoublePayVideoSkipsOneOfferDecision) {
    Seconds(301);
    ASSERT_TRUE(Native::mGiftShowed);
    // AdShowPremium withdraws the open offer and leaves doubleRevard set. The next second clears
    // that flag instead of offering, and the second after it offers again; the clock is still past
    // 300, so there is no new wait.
    Native::AdShowPremium();
    EXPECT_FALSE(Native::mGiftShowed);
    Seconds(1);
    EXPECT_FALSE(Native::mGiftShowed);
    EXPECT_FALSE(Native::doubleRevard);
    Seconds(1);
    EXPECT_TRUE(Native::mGiftShowed);
}

TEST_F(HubTest, InterstitialMoments) {
    // The two moments differ in the ad-free time: 120 in mGiftTimeNoAd holds back AdShow but not
    // AdShowResignation. With mAdvertising off both stay quiet, whatever the time says.
    struct Case {
        bool ads;
        int noAd;
        int showAfterSettlement, showAfterRemoval;
    } cases[] = {{true, 0, 1, 1}, {true, 120, 0, 1}, {false, 0, 0, 0}, {false, 120, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ads << " " << c.noAd);
        Player::mAdvertising = c.ads;
        Native::mGiftTimeNoAd = c.noAd;
        network->interstitials = 0;
        Native::AdShow();
        EXPECT_EQ(network->interstitials, c.showAfterSettlement);
        network->interstitials = 0;
        Native::AdShowResignation();
        EXPECT_EQ(network->interstitials, c.showAfterRemoval);
    }
    // Nothing at the network: the Java side's loaded interstitial, once.
    Player::mAdvertising = true;
    Native::mGiftTimeNoAd = 0;
    network->cached = false;
    // The network has nothing cached, so the first AdShow goes to the Java side. The second adds
    // no call, since one loaded interstitial serves one showing.
    VessaNative::mAdLoaded = true;
    Native::AdShow();
    Native::AdShow();
    EXPECT_EQ(CountCalls("Java", "AdInterstitialShow"), 1);
}

TEST_F(HubTest, AVideoPaysTheHeldGiftOnlyWhenFinishedAndOnlyOnce) {
    using R = tv::AdResult;
    struct Case {
        R result;
        bool premium;
        int coins;
    } cases[] = {{R::Finished, false, 2}, {R::Skipped, false, 0}, {R::Failed, false, 0},
                 {R::Finished, true, 2},  {R::Skipped, true, 0},  {R::Failed, true, 0}};
    Player::mAdvertising = false; // rewarded videos are not gated by the ads flag
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.result) << " " << c.premium);
        Native::mGiftType = GiftState::Coins;
        Native::mGiftCount = 2;
        Native::mGiftTimeNoAd = 0;
        engine->shown.clear();
        const int before = Player::mCoins;
        c.premium ? Native::AdShowPremium() : Native::AdShowRevardedVideo();
        ASSERT_EQ(engine->shown.size(), 1u);
        engine->shown[0](c.result);
        // A callback is spent by its first answer: Finished twice still pays 2 rather than 4, and
        // Finished after Skipped pays 0.
        engine->shown[0](R::Finished); // repeated or late answer
        EXPECT_EQ(Player::mCoins - before, c.coins);
        EXPECT_EQ(Native::mGiftTimeNoAd, c.coins ? 120 : 0);
        EXPECT_EQ(network->videos, 0);
    }
    // The engine's service has nothing: the network shows it.
    engine->ready = false;
    Native::AdShowRevardedVideo();
    EXPECT_EQ(network->videos, 1);
}

TEST_F(HubTest, TheHeldGiftIsPaidInItsCurrency) {
    struct Case {
        GiftState type;
        int count, cash, coins;
    } cases[] = {{GiftState::Cash, 200, 200, 0}, {GiftState::Coins, 1, 0, 1}, {GiftState::Coins, 0, 0, 0}};
    for (const auto& c : cases) {
        Native::mGiftType = c.type;
        Native::mGiftCount = c.count;
        const int cash = Player::mCash, coins = Player::mCoins;
        Native::AdRevardedVideoGift();
        EXPECT_EQ(Player::mCash - cash, c.cash);
        EXPECT_EQ(Player::mCoins - coins, c.coins);
        EXPECT_EQ(Native::mGiftTimeNoAd, 120);
    }
}

TEST_F(HubTest, TrophyIdentifiersComeFromTheSettingsFile) {
    // Android looks up an id by the achievement's name; iPhone builds it from the prefix, a dot
    // and the name in lower case, so Tasks ends in ".tasks". Desktop takes neither form and stays
    // empty.
    WriteSettings(R"({"android": {"achievements": {"Tasks": "T123", "Vulcanized": "V9"}},
                      "iphone": {"achievementPrefix": "com.example.bikes"}})");
    struct Case {
        tv::PlatformKind platform;
        std::string tasks, vulcanized;
    } cases[] = {{tv::PlatformKind::Android, "T123", "V9"},
                 {tv::PlatformKind::IPhone, "com.example.bikes.tasks", "com.example.bikes.vulcanized"},
                 {tv::PlatformKind::Desktop, "", ""}};
    auto id = [](AchievementState s) {
        for (auto& d : AchievementData::mList)
            if (d->mType == s) return d->mId;
        // The question mark keeps a type absent from the list apart from one that is present with
        // an empty id.
        return std::string("?");
    };
    for (const auto& c : cases) {
        // Ids are blanked per row so that the empty ones expected on Desktop cannot be hidden by
        // those of the iPhone row before it.
        for (auto& d : AchievementData::mList) d->mId.clear();
        Native::Reset();
        tv::Application::platform = c.platform;
        Native::Init();
        EXPECT_EQ(id(AchievementState::Tasks), c.tasks);
        EXPECT_EQ(id(AchievementState::Vulcanized), c.vulcanized);
        // Highscore gets no id even on iPhone, where the prefix alone would be enough to build
        // one.
        EXPECT_EQ(id(AchievementState::Highscore), "");
        EXPECT_EQ(id(AchievementState::WorkshopRank), c.platform == tv::PlatformKind::IPhone
                                                          ? "com.example.bikes.workshoprank" : "");
    }
}

TEST_F(HubTest, LoadedAchievementsAreReportedAsPercentWhileConnected) {
    // Puts an achievement of the given type into the loaded list under a chosen id. The id is
    // written to the shared AchievementData, which TearDown blanks again; a null result means that
    // the list has no such type.
    auto add = [](AchievementState s, const std::string& id, int count) {
        for (auto& d : AchievementData::mList)
            if (d->mType == s) {
                d->mId = id;
                auto a = std::make_shared<Achievement>(d);
                a->mCount = count;
                Achievement::mList.push_back(a);
                return a;
            }
        return std::shared_ptr<Achievement>();
    };
    auto withId = add(AchievementState::Tasks, "T", 0);
    // This one has progress but no id, so it must not be reported; the later count of 1 depends on
    // that.
    add(AchievementState::Repaired, "", 5);
    ASSERT_TRUE(withId);
    withId->mCount = withId->mData->mTotal / 2;
    Native::OnAchievementsLoaded();
    EXPECT_EQ(CountCalls("GamesService", "ReportAchievement"), 0);
    VessaNative::RankConnect();
    Native::OnAchievementsLoaded();
    ASSERT_EQ(CountCalls("GamesService", "ReportAchievement"), 1);
    const auto& call = tv::PlatformServices::Calls().back();
    EXPECT_EQ(call.args.at(0), "T");
    EXPECT_EQ(std::stod(call.args.at(1)), withId->GetPercent());
}

TEST_F(HubTest, ActivationHandsOverTheAdUnitAndRestoresTheConnection) {
    WriteSettings(R"({"android": {"adInterstitial": "acct/0123456789"}})");
    struct Case {
        bool ads, rank;
        int inits;
        bool connected;
    } cases[] = {{true, true, 1, true}, {false, false, 0, false}, {true, false, 1, false}};
    for (const auto& c : cases) {
        Native::Reset();
        // front() below must be the first call of this row's activation, which needs an empty
        // record here. It also demands that the ad unit goes out before any other recorded call.
        tv::PlatformServices::ClearCalls();
        Player::mAdvertising = c.ads;
        Player::mRank = c.rank;
        Native::Init();
        Frame();
        EXPECT_EQ(CountCalls("Java", "AdInterstitialInit"), c.inits);
        if (c.inits) {
            EXPECT_EQ(tv::PlatformServices::Calls().front().args.at(0), "acct/0123456789");
        }
        EXPECT_EQ(VessaNative::IsRankConnected(), c.connected);
    }
}

TEST_F(HubTest, TheServiceConnectingSubmitsTheHighscore) {
    Native::Init();
    Frame();
    tv::JavaSide::Post({"VessaNative", "onRank", "Connected"});
    Frame();
    EXPECT_TRUE(Player::mRank);
    EXPECT_TRUE(VessaNative::IsRankConnected());
    EXPECT_EQ(CountCalls("GamesService", "ReportScore"), 1);
    // No rank page in this scene: the change is only logged.
    EXPECT_GE(tv::Log::CountCaptured("no rank page"), 1);
}

TEST_F(HubTest, TheDumpShowsStateGiftAndCallsByService) {
    // Init sends AdInterstitialInit even without a settings file here, and the dump is expected to
    // list it first among the Java calls.
    Native::Init();
    Frame();
    VessaNative::RankConnect();
    Native::mGiftCount = 200;
    Native::mGiftType = GiftState::Cash;
    Native::AdShowResignation();
    auto j = Native::DumpJson();
    EXPECT_EQ(j["connection"], "Connected");
    EXPECT_EQ(j["gift"]["type"], "Cash");
    EXPECT_EQ(j["gift"]["count"], 200);
    ASSERT_TRUE(j["callsByService"].contains("Java"));
    EXPECT_EQ(j["callsByService"]["Java"][0]["method"], "AdInterstitialInit");
}

} // namespace

namespace {

TEST_F(HubFixture, AnUnreadableSettingsFileReadsAsEmpty) {
    // From no file at all to a wrong root, a number where a section belongs and wrong types inside
    // a section: a lookup yields an empty string at whatever depth it fails.
    const char* files[] = {nullptr, "not json", "[1, 2]", R"({"android": 5})",
                           R"({"android": {"adInterstitial": 7, "achievements": []}})"};
    for (const char* text : files) {
        SCOPED_TRACE(text ? text : "(no file)");
        if (text) WriteSettings(text);
        // Settings are kept after a read; without forgetting them the later rows could be answered
        // from an earlier file.
        tv::PlatformServices::ForgetSettings();
        EXPECT_EQ(tv::PlatformServices::Setting("android", "adInterstitial"), "");
        EXPECT_EQ(tv::PlatformServices::Setting("android", "achievements", "Tasks"), "");
        EXPECT_EQ(tv::PlatformServices::Setting("iphone", "leaderboard"), "");
    }
    WriteSettings(R"({"common": {"pingAddress": "10.0.0.1"}})");
    tv::PlatformServices::ForgetSettings();
    EXPECT_EQ(tv::PlatformServices::Setting("common", "pingAddress"), "10.0.0.1");
}

} // namespace

namespace {

TEST_F(HubFixture, TheDumpShowsTheVideoWaitingForItsAnswer) {
    Native::mGiftType = GiftState::Coins;
    Native::mGiftCount = 1;
    const int coins = Player::mCoins;
    // Plain HubFixture has no fake ads, so the video stays pending until QueueAdResult answers it;
    // the coin is there without a frame in between.
    Native::AdShowRevardedVideo();
    EXPECT_EQ(Native::DumpJson()["pendingAd"], "AdsService rewardedVideo");
    tv::PlatformServices::QueueAdResult(tv::AdResult::Finished);
    EXPECT_EQ(Native::DumpJson()["pendingAd"], "");
    EXPECT_EQ(Player::mCoins - coins, 1);
    tv::PlatformServices::QueueAdResult(tv::AdResult::Finished);
    EXPECT_EQ(Player::mCoins - coins, 1);
}

// The more-games page opens each game's store address of the running platform; a game without
// one opens nothing.
TEST_F(HubFixture, MoreGamesOpenTheirStoreAddressOfThisPlatform) {
    WriteSettings(R"({"common": {"moreGames": {"Game1": "https://desk.example/1"}},
                     "android": {"moreGames": {"Game2": "https://phone.example/2"}}})");
    tv::PlatformServices::ForgetSettings();
    // Game1 exists in the common section alone, and Android does not fall back to it.
    EXPECT_EQ(PanelMoreGames::Address(1), "");
    EXPECT_EQ(PanelMoreGames::Address(2), "https://phone.example/2");
    tv::SceneObject* o = tv::SceneManager::ActiveScene()->CreateRoot("PanelMoreGames");
    auto* page = o->AddComponent<PanelMoreGames>();
    page->OnGame1();
    EXPECT_EQ(CountCalls("Application", "OpenURL"), 0);
    page->OnGame2();
    ASSERT_EQ(CountCalls("Application", "OpenURL"), 1);
    EXPECT_EQ(tv::PlatformServices::Calls().back().args, std::vector<std::string>{"https://phone.example/2"});
    // The section is chosen at the call, so changing the platform swaps the two results without
    // forgetting the settings in between.
    tv::Application::platform = tv::PlatformKind::Desktop;
    EXPECT_EQ(PanelMoreGames::Address(1), "https://desk.example/1");
    EXPECT_EQ(PanelMoreGames::Address(2), "");
    tv::PlatformServices::ForgetSettings();
}

} // namespace
