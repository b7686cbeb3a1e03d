#include "engine/platform/Services.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

using namespace tv;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Services::UseStandIns();
        PlatformServices::ClearCalls();
        // Takes out any answers left over, until none remains; one left behind would end a video
        // of the next test at once.
        while (PlatformServices::TakeAdResult()) {
        }
    }
    void TearDown() override {
        Services::UseStandIns();
        // The sign-in result is not part of what UseStandIns is relied on to reset, so a test that
        // set it to false is undone here.
        PlatformServices::SetSignInResult(true);
        Log::SetEcho(true);
    }
};

TEST_F(ServicesTest, AVideoEndsWithTheAnswerGivenWhileItWaits) {
    std::vector<AdResult> got;
    Services::EngineAds().Show("rewardedVideo", [&](AdResult r) { got.push_back(r); });
    EXPECT_TRUE(got.empty()) << "no answer before the script gives one";
    EXPECT_EQ(PlatformServices::PendingAd(), "AdsService rewardedVideo");
    // The waiting video is answered inside this call, so nothing is pending right after it.
    PlatformServices::QueueAdResult(AdResult::Skipped);
    EXPECT_EQ(PlatformServices::PendingAd(), "");
    // An answer with no video waiting is dropped with a log line: the next video waits for its own.
    Log::BeginCapture();
    PlatformServices::QueueAdResult(AdResult::Finished);
    EXPECT_FALSE(PlatformServices::TakeAdResult()) << "nothing kept for a later video";
    Services::EngineAds().Show("rewardedVideo", [&](AdResult r) { got.push_back(r); });
    // The dropped Finished did not end the second video; it still waits, and Failed below becomes
    // its answer.
    EXPECT_EQ(got, std::vector<AdResult>{AdResult::Skipped});
    PlatformServices::QueueAdResult(AdResult::Failed);
    EXPECT_EQ(got, (std::vector<AdResult>{AdResult::Skipped, AdResult::Failed}));
    EXPECT_EQ(Log::CountCaptured("Ad answer with no video waiting dropped"), 1);
    Log::EndCapture();
    EXPECT_FALSE(PlatformServices::TakeAdResult()) << "each answer ends one video";

    std::vector<std::pair<AdKind, AdResult>> closed;
    const int id = Services::Ads().Closed().Add([&](AdKind k, AdResult r) { closed.push_back({k, r}); });
    EXPECT_TRUE(Services::Ads().Show(AdKind::RewardedVideo));
    PlatformServices::QueueAdResult(AdResult::Finished);
    // No answer is queued for this one: an interstitial closes by itself during Show, while the
    // rewarded video waited.
    EXPECT_TRUE(Services::Ads().Show(AdKind::Interstitial));
    // The listener refers to the local list, so it is removed before the list goes out of scope.
    Services::Ads().Closed().Remove(id);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0], std::make_pair(AdKind::RewardedVideo, AdResult::Finished));
    EXPECT_EQ(closed[1].first, AdKind::Interstitial);

    const auto& calls = PlatformServices::Calls();
    // Two shows went through the engine's ads and two through the ad network, in that order, so
    // index 2 is the first of the network.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].service, "AdsService");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"rewardedVideo"});
    EXPECT_EQ(calls[2].service, "AdNetwork");
}

TEST_F(ServicesTest, StandInsRecordTheirCallsAndAnotherImplementationReplacesThem) {
    EXPECT_FALSE(Services::Java().Call("AdInterstitialInit", {"unit"})) << "no Java side here";
    PlatformServices::SetSignInResult(false);
    bool signedIn = true;
    Services::Games().SignIn([&](bool ok) { signedIn = ok; });
    EXPECT_FALSE(signedIn);
    Services::Games().ReportScore("board", 1200);
    ASSERT_EQ(PlatformServices::Calls().size(), 3u);
    EXPECT_EQ(PlatformServices::Calls()[0].method, "AdInterstitialInit");
    // Arguments are recorded as text, the score 1200 as "1200".
    EXPECT_EQ(PlatformServices::Calls()[2].args, (std::vector<std::string>{"board", "1200"}));

    struct Java final : JavaSide {
        std::vector<std::string>* seen;
        bool Call(const std::string& method, const std::vector<std::string>&) override {
            seen->push_back(method);
            return true;
        }
    };
    std::vector<std::string> seen;
    auto java = std::make_unique<Java>();
    // Set before the object is moved into Services, since Call uses the pointer unchecked.
    java->seen = &seen;
    Services::Use(std::move(java));
    EXPECT_TRUE(Services::Java().Call("AdInterstitialShow", {}));
    EXPECT_EQ(seen, std::vector<std::string>{"AdInterstitialShow"});
    // Still the three calls from before the swap: the new Java side took the fourth, and nothing
    // was recorded for it.
    EXPECT_EQ(PlatformServices::Calls().size(), 3u) << "the stand-in no longer answers";
}

} // namespace

// Every address asked for is logged; only a plain web address reaches the system's browser.
TEST_F(ServicesTest, OnlyWebAddressesAreOpened) {
    std::vector<std::string> opened;
    // The opener is global, so the present one is kept and put back at the end.
    auto keep = Application::urlOpener;
    Application::urlOpener = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://store.example/app?id=1", true}, {"http://store.example/app", true}, {"", false},
        {"file:///etc/passwd", false},            {"javascript:alert(1)", false},     {"https://a b", false},
        {"market://details?id=x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app?id=1", "http://store.example/app"}));
    int logged = 0;
    // Each comparison adds 1 or 0, so this counts the matching calls.
    for (const auto& call : PlatformServices::Calls()) logged += call.service == "Application" && call.method == "OpenURL";
    // All seven cases, the two opened and the five refused, the empty address among them.
    EXPECT_EQ(logged, 7);
    Application::urlOpener = nullptr;
    // With no opener set even a good address fails. This comes after the count, as it is a further
    // request.
    EXPECT_FALSE(Application::OpenURL("https://store.example/")) << "no browser without a window";
    Application::urlOpener = keep;
}
