// The phone build's ads and games service over the Java side: the calls they send, and which
// answers of the Java side they take.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Services.h"

namespace tv {
namespace {

// A Java side that keeps every call as "Method arg arg"; reachable unless told otherwise.
class RecordingJavaSide final : public JavaSide {
public:
    // These are static because the object itself is handed over to Services; the test keeps no
    // pointer to it. The list must be set before any call arrives, since Call uses it unchecked.
    static std::vector<std::string>* calls;
    static bool reachable;
    bool Call(const std::string& method, const std::vector<std::string>& args) override {
        std::string s = method;
        for (const auto& a : args) s += " " + a;
        // The call is kept before the answer is given, so attempts made while unreachable are
        // counted too.
        calls->push_back(s);
        return reachable;
    }
};
std::vector<std::string>* RecordingJavaSide::calls = nullptr;
bool RecordingJavaSide::reachable = true;

using Calls = std::vector<std::string>;

// Puts a recording Java side in place for each test. What the services send ends up in mCalls, and
// what Java would answer is fed in through Answer, so both directions run without a device.
class JavaServices : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        RecordingJavaSide::calls = &mCalls;
        RecordingJavaSide::reachable = true;
        Services::Use(std::make_unique<RecordingJavaSide>());
    }
    void TearDown() override {
        Services::UseStandIns();
        RecordingJavaSide::calls = nullptr;
    }
    // The result tells whether the object name found a receiver, not whether the text was of use:
    // malformed answers to a living service still give true.
    static bool Answer(const std::string& object, const std::string& method, const std::string& text) {
        return JavaSide::Deliver({object, method, text});
    }
    Calls mCalls;
};

// Follows one ad through cached, shown and closed. Show is refused without a cached ad and then
// sends nothing to Java, which the final call list proves: it holds one show although three were
// asked for.
TEST_F(JavaServices, TheAdNetworkShowsWhatWasCachedAndClosesOnlyWhatItShowed) {
    auto ads = MakeJavaAdNetwork();
    std::vector<std::pair<AdKind, AdResult>> closed;
    ads->Closed().Add([&](AdKind k, AdResult r) { closed.emplace_back(k, r); });
    ads->Start();
    ads->Cache(AdKind::RewardedVideo);
    EXPECT_FALSE(ads->Show(AdKind::RewardedVideo)) << "nothing cached yet";
    // Answers that name no kind, a kind of no ad or a result of none change nothing.
    for (const char* text : {"Cached", "Cached:Banner", "Closed:RewardedVideo:Great", "Closed:RewardedVideo:Finished", ""})
        EXPECT_TRUE(Answer("AdNetwork", "onAd", text)) << text;
    // "Closed:RewardedVideo:Finished" is well formed, yet it reports nothing because the show
    // before it was refused and no ad is open.
    EXPECT_TRUE(closed.empty());
    EXPECT_FALSE(ads->IsCached(AdKind::RewardedVideo));

    Answer("AdNetwork", "onAd", "Cached:RewardedVideo");
    EXPECT_TRUE(ads->IsCached(AdKind::RewardedVideo));
    EXPECT_FALSE(ads->IsCached(AdKind::Interstitial));
    EXPECT_TRUE(ads->Show(AdKind::RewardedVideo));
    // Showing uses up the cached ad; another has to be cached before the next show.
    EXPECT_FALSE(ads->IsCached(AdKind::RewardedVideo));
    Answer("AdNetwork", "onAd", "Closed:RewardedVideo:Finished");
    Answer("AdNetwork", "onAd", "Closed:RewardedVideo:Finished");
    ASSERT_EQ(closed.size(), 1u) << "one close for one show";
    EXPECT_EQ(closed[0].second, AdResult::Finished);

    Answer("AdNetwork", "onAd", "Cached:Interstitial");
    // A failure takes back the earlier "Cached", so the show below is refused.
    Answer("AdNetwork", "onAd", "Failed:Interstitial");
    EXPECT_FALSE(ads->Show(AdKind::Interstitial));
    EXPECT_EQ(mCalls, (Calls{"AdNetworkStart", "AdNetworkCache RewardedVideo", "AdNetworkShow RewardedVideo"}));
}

