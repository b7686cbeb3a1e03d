/*
 * Runs the fan-belt game's first-time script: the input gate is shut for two tapped-through
 * messages, then opened until FanBeltComplete arrives.
 */
#include "game/minigames/TutorialFanBelt.h"

#include "game/core/Player.h"
#include "game/minigames/FanBeltGame.h"
#include "game/texts/Localization.h"

namespace {

using T = TranslateState;
namespace S = TutorialSteps;

} // namespace

bool& TutorialFanBelt::Done() { return Player::mTutorialFanBelt; }

bool TutorialFanBelt::GameOpen() {
    FanBeltGame* game = Player::mFanBelt.get();
    return Player::mMiniGame && game && game->enabled();
}

void TutorialFanBelt::Gate(bool open) {
    if (FanBeltGame* game = Player::mFanBelt.get()) game->mCanUse = open;
}

void TutorialFanBelt::Step(int state) {
    switch (state) {
        case 0:
            Gate(false);
            S::Begin(T::TutorialFanBeltInfo);
            Await("InputDown");
            break;
        case 1:
            S::Text(T::TutorialFanBelt, T::Continue);
            Await("InputDown");
            break;
        case 2:
            S::Hide();
            Gate(true);
            // SetNext drops an event that is not the awaited one, so a FanBeltComplete posted
            // during step 0 or 1 does not count.
            Await("FanBeltComplete");
            break;
        // Ends in Close, which clears mActive, so Tick returns early and no step 4 follows.
        case 3: CompleteTutorial(); break;
        default: break;
    }
}

void TutorialFanBelt::Finish() {}
