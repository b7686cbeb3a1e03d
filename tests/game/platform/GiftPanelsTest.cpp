/*
 * Plays the gift offer through the real panels, from the side panel to the dialog and on to the
 * paid gift. Offer fills Native's statics and shows the side panel, a tap on it opens the dialog,
 * and either button withdraws the offer while the gift stays held. The ok button also starts a
 * video, and a result put into the queue of PlatformServices decides whether the held gift is
 * paid. The queue, the captured calls and the statics are shared by the tests, so the fixture
 * empties them before and after each one.
 */
#include "game/ui/UiTestSupport.h"

#include "engine/platform/Services.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/frame/PlayerFeed.h"
#include "game/platform/AdsGift.h"
#include "game/platform/KavloNative.h"
#include "game/platform/Native.h"
#include "game/platform/PanelLeftGift.h"
#include "game/platform/PanelQuestionGift.h"
#include "game/platform/ServicesNative.h"
#include "game/minigames/TutorialRepair.h"
#include "support/TempDir.h"

#include <algorithm>

namespace {

class GiftPanelsTest : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        tv::Services::UseStandIns();
        tv::PlatformServices::ClearCalls();
        // A result left in the queue by an earlier test could answer the first video of this one,
        // so the queue is drained until it gives nothing.
        while (tv::PlatformServices::TakeAdResult()) {}
        KavloNative::Reset();
        ServicesNative::Reset();
        AdsGift::Reset();
        Native::mGiftTime = Native::mGiftTimeNoAd = 0;
        Native::mGiftShowed = Native::doubleRevard = false;
        Native::mGiftType = GiftState::Coins;
        Native::mGiftCount = 0;
    }
    void TearDown() override {
        while (tv::PlatformServices::TakeAdResult()) {}
        tv::PlatformServices::ClearCalls();
        KavloNative::Reset();
        ServicesNative::Reset();
        AdsGift::Reset();
        InterfaceFixture::TearDown();
    }
    // The dialog is looked up again on each call and may be null, so no pointer is kept across a
    // change of scene.
    PanelQuestionGift* Dialog() const {
        auto* o = Child("PanelQuestionGift");
        return o ? o->GetComponent<PanelQuestionGift>() : nullptr;
    }
    bool Active(const char* path) const {
        auto* o = Child(path);
        // Asks for the whole chain of parents, so a gift icon inside a closed dialog counts as
        // hidden even if its own flag is on.
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const char* path) const {
        auto* o = Child(path);
        auto* t = o ? o->GetComponent<tv::Text>() : nullptr;
        // The question mark stands for a missing object or text, which tells it from a label that
        // is there but empty.
        return t ? t->text : "?";
    }
    bool Listed() const {
        return std::any_of(Panel::mShowed.begin(), Panel::mShowed.end(),
                           [this](const tv::Ref<Panel>& p) { return p.get() == Dialog(); });
    }
    int VideosShown() const {
        // Counts the Show calls of any service since the last ClearCalls, so a test that compares
        // the number has to clear the list first.
        return static_cast<int>(std::count_if(tv::PlatformServices::Calls().begin(), tv::PlatformServices::Calls().end(),
                                              [](const tv::ServiceCall& c) { return c.method == "Show"; }));
    }
    // An offer as the gift timer makes it: the held gift drawn, the side panel shown.
    void Offer(GiftState type, int count) {
        Native::mGiftType = type;
        Native::mGiftCount = count;
        Native::mGiftShowed = true;
        // 301 is the count at which the timer makes its offer, so a later return to 0 shows that
        // the count was restarted.
        Native::mGiftTime = 301;
        Interface::mPanelLeftGift->Show();
        Settle();
    }
};

