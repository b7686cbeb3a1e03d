/*
 * Accompanies the tyre game from removal to balancing, alternating texts with phases the player
 * carries out. The waits after the phases match the names that Vulcanization passes to SetNext, so
 * those strings must stay the same on both sides. While the gate is shut Vulcanization::Update
 * returns at once, which freezes its timers as well as its input.
 */
#include "game/minigames/TutorialVulcanization.h"

#include "game/career/Career.h"
#include "game/core/Player.h"
#include "game/minigames/Vulcanization.h"
#include "game/texts/Localization.h"

namespace {

using T = TranslateState;
namespace S = TutorialSteps;

// The third tyre-station set has no balancing: the game ends with the pressure.
constexpr int kSetWithoutBalancing = 3;

} // namespace

bool& TutorialVulcanization::Done() { return Player::mTutorialVulcanization; }

bool TutorialVulcanization::GameOpen() {
    Vulcanization* game = Player::mVulcanization.get();
    return Player::mMiniGame && game && game->enabled();
}

void TutorialVulcanization::Gate(bool open) {
    if (Vulcanization* game = Player::mVulcanization.get()) game->mCanUse = open;
}

void TutorialVulcanization::Step(int state) {
    switch (state) {
        case 0:
            Gate(false);
            S::Begin(T::TutorialVulcanizationTireOut);
            Await("InputDown");
            break;
        case 1:
            S::Hide();
            Gate(true);
            Await("TireAttach");
            break;
        case 2:
            S::Text(T::TutorialVulcanizationTireIn, T::Continue);
            S::Show();
            // TireAttach is raised as the game enters NewTire, so shutting the gate here holds
            // that phase until the text has been dismissed.
            Gate(false);
            Await("InputDown");
            break;
        case 3:
            S::Hide();
            Gate(true);
            Await("TireAttached");
            break;
        case 4:
            // Above the gauge's plus and minus, which the next step asks for.
            S::At(0, 510);
            S::Text(T::TutorialVulcanizationAir, T::Continue);
            S::Show();
            Await("InputDown");
            break;
        case 5:
            S::Hide();
            Await("AirCorrect");
            break;
        case 6:
            if (Career::mVulcanizationSet == kSetWithoutBalancing) {
                CompleteTutorial();
                break;
            }
            // The gate stays open, so the move to the side view and the balancing can proceed
            // behind this text.
            S::At(0, -50);
            S::Text(T::TutorialVulcanizationBalancing, T::Continue);
            S::Show();
            Await("InputDown");
            break;
        case 7:
            S::Hide();
            Await("VulcanizationComplete");
            break;
        case 8: CompleteTutorial(); break;
        default: break;
    }
}

// Lifts the gate whichever step was reached, since steps 0 and 2 leave it shut.
void TutorialVulcanization::Finish() { Gate(true); }
