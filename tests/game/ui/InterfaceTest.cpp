/*
 * Checks how dialogs and menu pages share the screen. Dialogs are listed in Panel::mShowed and
 * pages in PanelMain::mShowed, and each kind has its own raycast blocker, of which these tests
 * read the dim only for dialogs. A test opens panels, taps their buttons and steps frames, then
 * compares the lists, the blockers and the player's panel flag. Closing runs through an animation,
 * so many checks come twice: right after the tap, and again after Settle has let the animation
 * end.
 */
#include "game/frame/GameInput.h"
#include "UiTestSupport.h"

#include "engine/core/Dump.h"
#include "game/platform/PanelGameSettings.h"
#include "game/platform/PanelOptions.h"
#include "game/platform/PanelOptionsMain.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelBottom.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"

#include <algorithm>
#include <set>

namespace {

// Keeps the order of the listing, so a test can also check which dialog was opened first. Emptied
// entries are skipped.
std::vector<std::string> Modal() {
    std::vector<std::string> out;
    for (auto& p : Panel::mShowed)
        if (p) out.push_back(p->gameObject()->name);
    return out;
}

// Returns a set because the order in which pages are listed does not matter to the tests.
std::set<std::string> Pages() {
    std::set<std::string> out;
    for (auto& p : PanelMain::mShowed)
        if (p) out.insert(p->gameObject()->name);
    return out;
}

bool BlockActive() { return Interface::mRaycastBlock->gameObject()->activeSelf(); }
float Dim() { return Interface::mRaycastBlock->alpha; }
bool PageBlockActive() { return Interface::mRaycastBlockPanel->gameObject()->activeSelf(); }

} // namespace

TEST_F(InterfaceFixture, TemplateLoadsEveryPanelHidden) {
    ASSERT_NE(root, nullptr);
    // The fixture starts its log capture before it builds the template, so complaints from loading
    // are still there to be counted.
    EXPECT_EQ(tv::Log::CountCaptured("Load error"), 0);
    EXPECT_EQ(tv::Log::CountCaptured("Not found"), 0);
    EXPECT_TRUE(Interface::mPanelQuestion && Interface::mPanelInfo && Interface::mPanelTop && Interface::mPanelBottom);
    EXPECT_TRUE(Interface::mPanelRank && Interface::mPanelGameSettings && Interface::mPanelTools &&
                Interface::mPanelItemsUpgrade && Interface::mTutorialArrow && Interface::mTextDown && Interface::mDebug);
    // Every panel hides itself at creation; only the bar and the canvas remain.
    for (auto& child : root->children()) {
        const bool shown = child->activeSelf();
        const bool expected = child->name == "PanelTop" || child->name == "Debug";
        EXPECT_EQ(shown, expected) << child->name;
    }
    EXPECT_TRUE(Modal().empty());
    EXPECT_TRUE(Pages().empty());
    EXPECT_FALSE(Player::isPanelShown());
}

TEST_F(InterfaceFixture, QuestionOpensDimmedAndClosesAfterItsAnimation) {
    int yes = 0, no = 0;
    PanelQuestion* q = Interface::mPanelQuestion.get();
    q->Set(TranslateState::GoToGarage, [&] { ++yes; }, [&] { ++no; });
    q->Show();
    Frame();
    EXPECT_EQ(Modal(), std::vector<std::string>{"PanelQuestion"});
    EXPECT_TRUE(BlockActive());
    // The dim is tied to open dialogs: 0.6 while one is open and not closing, 0 as soon as the
    // last one starts to close.
    EXPECT_FLOAT_EQ(Dim(), 0.6f);
    EXPECT_EQ(q->mQuestion->text, Localization::Get(TranslateState::GoToGarage));
    EXPECT_TRUE(Player::isPanelShown());
    const auto ui = tv::Dump::Collect()["ui"];
    EXPECT_EQ(ui["mShowed"], nlohmann::json::array({"PanelQuestion"}));
    EXPECT_EQ(ui["mRaycastBlock"]["active"], true);

    Tap(Child("PanelQuestion/ButtonCancel"));
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    // Hiding: the dim is gone at once, the blocker and the listing stay until the animation ends.
    EXPECT_FLOAT_EQ(Dim(), 0.0f);
    EXPECT_TRUE(BlockActive());
    EXPECT_EQ(Modal().size(), 1u);
    Settle();
    EXPECT_FALSE(q->gameObject()->activeSelf());
    EXPECT_TRUE(Modal().empty());
    EXPECT_FALSE(BlockActive());
    EXPECT_FALSE(Player::isPanelShown());
}

