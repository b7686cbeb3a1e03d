#include "UiTestSupport.h"

#include "engine/core/Dump.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"

namespace {

// Interactable flags of the top bar's own button, buttons 0 to 6 and the garage button.
std::vector<bool> Buttons(const PanelTop* top) {
    std::vector<bool> out{top->mTopButton->interactable};
    for (auto& b : top->mButton) out.push_back(b->interactable);
    out.push_back(top->but7->interactable);
    return out;
}

const std::vector<bool> kLocked{false, false, false, false, false, false, false, false, false};
const std::vector<bool> kOpenNoService{true, true, true, true, true, true, true, false, true};
const std::vector<bool> kOpen{true, true, true, true, true, true, true, true, true};

} // namespace

TEST_F(InterfaceFixture, TopBarShowsThePlayersCounters) {
    PanelTop* top = Interface::mPanelTop.get();
    EXPECT_EQ(top->mCash->text, "20.000");
    EXPECT_EQ(top->mCoins->text, "25");
    EXPECT_EQ(top->mLevel->text, "1");
    EXPECT_EQ(top->mPoints->text, "0/50");
    // Changes reach the bar through the player's hooks.
    Player::SetCash(1234567 - 20000);
    EXPECT_EQ(top->mCash->text, "1.234.567");
    Player::mNewOrders = true;
    top->SetNew();
    EXPECT_EQ(top->mButtonIcon[3]->color, tv::Color(0, 1, 0, 1));
    EXPECT_EQ(top->mButtonIcon[2]->color, tv::Color(1, 1, 1, 1));
}

TEST_F(InterfaceFixture, TopBarLockLevels) {
    PanelTop* top = Interface::mPanelTop.get();
    EXPECT_EQ(Buttons(top), kOpenNoService);
    auto* trigger = top->mButton[0]->gameObject()->GetComponent<tv::EventTrigger>();
    ASSERT_NE(trigger, nullptr);

    struct Step {
        bool enable;
        int force;
        int blockForce;
        std::vector<bool> buttons;
    };
    const Step steps[] = {
        {false, 2, 2, kLocked},         // a mini-game opens: the garage too, it would leave the scene
        {true, 1, 2, kLocked},          // a page or dialog cannot lift it
        {false, 2, 2, kLocked},         // locked again: stays
        {true, 2, 0, kOpenNoService},   // the mini-game closes; the service button keeps its state
        {false, 1, 1, kLocked},
        {true, 1, 0, kOpenNoService},
    };
    for (const Step& s : steps) {
        top->SetButtons(s.enable, s.force);
        EXPECT_EQ(top->mBlockForce, s.blockForce) << s.enable << " " << s.force;
        EXPECT_EQ(Buttons(top), s.buttons) << s.enable << " " << s.force;
    }

    top->SetButtons(false, 2);
    EXPECT_FALSE(trigger->enabled());
    // Pages release only level 1.
    top->OnOrders();
    EXPECT_EQ(top->mBlockForce, 2);
    EXPECT_EQ(tv::Dump::Collect()["ui"]["top"]["mBlockForce"], 2);
    // The service button follows its own switch, lock or not.
    top->SetServiceButton(true);
    EXPECT_TRUE(top->mButton[6]->interactable);
    top->SetButtons(true, 2);
    EXPECT_EQ(Buttons(top), kOpen);
    EXPECT_TRUE(trigger->enabled());
}

TEST_F(InterfaceFixture, GarageButtonAsksUnlessTheTutorialRuns) {
    PanelTop* top = Interface::mPanelTop.get();
    Tutorial::mActive = true;
    top->OnPrivateGarage();
    EXPECT_TRUE(Panel::mShowed.empty());
    Tutorial::mActive = false;
    top->OnPrivateGarage();
    Frame();
    EXPECT_EQ(Interface::mPanelQuestion->mQuestion->text, Localization::Get(TranslateState::GoToGarage));
    Tap(Child("PanelQuestion/ButtonOk"));
    EXPECT_TRUE(Child("OBJ")->activeSelf());
    EXPECT_TRUE(Child("Int2")->activeSelf());
}
