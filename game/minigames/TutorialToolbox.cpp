/*
 * Teaches the player to pick a wrench, correct the choice in the cabinet and finish a screw, in
 * nine steps that mix texts with waits for game events. Two gates are kept apart: the colliders of
 * both wrench sets and the cabinet's mCanUse. Step closes and opens them as the lesson needs, and
 * Finish opens both.
 */
#include "game/minigames/TutorialToolbox.h"

#include "engine/physics/Physics.h"
#include "game/core/Player.h"
#include "game/minigames/ToolScrew.h"
#include "game/minigames/Toolbox.h"
#include "game/minigames/Tutorial.h"
#include "game/texts/Localization.h"

namespace {

using T = TranslateState;
namespace S = TutorialSteps;

// Switches the colliders under a set while its objects stay visible, so taps are blocked without
// changing what is shown. An empty reference is left alone.
void Colliders(const tv::Ref<tv::SceneObject>& set, bool state) {
    if (tv::SceneObject* o = set.get())
        for (tv::Collider* c : o->GetComponentsInChildren<tv::Collider>(true)) c->SetEnabled(state);
}

void Wrenches(bool state) {
    if (ToolScrew* game = Player::mToolScrew.get()) {
        Colliders(game->mWrenchSet, state);
        Colliders(game->mWrenchSocketSet, state);
    }
}

void Cabinet(bool state) {
    if (Toolbox* cabinet = Player::mToolbox.get()) cabinet->mCanUse = state;
}

} // namespace

bool& TutorialToolbox::Done() { return Player::mTutorialToolbox; }

bool TutorialToolbox::GameOpen() {
    ToolScrew* game = Player::mToolScrew.get();
    return Player::mMiniGame && game && game->enabled();
}

void TutorialToolbox::Gate(bool open) { Wrenches(open); }

void TutorialToolbox::Step(int state) {
    switch (state) {
        case 0:
            Gate(false);
            S::Begin(T::TutorialToolBoxInfo);
            Await("InputDown");
            break;
        case 1:
            S::Text(T::TutorialToolBoxKey, T::Continue);
            Await("InputDown");
            break;
        case 2:
            S::Hide();
            Wrenches(true);
            // at the placeholder to tap: the one of the two shown
            if (ToolScrew* game = Player::mToolScrew.get()) {
                tv::SceneObject* flat = game->mWrenchSet.get();
                S::ArrowAt(flat && flat->activeInHierarchy() ? flat : game->mWrenchSocketSet.get());
            }
            Await("SelectWrench");
            break;
        case 3:
            S::Text(T::TutorialToolBoxChoose, T::Continue);
            S::Show();
            S::ArrowOff();
            // Kept shut through steps 3 and 4, so the taps that dismiss the text cannot use the
            // cabinet as well; step 5 opens it.
            Cabinet(false);
            Await("InputDown");
            break;
        case 4:
            S::Hide();
            Await("InputDown");
            break;
        case 5:
            Cabinet(true);
            Await("WrenchCorrected");
            break;
        case 6:
            S::Text(T::TutorialToolScrew, T::Continue);
            S::Show();
            Await("InputDown");
            break;
        case 7:
            S::Hide();
            Await("ScrewDone");
            break;
        case 8: CompleteTutorial(); break;
        default: break;
    }
}

// Opens both gates whatever step was reached; a stop at step 3, for example, finds the cabinet
// shut.
void TutorialToolbox::Finish() {
    Cabinet(true);
    Wrenches(true);
}
