// The tutorials' machine, the message box and the six game tutorials, against the real interface
// panels and small stand-ins for the games.
#include "game/ui/UiTestSupport.h"

#include "engine/ui/Selectable.h"
#include "game/career/Career.h"
#include "game/minigames/AirConditioning.h"
#include "game/minigames/PanelTutorial.h"
#include "game/minigames/TutorialAirConditioning.h"
#include "game/minigames/TutorialComputer.h"
#include "game/minigames/TutorialFanBelt.h"
#include "game/minigames/TutorialRepair.h"
#include "game/minigames/TutorialToolbox.h"
#include "game/minigames/TutorialVulcanization.h"
#include "game/minigames/Vulcanization.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"

#include <string>

namespace {

using S = Tutorial::TutorialState;

// Runs the static tutorial machines inside the real interface. The tests count frames, so the
// number of frames a helper uses is part of what they check.
class TutorialTest : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        ResetAll();
    }
    void TearDown() override {
        ResetAll();
        InterfaceFixture::TearDown();
    }
    // The tutorials keep their state in statics, so they are reset both before and after each
    // test. The station set and the mini-game flag go back too, since tests here change them.
    static void ResetAll() {
        Tutorial::Reset();
        TutorialToolbox::Reset();
        TutorialVulcanization::Reset();
        TutorialRepair::Reset();
        TutorialComputer::Reset();
        TutorialAirConditioning::Reset();
        TutorialFanBelt::Reset();
        Career::mVulcanizationSet = 1;
        Player::mMiniGame = false;
    }
    // A press takes two frames, one with the button down and one with it up. Tests that count
    // frames have to include both.
    static void Press() {
        Frame([] { tv::Input::InjectMouseButton(0, true); });
        Frame([] { tv::Input::InjectMouseButton(0, false); });
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static PanelTutorial* Box() { return Interface::mPanelTutorial.get(); }
    static bool BoxShown() { return Box() && Box()->gameObject()->activeSelf(); }
    static bool Blocked() { return Interface::mRaycastBlock->gameObject()->activeSelf(); }
    static PanelTop* Top() { return Interface::mPanelTop.get(); }
    static bool TopButton(int i) { return Top()->mButton[i]->interactable; }
    static bool CoinButton() { return Top()->mCoinsButton->interactable; }

    // A game object of the kind T, open as a running game is.
    template <class G>
    G* OpenGame(tv::Ref<G>& slot) {
        // Creates a bare component and puts it into the given Player slot, where the tutorial
        // reaches the game. The mini-game flag goes on with it, because a tutorial that finds the
        // flag off treats its game as closed.
        tv::SceneObject* o = tv::SceneManager::ActiveScene()->CreateRoot("Game");
        G* game = o->AddComponent<G>();
        game->SetEnabled(true);  // a running game's step is on
        slot.Reset(game);
        Player::mMiniGame = true;
        return game;
    }
};

// ---------------------------------------------------------------- the message box

TEST_F(TutorialTest, BoxNeverTouchesTheShownListOrTheBlocker) {
    PanelTutorial* box = Box();
    ASSERT_NE(box, nullptr);
    box->Hide();
    EXPECT_FALSE(BoxShown()) << "a box never shown stays hidden";

    box->SetInfo(TranslateState::TutorialWelcome, TranslateState::Continue);
    EXPECT_FALSE(BoxShown()) << "texts alone do not show it";
    EXPECT_EQ(box->mInfo->text, Localization::Get(TranslateState::TutorialWelcome));
    EXPECT_EQ(box->mInfoNext->text, Localization::Get(TranslateState::Continue));

    box->Show();
    Settle();
    EXPECT_TRUE(BoxShown());
    EXPECT_FALSE(Blocked()) << "the box alone blocks nothing";
    // The box is not counted among the shown panels, so dialogs keep their own order and blocker
    // whether it is open or not.
    EXPECT_EQ(Panel::ShowedCount(), 0u);

    PanelQuestion* question = Interface::mPanelQuestion.get();
    question->Show();
    Settle();
    ASSERT_TRUE(Blocked());
    // The blocker's strength is stored while the dialog is up, to prove that hiding the box does
    // not fade it.
    const float dim = Interface::mRaycastBlock->alpha;
    box->Hide();
    Settle();
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(Blocked()) << "the dialog keeps its blocker";
    EXPECT_FLOAT_EQ(Interface::mRaycastBlock->alpha, dim);
    // The box is shown again so that the dialog now closes underneath it, the reverse of the case
    // before.
    box->Show();
    Settle();
    question->Hide();
    Settle();
    EXPECT_FALSE(Blocked()) << "the dialog's blocker goes with it, the box shown or not";
    EXPECT_TRUE(BoxShown());
}

// ---------------------------------------------------------------- the first-run tutorial

