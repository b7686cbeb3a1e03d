/*
 * Walks a first-time player through the computer game: two messages passed by taps, then play
 * until ComputerComplete is posted through SetNext, then the end.
 */
#include "game/minigames/TutorialComputer.h"

#include "game/core/Player.h"
#include "game/minigames/ComputerGame.h"
#include "game/texts/Localization.h"

namespace {

using T = TranslateState;
namespace S = TutorialSteps;

} // namespace

// A reference, because Start reads the flag and CompleteTutorial sets it through the same call.
bool& TutorialComputer::Done() { return Player::mTutorialComputer; }

bool TutorialComputer::GameOpen() {
    ComputerGame* game = Player::mComputer.get();
    return Player::mMiniGame && game && game->enabled();
}

void TutorialComputer::Gate(bool open) {
    if (ComputerGame* game = Player::mComputer.get()) game->mCanUse = open;
}

void TutorialComputer::Step(int state) {
    switch (state) {
        case 0:
            Gate(false);
            S::Begin(T::TutorialComputerInfo);
            Await("InputDown");
            break;
        case 1:
            S::Text(T::TutorialComputer, T::Continue);
            Await("InputDown");
            break;
        case 2:
            S::Hide();
            Gate(true);
            // SetData clears mContinue before Step, so without this Await the tutorial would stay
            // at step 2.
            Await("ComputerComplete");
            break;
        case 3: CompleteTutorial(); break;
        default: break;
    }
}

void TutorialComputer::Finish() {}