TEST_F(InterfaceFixture, StackedModalsKeepTheBlockerUntilTheLastCloses) {
    PanelInfo* info = Interface::mPanelInfo.get();
    PanelQuestion* q = Interface::mPanelQuestion.get();
    // The message is opened first and the question second, so closing the question leaves an older
    // dialog behind that still needs the blocker.
    info->Set(TranslateState::MaxGarage);
    info->Show();
    q->Set(TranslateState::GoToGarage, nullptr, nullptr);
    q->Show();
    Frame();
    EXPECT_EQ(Modal(), (std::vector<std::string>{"PanelInfo", "PanelQuestion"}));

    Tap(Child("PanelQuestion/ButtonOk"));
    EXPECT_FLOAT_EQ(Dim(), 0.6f) << "another dialog is still open";
    Settle();
    EXPECT_EQ(Modal(), std::vector<std::string>{"PanelInfo"});
    EXPECT_TRUE(BlockActive()) << "the open message keeps the screen blocked";
    EXPECT_FLOAT_EQ(Dim(), 0.6f);

    // Hiding a dialog that is not listed leaves the open one's dim alone.
    q->Hide();
    EXPECT_FLOAT_EQ(Dim(), 0.6f);

    Tap(Child("PanelInfo/ButtonOk"));
    EXPECT_FLOAT_EQ(Dim(), 0.0f);
    EXPECT_TRUE(BlockActive());
    Settle();
    EXPECT_TRUE(Modal().empty());
    EXPECT_FALSE(BlockActive());
}

TEST_F(InterfaceFixture, AModalAnswersOncePerShowing) {
    PanelQuestion* q = Interface::mPanelQuestion.get();
    // The answer adds 100 to the cash. One answer gives cash + 100, while a second one slipping
    // through would give cash + 200.
    const int cash = Player::mCash;
    q->Set(TranslateState::BuyQuestion, [] { Player::SetCash(100); }, nullptr);
    q->Show();
    Frame();
    tv::SceneObject* ok = Child("PanelQuestion/ButtonOk");
    Tap(ok);
    Tap(ok);
    Frame();
    Tap(ok);
    // Direct calls go past the button and the pointer, so the once-only rule has to hold in the
    // panel itself. The no answer is spent as well once yes was given.
    q->OnYes();
    q->OnNo();
    EXPECT_EQ(Player::mCash, cash + 100);
    Settle();

    // A follow-up set from the answer is a new showing, which answers again.
    int second = 0;
    q->Set(
        TranslateState::BuyQuestion,
        [&] {
            // The running answer replaces the panel's own answers and shows the panel again. The
            // panel therefore has to accept Set and Show from inside its callback, and the close
            // begun by the first answer must not take the new showing down.
            q->Set(TranslateState::GoToGarage, [&] { ++second; }, nullptr);
            q->Show();
        },
        nullptr);
    q->Show();
    Frame();
    Tap(ok);
    Frame();
    EXPECT_TRUE(q->gameObject()->activeSelf());
    EXPECT_EQ(Modal(), std::vector<std::string>{"PanelQuestion"});
    Tap(ok);
    Tap(ok);
    // Two taps on the second showing count once, and the count is not held back by the answer
    // given in the first showing.
    EXPECT_EQ(second, 1);
    Settle();

    PanelInfo* info = Interface::mPanelInfo.get();
    int oks = 0;
    // The message panel has a single answer but keeps the same rule as the question.
    info->Set(TranslateState::MaxGarage, [&] { ++oks; });
    info->Show();
    Frame();
    Tap(Child("PanelInfo/ButtonOk"));
    Tap(Child("PanelInfo/ButtonOk"));
    EXPECT_EQ(oks, 1);
}

