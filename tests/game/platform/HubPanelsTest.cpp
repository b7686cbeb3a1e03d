#include "../ui/UiTestSupport.h"

#include "engine/platform/Services.h"
#include "game/platform/Bridge.h"
#include "game/platform/Native.h"
#include "game/platform/PanelRank.h"

namespace {

// The hub on a phone with the workshop interface in place.
class HubPanelsTest : public InterfaceFixture {
protected:
    void SetUp() override {
        tv::Application::platform = tv::PlatformKind::Android;
        tv::Services::UseStandIns();
        tv::JavaSide::TakeAnswers();
        InterfaceFixture::SetUp();
        Native::Reset();
    }
    void TearDown() override {
        Native::Reset();
        tv::JavaSide::TakeAnswers();
        tv::PlatformServices::ClearCalls();
        InterfaceFixture::TearDown();
        tv::Application::platform = tv::PlatformKind::Desktop;
    }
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
};

TEST_F(HubPanelsTest, TheRankPageFollowsTheConnectionAcrossARide) {
    Native::Init();
    Frame();
    ASSERT_TRUE(Interface::mPanelRank);
    tv::JavaSide::Post({"VessaNative", "onRank", "Connected"});
    Frame();
    EXPECT_EQ(PageState(), RankConnectionState::Connected);

    // The ride: "Main" and its rank page are gone when the service drops and comes back.
    tv::SceneManager::NewEmptyScene("Ride");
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
