/*
 * Scripts the first air-conditioning game in steps that TutorialGame's Tick drives: two messages
 * passed by taps, then a spray drag, then the end. The game's input gate stays shut until the
 * messages are gone.
 */
#include "game/minigames/TutorialAirConditioning.h"

#include "game/core/Player.h"
#include "game/minigames/AirConditioning.h"
#include "game/texts/Localization.h"

namespace {

using T = TranslateState;
namespace S = TutorialSteps;

} // namespace

bool& TutorialAirConditioning::Done() { return Player::mTutorialAirConditioning; }

// Tick asks this once, about 0.1 s after Start; false closes the tutorial with Done unset.
bool TutorialAirConditioning::GameOpen() {
    AirConditioning* game = Player::mAirConditioning.get();
    return Player::mMiniGame && game && game->enabled();
}

void TutorialAirConditioning::Gate(bool open) {
    if (AirConditioning* game = Player::mAirConditioning.get()) game->mCanUse = open;
}

void TutorialAirConditioning::Step(int state) {
    switch (state) {
        case 0:
            Gate(false);
            S::Begin(T::TutorialAirConditioningInfo);
            Await("InputDown");
            break;
        case 1:
            S::Text(T::TutorialAirConditioning, T::Continue);
            Await("InputDown");
            break;
        case 2:
            S::Hide();
            Gate(true);
            // at a spray: the step asks for one to be dragged
            S::ArrowAt(tv::SceneManager::Find("SprayRed"));
            Await("DragSpray");
            break;
        case 3: CompleteTutorial(); break;
        default: break;
    }
}

// CompleteTutorial calls this first, so the arrow from step 2 goes before the shared clean-up.
void TutorialAirConditioning::Finish() { S::ArrowOff(); }