TEST_F(GiftPanelsTest, TheDialogShowsTheHeldGiftEveryTimeItOpens) {
    struct Case {
        GiftState type;
        int count;
        const char* shown;
        const char* hidden;
        const char* text;
    };
    const Case cases[] = {{GiftState::Cash, 200, "PanelQuestionGift/GiftCash", "PanelQuestionGift/GiftCoins", "200"},
                          {GiftState::Coins, 1, "PanelQuestionGift/GiftCoins", "PanelQuestionGift/GiftCash", "1"}};
    ASSERT_NE(Dialog(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Offer(c.type, c.count);
        // The second round opens a dialog that has been open before, so it fails if the gift is
        // filled in just the first time.
        for (int twice = 0; twice < 2; ++twice) {
            Dialog()->Show();
            Settle();
            EXPECT_EQ(TextOf("PanelQuestionGift/Question"), Localization::Get(TranslateState::AdvertisingMore));
            EXPECT_TRUE(Active(c.shown));
            // The dialog is reused between the rows, so the icon of the other type has to be
            // switched off as well.
            EXPECT_FALSE(Active(c.hidden));
            EXPECT_EQ(TextOf((std::string(c.shown) + "/Count").c_str()), c.text);
            Dialog()->Hide();
            Settle();
        }
    }
}

TEST_F(GiftPanelsTest, TheQuestionFollowsALanguageSwitch) {
    Offer(GiftState::Coins, 2);
    Dialog()->Show();
    Settle();
    Dialog()->Hide();
    Settle();
    // The language changes while the dialog is closed, so Show must fetch the question anew
    // instead of keeping the text of the first opening.
    Localization::Prepare(SystemLanguage::German);
    Dialog()->Show();
    Settle();
    // The German sentence is written out because comparing with Localization::Get would also pass
    // if the switch had not worked.
    EXPECT_EQ(TextOf("PanelQuestionGift/Question"), "Möchtest du dir ein Werbebanner ansehen und ein Geschenk bekommen?");
    // The language is static as well, so it is set up afresh for the tests that follow.
    Localization::Init();
}

TEST_F(GiftPanelsTest, TheSidePanelOpensTheDialog) {
    Offer(GiftState::Cash, 100);
    // The tap goes through the interface, so this also checks that the side panel is wired to the
    // dialog.
    Tap(Child("PanelLeftGift"));
    Settle();
    EXPECT_TRUE(Listed());
    EXPECT_TRUE(Active("PanelQuestionGift/GiftCash"));
}

// "No" withdraws the offer and keeps the gift; "yes" starts a video and withdraws the offer too;
// only a finished video pays.
TEST_F(GiftPanelsTest, AnswersWithdrawTheOfferAndOnlyAFinishedVideoPays) {
    struct Case {
        const char* button;
        bool answer;
        tv::AdResult result;
        int paid;
    };
    // The cancel row carries a result that is not used, since no video starts. The three ok rows
    // differ in the result alone.
    const Case cases[] = {{"PanelQuestionGift/ButtonCancel", false, tv::AdResult::Finished, 0},
                          {"PanelQuestionGift/ButtonOk", true, tv::AdResult::Finished, 200},
                          {"PanelQuestionGift/ButtonOk", true, tv::AdResult::Skipped, 0},
                          {"PanelQuestionGift/ButtonOk", true, tv::AdResult::Failed, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(static_cast<int>(c.result)));
        tv::PlatformServices::ClearCalls();
        Native::mGiftTimeNoAd = 0;
        const int cash = Player::mCash;
        Offer(GiftState::Cash, 200);
        Dialog()->Show();
        Settle();
        Tap(Child(c.button));
        Settle();
        // These checks run before any result is queued, so it is the button that withdraws the
        // offer and not the end of the video.
        EXPECT_FALSE(Listed());
        EXPECT_FALSE(Native::mGiftShowed);
        EXPECT_EQ(Native::mGiftTime, 0);
        EXPECT_FALSE(Interface::mPanelLeftGift->mAnimator->GetBool("state"));
        EXPECT_EQ(Native::mGiftType, GiftState::Cash);
        // The type and the amount must outlive the offer, because the video pays from them when it
        // ends.
        EXPECT_EQ(Native::mGiftCount, 200);
        EXPECT_EQ(VideosShown(), c.answer ? 1 : 0);
        if (c.answer) tv::PlatformServices::QueueAdResult(c.result);
        Frame();
        EXPECT_EQ(Player::mCash, cash + c.paid);
        EXPECT_EQ(Native::mGiftTimeNoAd, c.paid ? 120 : 0);
        // A second answer to the same video pays nothing.
        if (c.answer) tv::PlatformServices::QueueAdResult(tv::AdResult::Finished);
        EXPECT_EQ(Player::mCash, cash + c.paid);
        // The answer to a settled video may still be in the queue, and the next row's video must
        // not receive it.
        while (tv::PlatformServices::TakeAdResult()) {}
    }
}

// A gift paid while riding is kept and counted at once; the top bar is refreshed when the
// workshop is back.
TEST_F(GiftPanelsTest, AGiftPaidWhileRidingRefreshesTheTopBarBackInTheWorkshop) {
    // The player's data path points to a temporary directory for this test, so loading and saving
    // cannot touch real files. The old path is put back at the end.
    tvtest::TempDir dir("gift");
    const std::string oldPath = tv::Application::persistentDataPath;
    tv::Application::persistentDataPath = dir.slash();
    AchievementData::Init();
    Achievement::Load();
    // The feed has to be in place before the gift is paid, because the achievement's count is
    // expected to follow the cash.
    InstallPlayerFeed();
    int refreshes = 0;
    // The callback refers to a local counter, so it is removed before the test returns.
    Player::onRefreshTop = [&refreshes] { ++refreshes; };
    const int cash = Player::mCash;
    // -1 keeps this line from reading a null achievement; the ASSERT below then ends the test
    // before the value is used.
    const int counted = Achievement::mCash ? Achievement::mCash->mCount : -1;

    AdsGift::mRiding = true;
    Native::mGiftType = GiftState::Cash;
    Native::mGiftCount = 200;
    Native::AdShowPremium();
    tv::PlatformServices::QueueAdResult(tv::AdResult::Finished);
    // No frame runs between the queued result and this check, so the cash is added as soon as the
    // answer comes in, even during the ride.
    EXPECT_EQ(Player::mCash, cash + 200);
    ASSERT_NE(Achievement::mCash, nullptr);
    EXPECT_EQ(Achievement::mCash->mCount, counted + 200);
    EXPECT_EQ(refreshes, 0);

    Native::Init(); // the workshop scene starts again
    EXPECT_FALSE(AdsGift::mRiding);
    // The refresh held back during the ride is made up for once. The second Init finds nothing
    // owed and leaves the counter at 1.
    EXPECT_EQ(refreshes, 1);
    Native::Init();
    EXPECT_EQ(refreshes, 1);

    Player::onRefreshTop = nullptr;
    Player::feed = nullptr;
    tv::Application::persistentDataPath = oldPath;
}

// The workshop scene loaded again (a language switch, a ride's return) has a new, hidden side panel:
// an offer left open with the last one is gone, and the next comes after the full count.
TEST_F(GiftPanelsTest, AnOfferLeftOpenWithTheLastWorkshopIsGoneWithIt) {
    Offer(GiftState::Coins, 2);
    // Offer left the count at 301. Without a reset here, the very next second could bring another
    // offer.
    Native::Init(); // the workshop scene starts again
    EXPECT_FALSE(Native::mGiftShowed);
    EXPECT_EQ(Native::mGiftTime, 0);
    // The full wait applies again: 300 seconds without an offer, then one on the 301st.
    for (int s = 0; s < 300; ++s) Native::AdUpdateTime();
    EXPECT_FALSE(Native::mGiftShowed);
    Native::AdUpdateTime();
    EXPECT_TRUE(Native::mGiftShowed) << "offers go on";
    Settle();
    EXPECT_TRUE(Active("PanelLeftGift"));
}

// No offer comes while a tutorial runs; an offer already open steps aside until the tutorial ends.
TEST_F(GiftPanelsTest, NoOfferWhileATutorialRuns) {
    struct Case {
        const char* name;
        // Points at the tutorial's static flag, so the same steps serve both tutorials. Each row
        // sets the flag back to false when it is done.
        bool* running;
    };
    const Case cases[] = {{"first-run", &Tutorial::mActive}, {"repair game", &TutorialRepair::mActive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Native::mGiftShowed = false;
        // 400 is already past the limit of 300, so the running tutorial alone holds the offer
        // back.
        Native::mGiftTime = 400;
        *c.running = true;
        for (int s = 0; s < 10; ++s) Native::AdUpdateTime();
        EXPECT_FALSE(Native::mGiftShowed);
        Settle();
        EXPECT_FALSE(Active("PanelLeftGift"));
        *c.running = false;
        // The count was not lost during the tutorial, so one second after it is enough.
        Native::AdUpdateTime();
        EXPECT_TRUE(Native::mGiftShowed);
        Settle();
        EXPECT_TRUE(Active("PanelLeftGift"));

        *c.running = true; // a game's tutorial starts under the open offer
        // The timer is not called here, so hiding the side panel cannot depend on the next second
        // of the count.
        Frame();
        Settle();
        EXPECT_FALSE(Active("PanelLeftGift")) << "its taps would go to the tutorial";
        EXPECT_TRUE(Native::mGiftShowed) << "the offer waits";
        *c.running = false;
        // The waiting offer brings its panel back; no new gift has to be offered first.
        Native::AdUpdateTime();
        Settle();
        EXPECT_TRUE(Active("PanelLeftGift"));
        // The offer is withdrawn so that the next tutorial starts with the side panel hidden.
        Native::AdRevardedVideoGiftHide();
        Settle();
    }
}

} // namespace
