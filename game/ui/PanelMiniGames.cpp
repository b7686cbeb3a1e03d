/*
 * Launches one of three mini-games from a modal panel. Each handler turns a pivot name into a
 * transform and ends in Open, which activates the chosen game, switches the other two and the
 * workshop off, moves the workshop's camera to the pivot and closes the panel. The game objects
 * are taken from Player and kept, and are looked up again before each launch while still empty.
 */
#include "game/ui/PanelMiniGames.h"

#include "engine/core/Log.h"
#include "game/core/Player.h"
#include "game/minigames/AirConditioning.h"
#include "game/minigames/ComputerGame.h"
#include "game/minigames/FanBeltGame.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/workshop/Workshop.h"

void PanelMiniGames::Awake() {
    Panel::Awake();
    FindGames();
}

// The parent is switched on first, so the panel is not activated under an inactive object.
void PanelMiniGames::ShowSilent() {
    if (tv::SceneObject* parent = gameObject()->parent(); parent && parent->name == "DeveloperPanels")
        parent->SetActive(true);
    Panel::ShowSilent();
}

// Fills only the empty references, so repeated calls are cheap and a game that registers with
// Player after Awake is still found.
void PanelMiniGames::FindGames() {
    if (!mWorkshop) mWorkshop = Player::mWorkshop;
    if (!mComputerGame && Player::mComputer) mComputerGame.Reset(Player::mComputer->gameObject());
    if (!mFanBeltGame && Player::mFanBelt) mFanBeltGame.Reset(Player::mFanBelt->gameObject());
    if (!mAirConditioningGame && Player::mAirConditioning)
        mAirConditioningGame.Reset(Player::mAirConditioning->gameObject());
}

void PanelMiniGames::StartComputerGame(tv::Transform* pivot) { Open(Game::Computer, pivot); }
void PanelMiniGames::StartFanBeltGame(tv::Transform* pivot) { Open(Game::FanBelt, pivot); }
void PanelMiniGames::StartAirConditioning(tv::Transform* pivot) { Open(Game::AirConditioning, pivot); }

void PanelMiniGames::Open(Game game, tv::Transform* pivot) {
    FindGames();
    tv::SceneObject* chosen = game == Game::Computer  ? mComputerGame.get()
                              : game == Game::FanBelt ? mFanBeltGame.get()
                                                      : mAirConditioningGame.get();
    // Checked before anything is switched, so a missing game leaves the workshop and this panel as
    // they were.
    if (!chosen) {
        tv::Log::Warning("Not found mini-game object for the launcher");
        return;
    }
    for (tv::SceneObject* o : {mComputerGame.get(), mFanBeltGame.get(), mAirConditioningGame.get()})
        if (o) o->SetActive(o == chosen);
    if (Workshop* w = mWorkshop.get()) {
        w->SetEnabled(false);
        w->gameObject()->SetActive(false);
    }
    if (auto* q = Interface::mPanelQuestion.get()) q->HideSilent();
    // The camera is reached through the workshop, whose object is already inactive by now. Without
    // a camera or a pivot the view stays where it is and the game still opens.
    tv::SceneObject* camera = mWorkshop ? mWorkshop->mCamera.get() : nullptr;
    if (camera && pivot) {
        camera->transform().SetPosition(pivot->position());
        camera->transform().SetRotation(pivot->rotation());
    }
    tv::Component* component = nullptr;
    if (game == Game::Computer) component = chosen->GetComponent<ComputerGame>();
    else if (game == Game::FanBelt) component = chosen->GetComponent<FanBeltGame>();
    else component = chosen->GetComponent<AirConditioning>();
    if (component) component->SetEnabled(true);
    HideSilent();
}

// An empty name means the game's own transform: onFanBeltGame with "" puts the camera at the fan
// belt object. An unknown name gives null and a warning.
tv::Transform* PanelMiniGames::PivotOf(const std::string& name, tv::SceneObject* game) const {
    if (name.empty()) return game ? &game->transform() : nullptr;
    tv::SceneObject* o = tv::SceneManager::Find(name);
    if (!o) tv::Log::Warning("Not found pivot: " + name);
    return o ? &o->transform() : nullptr;
}

// FindGames has to run before PivotOf, which is handed the game object as its fallback.
void PanelMiniGames::onComputerGame(const std::string& pivot) {
    FindGames();
    StartComputerGame(PivotOf(pivot, mComputerGame.get()));
}

void PanelMiniGames::onFanBeltGame(const std::string& pivot) {
    FindGames();
    StartFanBeltGame(PivotOf(pivot, mFanBeltGame.get()));
}

void PanelMiniGames::onAirConditioning(const std::string& pivot) {
    FindGames();
    StartAirConditioning(PivotOf(pivot, mAirConditioningGame.get()));
}
