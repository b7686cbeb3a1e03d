/*
 * Follows the games-service sign-in from the player's choice to its answer and checks the saved
 * choice, the rank colours and the reports sent. HeldGamesService parks the sign-in callback in
 * RankTest::mAnswers, so a test can look at the yellow waiting state, act during it, and then call
 * Answer. GPAchiv and VessaNative are global and are reset around a test. Sent turns the recorded
 * calls into short texts, which lets a test compare the full sequence, including what must be
 * missing.
 */
#include "game/ui/UiTestSupport.h"

#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "game/core/Content.h"
#include "game/platform/Bridge.h"
#include "game/platform/GamesService.h"
#include "game/platform/Native.h"
#include "game/platform/PanelGameSettings.h"
#include "game/platform/PanelOptionsMain.h"
#include "game/platform/PanelRank.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"
#include "support/TempDir.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

// A games service whose sign-in answers only when the test says so.
class HeldGamesService final : public tv::GamesService {
public:
    // Points at the fixture's vector, because tv::Services owns this object and the test keeps no
    // handle to it. It must be set before SignIn runs, as SignIn writes through it.
    static std::vector<std::function<void(bool)>>* answers;
    void SignIn(std::function<void(bool)> onResult) override {
        tv::PlatformServices::Record("GamesService", "SignIn");
        answers->push_back(std::move(onResult));
    }
    void SignOut() override { tv::PlatformServices::Record("GamesService", "SignOut"); }
    void ReportAchievement(const std::string& id, double percent) override {
        // The percent is cut to a whole number, so 40.0 is recorded as 40 and the expected texts
        // stay free of decimals.
        tv::PlatformServices::Record("GamesService", "ReportAchievement", {id, std::to_string(static_cast<int>(percent))});
    }
    // The first argument is left out of the record; a score of 1234 reads "ReportScore 1234" in
    // Sent.
    void ReportScore(const std::string&, long score) override {
        tv::PlatformServices::Record("GamesService", "ReportScore", {std::to_string(score)});
    }
    void ShowAchievements() override { tv::PlatformServices::Record("GamesService", "ShowAchievements"); }
    void ShowLeaderboard() override { tv::PlatformServices::Record("GamesService", "ShowLeaderboard"); }
};
std::vector<std::function<void(bool)>>* HeldGamesService::answers = nullptr;

class RankTest : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        tv::Prefs::Open(tvtest::TestTempDir("rank") + "/prefs.json");
        GPAchiv::instance.Reset();
        VessaNative::Reset();
        HeldGamesService::answers = &mAnswers;
        tv::Services::Use(std::make_unique<HeldGamesService>());
        tv::PlatformServices::ClearCalls();
    }
    void TearDown() override {
        // The held service is replaced first, so nothing can sign in through answers once it is
        // null.
        tv::Services::UseStandIns();
        HeldGamesService::answers = nullptr;
        GPAchiv::instance.Reset();
        VessaNative::Reset();
        tv::Prefs::Close();
        tv::PlatformServices::ClearCalls();
        InterfaceFixture::TearDown();
    }
    void Answer(bool ok) {
        ASSERT_FALSE(mAnswers.empty());
        // The callback leaves the vector before it runs, so a sign-in started from inside it could
        // append without disturbing the one being executed. The newest waiting answer is taken
        // first.
        auto a = std::move(mAnswers.back());
        mAnswers.pop_back();
        a(ok);
    }
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& c : tv::PlatformServices::Calls()) {
            std::string s = c.method;
            for (const auto& a : c.args) s += " " + a;
            out.push_back(s);
        }
        return out;
    }
    static tv::Color RankColor() { return Interface::mPanelOptionsMain->mRank->color; }

    std::vector<std::function<void(bool)>> mAnswers;
};

using Calls = std::vector<std::string>;

// Sign-in, its answer and disconnecting: the state, the rank colours, the saved choice and
// which reports go out.
TEST_F(RankTest, ReportsGoOutOnlyWhileSignedIn) {
    GPAchiv& g = GPAchiv::instance;
    g.sendScore(10);
    g.ReportAchivment("a", 40);
    EXPECT_EQ(Sent(), Calls{});

    g.ConnectToGP();
    // The choice is stored when the sign-in is asked for, before any answer; a refusal further
    // down leaves it at 1.
    EXPECT_EQ(tv::Prefs::GetInt("autoconn"), 1);
    EXPECT_EQ(RankColor(), Content::mColorYellow);
    EXPECT_EQ(Interface::mPanelGameSettings->mRankIcon->color, Content::mColorYellow);
    Answer(true);
    EXPECT_TRUE(g.IsConnected);
    EXPECT_TRUE(Player::mRank);
    EXPECT_EQ(RankColor(), Content::mColorGreen);
    g.sendScore(1234);
    g.ReportAchivment("a", 40); // the progress in percent
    g.ReportAchivment("b", 100);
    // An empty id is dropped even while connected, which is why the list below has two achievement
    // reports for three calls.
    g.ReportAchivment("", 100);

    g.Disconect();
    EXPECT_FALSE(g.IsConnected);
    EXPECT_EQ(tv::Prefs::GetInt("autoconn"), 0);
    EXPECT_EQ(RankColor(), Content::mColorRed);
    g.sendScore(99);
    g.ReportAchivment("a", 50);
    EXPECT_EQ(Sent(), (Calls{"SignIn", "ReportScore 1234", "ReportAchievement a 40", "ReportAchievement b 100", "SignOut"}));

    // A refused sign-in stays red and sends nothing.
    tv::PlatformServices::ClearCalls();
    g.ConnectToGP();
    Answer(false);
    EXPECT_FALSE(g.IsConnected);
    EXPECT_EQ(RankColor(), Content::mColorRed);
    EXPECT_EQ(tv::Prefs::GetInt("autoconn"), 1);
    g.sendScore(5);
    EXPECT_EQ(Sent(), Calls{"SignIn"});
}

