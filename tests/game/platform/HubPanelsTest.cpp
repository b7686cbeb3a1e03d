/*
 * Checks that the rank connection has one state, shared by the first options page, the settings
 * page, the rank page and the score reports, when the workshop interface is loaded on Android.
 * HubPanelsTest prepares the platform, the services and a preferences file of its own, and the
 * tests then drive the start through Native::Init, GPAchiv::Start and a few frames. Messages
 * posted to tv::JavaSide take effect in the next Frame, so expectations follow one. The state
 * itself outlives the scene, which the ride test relies on.
 */
#include "../ui/UiTestSupport.h"

#include "engine/platform/Prefs.h"
#include "game/platform/PanelGameSettings.h"
#include "game/platform/PanelOptionsMain.h"
#include "support/TempDir.h"
#include "engine/platform/Services.h"
#include "game/core/Content.h"
#include "game/platform/Bridge.h"
#include "game/platform/GamesService.h"
#include "game/platform/Native.h"
#include "game/platform/PanelRank.h"

namespace {

// The hub on a phone with the workshop interface in place.
class HubPanelsTest : public InterfaceFixture {
protected:
    void SetUp() override {
        // The platform and services are set before the base fixture runs, so that whatever the
        // base sets up already sees Android.
        tv::Application::platform = tv::PlatformKind::Android;
        tv::Services::UseStandIns();
        tv::JavaSide::TakeAnswers();
        InterfaceFixture::SetUp();
        tv::Prefs::Open(mPrefs.slash() + "prefs.json");
        Native::Reset();
    }
    void TearDown() override {
        Native::Reset();
        tv::Prefs::Close();
        // The first test leaves a refused sign-in behind in its last row; restoring true keeps it
        // from reaching later tests.
        tv::PlatformServices::SetSignInResult(true);
        tv::JavaSide::TakeAnswers();
        tv::PlatformServices::ClearCalls();
        InterfaceFixture::TearDown();
        tv::Application::platform = tv::PlatformKind::Desktop;
    }
    // Connecting doubles as the answer for a missing rank page, so an expectation of Connected
    // also proves that the page exists.
    static RankConnectionState PageState() {
        return Interface::mPanelRank ? PanelRank::mState : RankConnectionState::Connecting;
    }
    void BackToTheWorkshop() {
        tv::SceneManager::NewEmptyScene("Main");
        root = tv::SceneLoader::Instantiate("Prefabs/Interface/CanvasInterface");
        Frame();
        Native::Init();
        Frame();
    }
    // The workshop's start on the phone: the hub, then the games service's automatic sign-in, then
    // the bridge object's first frame.
    void StartTheWorkshop() {
        Native::Init();
        GPAchiv::instance.Start();
        Frame();
        Frame();
    }
    static tv::Color RankColor() { return Interface::mPanelOptionsMain->mRank->color; }

    tvtest::TempDir mPrefs{"hub-prefs"};
};

// One connection state: what the sign-in made it, on the rank buttons, in the pages and for the
// reports, whatever the bridge's start step does a frame later.
TEST_F(HubPanelsTest, TheAutomaticSignInDecidesTheStateTheButtonsAndThePages) {
    // The second and third rows let the saved flag and the sign-in disagree: with rank false and
    // sign-in true the result is Connected, so the flag does not decide.
    struct Case {
        bool rank, signIn;
        RankConnectionState state;
    } cases[] = {
        {true, true, RankConnectionState::Connected},
        {false, true, RankConnectionState::Connected},
        {true, false, RankConnectionState::Disconnected},
        {false, false, RankConnectionState::Disconnected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << " sign-in " << c.signIn);
        Native::Reset();
        tv::Prefs::SetInt(GPAchiv::kAutoConnect, 1);
        Player::mRank = c.rank;
        tv::PlatformServices::SetSignInResult(c.signIn);
        StartTheWorkshop();
        const bool connected = c.state == RankConnectionState::Connected;
        EXPECT_EQ(VessaNative::mRankConnection, c.state);
        EXPECT_EQ(PanelRank::mState, c.state);
        EXPECT_EQ(RankColor(), connected ? Content::mColorGreen : Content::mColorRed);
        EXPECT_EQ(Interface::mPanelGameSettings->mRankIcon->color, RankColor());
        EXPECT_EQ(GPAchiv::instance.DumpJson()["connection"], RankConnectionName(c.state));

        // Connecting can itself report a score, so the record is emptied first and the count
        // covers just SubmitScore(10).
        tv::PlatformServices::ClearCalls();
        VessaNative::SubmitScore(10);
        int scores = 0;
        for (const auto& call : tv::PlatformServices::Calls()) scores += call.method == "ReportScore";
        EXPECT_EQ(scores, connected ? 1 : 0);
    }
}

TEST_F(HubPanelsTest, DisconnectingFromTheSettingsPageEndsTheOneState) {
    tv::Prefs::SetInt(GPAchiv::kAutoConnect, 1);
    StartTheWorkshop();
    ASSERT_TRUE(VessaNative::IsRankConnected());
    // ChangeRank works as a switch: the first call disconnects and stores 0 for kAutoConnect, the
    // second signs in again, and the result is visible without a frame in between.
    Interface::mPanelGameSettings->ChangeRank();
    EXPECT_FALSE(VessaNative::IsRankConnected());
    EXPECT_FALSE(Player::mRank);
    EXPECT_EQ(RankColor(), Content::mColorRed);
    EXPECT_EQ(tv::Prefs::GetInt(GPAchiv::kAutoConnect), 0);
    Interface::mPanelGameSettings->ChangeRank();
    EXPECT_TRUE(VessaNative::IsRankConnected());
    EXPECT_EQ(RankColor(), Content::mColorGreen);
}

TEST_F(HubPanelsTest, TheRankPageFollowsTheConnectionAcrossARide) {
    Native::Init();
    Frame();
    ASSERT_TRUE(Interface::mPanelRank);
    tv::JavaSide::Post({"VessaNative", "onRank", "Connected"});
    Frame();
    EXPECT_EQ(PageState(), RankConnectionState::Connected);

    // The ride: "Main" and its rank page are gone when the service drops and comes back.
    tv::SceneManager::NewEmptyScene("Ride");
    // Both messages wait for the same frame and are handled one after the other, hence at least
    // two log entries even though the state ends where it began.
    tv::JavaSide::Post({"VessaNative", "onRank", "Disconnected"});
    tv::JavaSide::Post({"VessaNative", "onRank", "Connected"});
    Frame();
    EXPECT_FALSE(Interface::mPanelRank);
    EXPECT_GE(tv::Log::CountCaptured("no rank page"), 2);

    BackToTheWorkshop();
    EXPECT_TRUE(VessaNative::IsRankConnected());
    EXPECT_EQ(PageState(), RankConnectionState::Connected);
}

} // namespace