TEST_F(JavaServices, TheAdsServiceAnswersEachShownVideoOnce) {
    auto ads = MakeJavaAdsService();
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
    Answer("AdsService", "onReady", "rewardedVideo:1");
    // Only the state after the colon is in doubt here: "maybe" does not make the unit ready.
    Answer("AdsService", "onReady", "other:maybe");
    EXPECT_TRUE(ads->IsReady("rewardedVideo"));
    EXPECT_FALSE(ads->IsReady("other"));

    std::vector<AdResult> results;
    auto keep = [&](AdResult r) { results.push_back(r); };
    ads->Show("rewardedVideo", keep);
    EXPECT_FALSE(ads->IsReady("rewardedVideo"));
    Answer("AdsService", "onResult", "rewardedVideo:Skipped");
    // The first result used up the callback, so this later one reaches nobody.
    Answer("AdsService", "onResult", "rewardedVideo:Finished");
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});

    // A second show gives up the first; without a Java side the show fails at once.
    ads->Show("rewardedVideo", keep);
    ads->Show("rewardedVideo", keep);
    RecordingJavaSide::reachable = false;
    // This show ends two waits: the second video fails because it is replaced, and the third
    // because Call returns false. With the first video replaced above, that makes three Failed
    // after the one Skipped.
    ads->Show("rewardedVideo", keep);
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Skipped, AdResult::Failed, AdResult::Failed, AdResult::Failed}));
    // Four shows were sent, the unreachable one included.
    EXPECT_EQ(mCalls.size(), 4u);
    EXPECT_EQ(mCalls[0], "AdsServiceShow rewardedVideo");
}

TEST_F(JavaServices, TheGamesServiceSendsItsReportsAndTakesOneAnswerPerSignIn) {
    auto games = MakeJavaGamesService();
    std::vector<bool> answers;
    // Nobody has asked to sign in yet, so this answer is dropped and not kept for the requests
    // below.
    Answer("GamesService", "onSignIn", "1");
    games->SignIn([&](bool ok) { answers.push_back(ok); });
    games->SignIn([&](bool ok) { answers.push_back(ok); });
    // Two requests are waiting. "yes" is no valid answer and uses up neither; "1" and "0" then end
    // one each, and the last "1" finds none left. Hence exactly true, false.
    Answer("GamesService", "onSignIn", "yes");
    Answer("GamesService", "onSignIn", "1");
    Answer("GamesService", "onSignIn", "0");
    Answer("GamesService", "onSignIn", "1");
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    games->ReportAchievement("a", 40);
    games->ReportScore("board", 3095);
    games->ShowLeaderboard();
    games->ShowAchievements();
    games->SignOut();
    EXPECT_EQ(mCalls, (Calls{"GamesSignIn", "GamesSignIn", "GamesReportAchievement a 40", "GamesReportScore board 3095",
                             "GamesShowLeaderboard", "GamesShowAchievements", "GamesSignOut"}));
    RecordingJavaSide::reachable = false;
    // Without a Java side no answer could ever come, so the callback gets false during the call
    // itself.
    games->SignIn([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));
}

TEST_F(JavaServices, AServiceMadeAgainKeepsTheAnswersAndAnUnknownNameIsNobodys) {
    auto first = MakeJavaGamesService();
    auto second = MakeJavaGamesService();
    // The second service has already taken over the name, so destroying the first must not remove
    // the receiver that now belongs to the second.
    first.reset();
    bool ok = false;
    second->SignIn([&](bool r) { ok = r; });
    EXPECT_TRUE(Answer("GamesService", "onSignIn", "1"));
    EXPECT_TRUE(ok);
    second.reset();
    // With the last service gone the name has no receiver, and the delivery reports that.
    EXPECT_FALSE(Answer("GamesService", "onSignIn", "1"));
    EXPECT_FALSE(Answer("VessaNative", "onRank", "Connected"));
}

} // namespace
} // namespace tv