TEST_F(TutorialTest, FinishedTutorialDoesNotStart) {
    Player::mTutorial = true;
    Tutorial::Init();
    // Forty frames are more than the thirty after which a started tutorial has reached its first
    // step.
    Frames(40);
    EXPECT_FALSE(Tutorial::mActive);
    EXPECT_EQ(tv::SceneManager::Find("/Tutorial"), nullptr);
    // An event sent while no tutorial runs must not be kept, or it would be waiting for a later
    // one.
    Tutorial::SetNext("InputDown");
    EXPECT_TRUE(Tutorial::mNext.empty());
}

TEST_F(TutorialTest, FirstStepComesHalfASecondAfterTheStartAndPressesBeforeDoNotCount) {
    Tutorial::Init();
    ASSERT_TRUE(Tutorial::mActive);
    EXPECT_NE(tv::SceneManager::Find("/Tutorial"), nullptr);
    EXPECT_FALSE(TopButton(3)) << "the bar waits for a step that allows it";
    // This press and the 28 frames make thirty in all, enough for the first step to appear. If the
    // early press counted, the state would already be 1.
    Press();
    Frames(28);
    EXPECT_EQ(Tutorial::mState, 0);
    EXPECT_EQ(Tutorial::mContinue, "InputDown");
    Settle();
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(Box()->mInfo->text, Localization::Get(TranslateState::TutorialWelcome));
    Press();
    Frame();
    EXPECT_EQ(Tutorial::mState, 1);
}

TEST_F(TutorialTest, OnlyTheAwaitedEventMovesOnOneStepAFrame) {
    Tutorial::Init();
    Frames(30);
    ASSERT_EQ(Tutorial::mState, 0);
    // The first step waits for InputDown, so a Button event has to be thrown away and not saved
    // for the step that wants it.
    Tutorial::SetNext("Button");
    Frame();
    EXPECT_EQ(Tutorial::mState, 0) << "an event nobody waits for is dropped";
    // Two presses move the state from 0 through 1 to 2, one step each.
    Press();
    Press();
    ASSERT_EQ(Tutorial::mState, 2);
    EXPECT_TRUE(TopButton(3)) << "top: order only";
    EXPECT_FALSE(TopButton(2));
    // Both events arrive before the next frame. The state goes from 2 to 3, and the three frames
    // show that no second event was left to push it further.
    Tutorial::SetNext("Button");
    Tutorial::SetNext("Button");
    Frames(3);
    EXPECT_EQ(Tutorial::mState, 3) << "posted twice in a frame, it counts once";
}

TEST_F(TutorialTest, StepsWithoutContentPassWithinTheSameCall) {
    Tutorial::Init();
    Frames(30);
    // Sets the number and the step by hand and lets SetData enter it, which saves playing through
    // everything before. The later tests jump ahead in the same way.
    Tutorial::mState = 8;
    Tutorial::mNextState = S::ServiceDescription;
    Tutorial::SetData();
    ASSERT_EQ(Tutorial::mContinue, "InputDown");
    Tutorial::SetNext("InputDown");
    Frame();
    // One event takes the state from 8 to 14 in a single frame, passing the steps between without
    // waiting for the player.
    EXPECT_EQ(Tutorial::mState, 14);
    EXPECT_EQ(Tutorial::mNextState, S::SelectMaskInfo);
}

TEST_F(TutorialTest, WaitingStepMovesOnAboutASecondLaterWithoutAPress) {
    Tutorial::Init();
    Frames(30);
    Tutorial::mState = 27;
    Tutorial::mNextState = S::WaitDetach;
    Tutorial::SetData();
    // This step runs on a timer, so no event is sent. The state is still 27 after 49 frames and
    // has become 28 by the 52nd.
    ASSERT_TRUE(Tutorial::mTimer);
    Frames(49);
    EXPECT_EQ(Tutorial::mState, 27);
    Frames(3);
    EXPECT_EQ(Tutorial::mState, 28);
    EXPECT_FALSE(Tutorial::mTimer) << "the next step stops the timer";
}

TEST_F(TutorialTest, SwitchesOfTheServiceCardAndTheDetachedList) {
    // The lambda captures this because Child looks the path up in the fixture's interface.
    auto button = [this](const char* path) { return Child(path)->GetComponent<tv::Button>(); };
    // The service card is locked through interactable, which the player can see on the buttons.
    // The detached list is locked by disabling the components, which leaves interactable on.
    Tutorial::PanelService(false);
    EXPECT_FALSE(button("PanelService/Coins")->interactable);
    EXPECT_FALSE(button("PanelService/Services/Wheel")->interactable);
    Tutorial::PanelService(true);
    EXPECT_TRUE(button("PanelService/Coins")->interactable);
    EXPECT_TRUE(button("PanelService/Services/Wheel")->interactable);

    Tutorial::PanelDetached(false, false, false, false);
    EXPECT_FALSE(Child("PanelDetached/Items")->GetComponent<tv::ScrollRect>()->enabled());
    EXPECT_FALSE(button("PanelDetached/Cancel")->enabled());
    EXPECT_FALSE(button("PanelDetached/AttachAll")->enabled());
    EXPECT_TRUE(button("PanelDetached/Cancel")->interactable) << "a switched-off component keeps its look";
}