// A sign-in answer that arrives after the player disconnected connects nothing.
TEST_F(RankTest, ASignInAnsweredAfterDisconnectingIsDropped) {
    GPAchiv& g = GPAchiv::instance;
    g.ConnectToGP();
    // No sign-out is sent for a sign-in that has not been answered, so SignIn remains the one
    // recorded call.
    g.Disconect();
    Answer(true);
    EXPECT_FALSE(g.IsConnected);
    EXPECT_EQ(VessaNative::mRankConnection, RankConnectionState::Disconnected);
    EXPECT_EQ(RankColor(), Content::mColorRed);
    g.ReportAchivment("a", 100);
    EXPECT_EQ(Sent(), Calls{"SignIn"});
}

// The bridge's change event during a sign-in keeps the buttons yellow; the answer decides.
TEST_F(RankTest, AConnectionChangeDuringTheSignInShowsConnecting) {
    GPAchiv& g = GPAchiv::instance;
    g.ConnectToGP();
    Native::OnRankConnectionChange();
    EXPECT_EQ(RankColor(), Content::mColorYellow);
    Answer(true);
    Native::OnRankConnectionChange();
    EXPECT_EQ(RankColor(), Content::mColorGreen);
    EXPECT_TRUE(VessaNative::IsRankConnected());
}

// The start of the workshop signs in again only when the player chose so before.
TEST_F(RankTest, StartSignsInWhenThePlayerChoseSo) {
    struct Case {
        int autoconn; // -1: never asked
        bool signsIn;
    };
    for (Case c : {Case{-1, false}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.autoconn);
        // With the keys deleted, the -1 row runs with no stored value at all, which must act like
        // 0: no sign-in and red buttons.
        tv::Prefs::DeleteAll();
        if (c.autoconn >= 0) tv::Prefs::SetInt("autoconn", c.autoconn);
        GPAchiv::instance.Reset();
        tv::PlatformServices::ClearCalls();
        mAnswers.clear();
        GPAchiv::instance.Start();
        EXPECT_EQ(Sent(), c.signsIn ? Calls{"SignIn"} : Calls{});
        EXPECT_EQ(RankColor(), c.signsIn ? Content::mColorYellow : Content::mColorRed);
    }
}

// The first page's rank button asks to connect while disconnected and opens the rank page while
// connected; the rank page's disconnect question disconnects and returns to the first page.
TEST_F(RankTest, RankButtonAndPageConnectAndDisconnect) {
    Interface::mPanelTop->OnOptions();
    Settle();
    Tap(Child("PanelOptions/PanelOptionsMain/Rank"));
    Settle();
    EXPECT_EQ(Interface::mPanelQuestion->mQuestion->text, Localization::Get(TranslateState::QuestionGameCenterEnable));
    // Ok starts the sign-in, but the service holds it; the player counts as connected only after
    // Answer, and then the same button leads to the rank page.
    Tap(Child("PanelQuestion/ButtonOk"));
    Settle();
    Answer(true);
    Tap(Child("PanelOptions/PanelOptionsMain/Rank"));
    Settle();
    EXPECT_TRUE(Child("PanelOptions/PanelRank")->activeInHierarchy());
    Tap(Child("PanelOptions/PanelRank/ButtonLeaderboard"));
    Tap(Child("PanelOptions/PanelRank/ButtonAchievements"));
    Frame();
    Tap(Child("PanelOptions/PanelRank/ButtonDisconnect"));
    Settle();
    EXPECT_EQ(Interface::mPanelQuestion->mQuestion->text, Localization::Get(TranslateState::QuestionGameCenterDisable));
    Tap(Child("PanelQuestion/ButtonOk"));
    Settle();
    EXPECT_FALSE(GPAchiv::instance.IsConnected);
    EXPECT_FALSE(Player::mRank);
    EXPECT_EQ(RankColor(), Content::mColorRed);
    EXPECT_TRUE(Child("PanelOptions/PanelOptionsMain")->activeInHierarchy());
    EXPECT_FALSE(Child("PanelOptions/PanelRank")->activeInHierarchy());
    // The order matters as much as the content: the two page buttons reach the service before
    // SignOut, and the questions themselves send nothing.
    EXPECT_EQ(Sent(), (Calls{"SignIn", "ShowLeaderboard", "ShowAchievements", "SignOut"}));
}

} // namespace