TEST_F(InterfaceFixture, MenuPageWithChildPageBackAndHome) {
    auto* options = Interface::mPanelOptions.get();
    auto* main = Interface::mPanelOptionsMain.get();
    auto* settings = Interface::mPanelGameSettings.get();
    tv::SceneObject* home = Child("PanelBottom/ButtonHome");

    Interface::mPanelTop->OnOptions();
    Frame();
    // An open menu lists three entries: the parent page, its current child page and the bottom bar
    // with the back and home buttons.
    EXPECT_EQ(Pages(), (std::set<std::string>{"PanelOptions", "PanelOptionsMain", "PanelBottom"}));
    EXPECT_EQ(PanelMain::mPanelSelected.get(), options);
    EXPECT_EQ(PanelMain::mPanelChildSelected.get(), main);
    EXPECT_TRUE(PageBlockActive());
    EXPECT_FALSE(BlockActive()) << "pages do not dim";
    // Home is hidden on the first page, where back already leads out of the menu. It appears once
    // a deeper child page is open.
    EXPECT_FALSE(home->activeSelf());
    EXPECT_TRUE(Player::isPanelShown());

    Tap(Child("PanelOptions/PanelOptionsMain/ButtonGameSettings"));
    Settle();
    // The child page is swapped under the same parent: the settings replace the first page in the
    // list while the parent and the bottom bar stay.
    EXPECT_EQ(Pages(), (std::set<std::string>{"PanelOptions", "PanelGameSettings", "PanelBottom"}));
    EXPECT_FALSE(main->gameObject()->activeSelf());
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_TRUE(home->activeSelf());
    EXPECT_TRUE(PageBlockActive());

    // Back goes to the child page's target, the options' first page.
    Tap(Child("PanelBottom/ButtonBack"));
    Frame();
    EXPECT_EQ(PanelMain::mPanelChildSelected.get(), main);
    EXPECT_EQ(Pages(), (std::set<std::string>{"PanelOptions", "PanelOptionsMain", "PanelBottom"}));
    EXPECT_FALSE(home->activeSelf());
    EXPECT_TRUE(options->gameObject()->activeSelf());

    Tap(Child("PanelOptions/PanelOptionsMain/ButtonGameSettings"));
    Frame();
    Tap(home);
    Frame();
    EXPECT_TRUE(options->gameObject()->activeSelf()) << "closing runs through the hide animation";
    Settle();
    EXPECT_TRUE(Pages().empty());
    // Closing the parent also clears the selected child, so no page of the closed menu stays
    // selected.
    EXPECT_EQ(PanelMain::mPanelChildSelected.get(), nullptr);
    EXPECT_FALSE(options->gameObject()->activeSelf());
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(Child("PanelBottom")->activeSelf());
    EXPECT_FALSE(PageBlockActive());
    EXPECT_FALSE(Player::isPanelShown());

    // Back on the first page leads home.
    Interface::mPanelTop->OnOptions();
    Frame();
    Tap(Child("PanelBottom/ButtonBack"));
    Settle();
    EXPECT_TRUE(Pages().empty());
    EXPECT_FALSE(PageBlockActive());
}

TEST_F(InterfaceFixture, BackKeyAsksToQuitOnlyOnKeyDownAndOverNoDialog) {
    // The input layer reads the back key.
    tv::SceneManager::ActiveScene()->CreateRoot("GameInput")->AddComponent<GameInput>();
    Frame();
    PanelQuestion* q = Interface::mPanelQuestion.get();
    const std::string quit = Localization::Get(TranslateState::Quit);

    // The key goes down as input of this one frame and is not released until later, so the frames
    // that follow see a held key, not a new press.
    Frame([] { tv::Input::InjectKey("escape", true); });
    EXPECT_EQ(Modal(), std::vector<std::string>{"PanelQuestion"});
    EXPECT_EQ(q->mQuestion->text, quit);
    // Held: nothing more happens, and no answers the question.
    for (int i = 0; i < 5; ++i) Frame();
    Tap(Child("PanelQuestion/ButtonCancel"));
    Settle();
    EXPECT_TRUE(Modal().empty()) << "the held key does not ask again";
    EXPECT_FALSE(tv::Application::quitRequested);
    // Without this release the next injected press would not be a new key-down.
    Frame([] { tv::Input::InjectKey("escape", false); });
    Frame();

    // An open question keeps its text and answers.
    int garage = 0;
    q->Set(TranslateState::GoToGarage, [&] { ++garage; }, nullptr);
    q->Show();
    Frame([] { tv::Input::InjectKey("escape", true); });
    Frame([] { tv::Input::InjectKey("escape", false); });
    EXPECT_EQ(q->mQuestion->text, Localization::Get(TranslateState::GoToGarage));
    Tap(Child("PanelQuestion/ButtonOk"));
    // The press came while this question was open. Had it put up the quit question instead, the
    // tap on yes would have asked to quit and left the count at 0.
    EXPECT_EQ(garage, 1);
    EXPECT_FALSE(tv::Application::quitRequested);
    Settle();

    // A new press asks again; yes quits.
    Frame([] { tv::Input::InjectKey("escape", true); });
    Frame();
    Tap(Child("PanelQuestion/ButtonOk"));
    EXPECT_TRUE(tv::Application::quitRequested);
}

TEST_F(InterfaceFixture, PopUpsWaitForClosedPanels) {
    // The flag marks a level pop-up that is waiting. It has to survive a ShowInfo that is refused,
    // or the pop-up would be lost.
    Player::mInfoLevel = true;
    Interface::mPanelInfo->Show();
    Player::ShowInfo();
    EXPECT_TRUE(Player::mInfoLevel) << "a dialog is open";
    // No frame runs before the next ShowInfo. A normal close would keep the dialog listed until
    // its animation ends.
    Interface::mPanelInfo->HideSilent();
    Player::ShowInfo();
    Frame();
    Frame();
    EXPECT_FALSE(Player::mInfoLevel) << "taken by the pop-up's listing";
    EXPECT_EQ(Modal(), std::vector<std::string>{"PanelLevel"});
}