TEST_F(TutorialTest, EndGivesEverythingBackAndMarksTheTutorialDone) {
    Tutorial::Init();
    Frames(30);
    // Jumps to the closing step, where one press ends the tutorial.
    Tutorial::mState = 49;
    Tutorial::mNextState = S::CompleteTutorial;
    Tutorial::SetData();
    Press();
    Frame();
    EXPECT_FALSE(Tutorial::mActive);
    EXPECT_TRUE(Player::mTutorial);
    EXPECT_TRUE(Tutorial::mDoorEnabled);
    // The steps had locked the bar, so every button has to be back, not just those the last step
    // allowed.
    for (int i = 0; i < PanelTop::kButtons; ++i) EXPECT_TRUE(TopButton(i)) << i;
    EXPECT_TRUE(CoinButton());
    EXPECT_EQ(tv::SceneManager::Find("/Tutorial"), nullptr);
    // The dump reports the first-run tutorial's finished flag under "done" at its top level.
    EXPECT_TRUE(DumpTutorials()["done"].get<bool>());
}

// ---------------------------------------------------------------- the game tutorials

TEST_F(TutorialTest, GameTutorialHoldsTheGameUntilItsStepAndEndsOnTheGamesEvent) {
    AirConditioning* game = OpenGame(Player::mAirConditioning);
    TutorialAirConditioning::Start();
    ASSERT_TRUE(TutorialAirConditioning::mActive);
    // The press and two more frames fall inside the opening delay. The state stays at -1, which
    // means no step has been entered yet.
    Press();
    Frames(2);
    EXPECT_EQ(TutorialAirConditioning::mState, -1) << "a press within 0.1 s does not count";
    Frames(5);
    ASSERT_EQ(TutorialAirConditioning::mState, 0);
    // From its first step the tutorial keeps the game unusable and takes the coin button.
    EXPECT_FALSE(game->mCanUse);
    EXPECT_FALSE(CoinButton());
    TutorialAirConditioning::SetNext("DragSpray");
    Frame();
    EXPECT_EQ(TutorialAirConditioning::mState, 0) << "the game's event too early is dropped";
    // Two presses pass the two explaining steps. State 2 hands the game over and waits for the
    // player to use the spray.
    Press();
    Press();
    ASSERT_EQ(TutorialAirConditioning::mState, 2);
    EXPECT_TRUE(game->mCanUse);
    // The same event that was dropped at state 0 now ends the tutorial, since this step waits for
    // it.
    TutorialAirConditioning::SetNext("DragSpray");
    Frame();
    EXPECT_FALSE(TutorialAirConditioning::mActive);
    EXPECT_TRUE(Player::mTutorialAirConditioning);
    EXPECT_EQ(tv::SceneManager::Find("/TutorialAirConditioning"), nullptr);
    TutorialAirConditioning::Start();
    EXPECT_FALSE(TutorialAirConditioning::mActive) << "a done tutorial does not start again";
}

TEST_F(TutorialTest, EndWhileTheGameRunsLeavesTheGamesLockOnTheTopBar) {
    OpenGame(Player::mAirConditioning);
    // The game locks the bar before its tutorial starts, as a running game does. The end of the
    // tutorial must tell this lock from its own.
    Top()->SetButtons(false, 2);
    TutorialAirConditioning::Start();
    Frames(6);
    Press();
    Press();
    TutorialAirConditioning::SetNext("DragSpray");
    Frame();
    ASSERT_TRUE(Player::mTutorialAirConditioning);
    // Giving back the whole bar here would let the player leave through it while the game still
    // runs.
    for (int i = 0; i < PanelTop::kButtons; ++i) EXPECT_FALSE(TopButton(i)) << i;
    EXPECT_FALSE(Top()->mTopButton->interactable);
    EXPECT_TRUE(CoinButton()) << "what the tutorial took itself comes back";
    Top()->SetButtons(true, 2);
    EXPECT_TRUE(TopButton(0)) << "the game's own unlock opens the bar";
}

