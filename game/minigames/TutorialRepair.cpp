/*
 * Leads the player into repairing a unit: two texts are shown while the game's input is closed,
 * then the input opens and the tutorial waits for the repair itself. Step sets up one stage at a
 * time and ends by naming the event that should bring on the next.
 */
#include "game/minigames/TutorialRepair.h"

#include "game/core/Player.h"
#include "game/workshop/UnitRepair.h"
#include "game/texts/Localization.h"

namespace {

using T = TranslateState;
namespace S = TutorialSteps;

} // namespace

bool& TutorialRepair::Done() { return Player::mTutorialRepair; }

bool TutorialRepair::GameOpen() {
    UnitRepair* game = Player::mUnitRepair.get();
    return Player::mMiniGame && game && game->enabled();
}

void TutorialRepair::Gate(bool open) {
    if (UnitRepair* game = Player::mUnitRepair.get()) game->mCanUse = open;
}

void TutorialRepair::Step(int state) {
    switch (state) {
        case 0:
            Gate(false);
            S::Begin(T::TutorialRepairInfo);
            Await("InputDown");
            break;
        case 1:
            S::Text(T::TutorialRepair, T::Continue);
            S::Arrow(0, 70, 150, 270);
            Await("InputDown");
            break;
        case 2:
            S::Hide();
            // Opened before the wait, since the awaited event comes from the player using the
            // game.
            Gate(true);
            S::ArrowOff();
            Await("UnitRepaired");
            break;
        case 3: CompleteTutorial(); break;
        default: break;
    }
}

void TutorialRepair::Finish() {}