TEST_F(TutorialTest, GameClosedBeforeTheFirstStepLeavesNoTutorial) {
    struct Case {
        const char* name;
        bool abort;
    };
    // The two cases differ in who notices the closing. In one the tutorial is told through Abort,
    // in the other it finds the mini-game flag off when its first step is due.
    for (const Case c : {Case{"hidden: aborted", true}, Case{"closed: found at step 0", false}}) {
        SCOPED_TRACE(c.name);
        // Both cases run in one test, so the fixture's reset does not come between them.
        TutorialAirConditioning::Reset();
        OpenGame(Player::mAirConditioning);
        Top()->SetButtons(true, 2);
        TutorialAirConditioning::Start();
        // One frame lets the tutorial begin its delay, and the game closes before the first step
        // can come.
        Frame();
        Player::mMiniGame = false;
        if (c.abort) TutorialAirConditioning::Abort();
        Frames(8);
        EXPECT_FALSE(TutorialAirConditioning::mActive);
        EXPECT_EQ(TutorialAirConditioning::mState, -1);
        EXPECT_EQ(tv::SceneManager::Find("/TutorialAirConditioning"), nullptr);
        EXPECT_TRUE(TopButton(0)) << "no step took the bar";
        EXPECT_FALSE(BoxShown());
        // An aborted tutorial is not marked as done, so it can still start with the next game.
        EXPECT_FALSE(Player::mTutorialAirConditioning);
    }
}

TEST_F(TutorialTest, SecondStartOfAnUnfinishedTutorialBeginsAgain) {
    OpenGame(Player::mAirConditioning);
    TutorialAirConditioning::Start();
    Frames(6);
    Press();
    ASSERT_EQ(TutorialAirConditioning::mState, 1);
    // The restart comes in the middle of step 1. State and awaited event go back to the beginning,
    // and the delay runs again before step 0.
    TutorialAirConditioning::Start();
    EXPECT_EQ(TutorialAirConditioning::mState, -1);
    EXPECT_TRUE(TutorialAirConditioning::mContinue.empty());
    Frames(6);
    EXPECT_EQ(TutorialAirConditioning::mState, 0);
    Frame();
    int objects = 0;
    // The comparison adds 1 for each root of that name, so a second start that made another object
    // would give 2.
    for (tv::SceneObject* r : tv::SceneManager::AllRoots()) objects += r->name == "TutorialAirConditioning";
    EXPECT_EQ(objects, 1) << "the same object goes on";
}

TEST_F(TutorialTest, TyreTutorialEndsWithThePressureWhenTheStationHasNoBalancing) {
    struct Case {
        int set;
        int stateAfterAir;
        bool done;
    };
    // Both cases reach state 6 after the air event. With set 1 the tutorial goes on from there,
    // with set 3 it is finished.
    for (const Case c : {Case{1, 6, false}, Case{3, 6, true}}) {
        SCOPED_TRACE(c.set);
        TutorialVulcanization::Reset();
        // Reset does not stand in for the player's own flag. A tutorial marked as done would not
        // start, so the flag is cleared here as well.
        Player::mTutorialVulcanization = false;
        Career::mVulcanizationSet = c.set;
        Vulcanization* game = OpenGame(Player::mVulcanization);
        TutorialVulcanization::Start();
        Frames(6);
        // Five events lead from state 0 to 5, one step each. InputDown comes from a real mouse
        // press, while the tyre events are posted as the game would post them.
        for (const char* event : {"InputDown", "TireAttach", "InputDown", "TireAttached", "InputDown"}) {
            if (std::string(event) == "InputDown") {
                Press();
            } else {
                TutorialVulcanization::SetNext(event);
                Frame();
            }
        }
        ASSERT_EQ(TutorialVulcanization::mState, 5);
        // Both events are posted before a single frame runs, so the tutorial may move on by one
        // step at the most.
        TutorialVulcanization::SetNext("AirCorrect");
        TutorialVulcanization::SetNext("VulcanizationComplete");
        Frame();
        EXPECT_EQ(TutorialVulcanization::mState, c.stateAfterAir);
        EXPECT_EQ(Player::mTutorialVulcanization, c.done);
        EXPECT_EQ(TutorialVulcanization::mActive, !c.done);
        if (c.done) {
            // A finished tutorial must leave the game usable.
            EXPECT_TRUE(game->mCanUse);
        }
    }
}

TEST_F(TutorialTest, DumpHoldsEveryTutorial) {
    const nlohmann::json d = DumpTutorials();
    // The first-run tutorial's values stand at the top level of the dump, and each game tutorial
    // has an object under its own name. A state of -1 means it has not entered a step.
    for (const char* key : {"mState", "mContinue", "mActive", "done"}) EXPECT_TRUE(d.contains(key)) << key;
    for (const char* name : {"TutorialToolbox", "TutorialVulcanization", "TutorialRepair", "TutorialComputer",
                             "TutorialAirConditioning", "TutorialFanBelt"}) {
        ASSERT_TRUE(d.contains(name)) << name;
        EXPECT_EQ(d[name]["mState"], -1);
        EXPECT_FALSE(d[name]["done"].get<bool>());
    }
}

} // namespace
