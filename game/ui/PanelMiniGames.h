#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "game/ui/Panel.h"

class Workshop;

// The developer launcher of the repair mini-games: opens one without a part to repair.
class PanelMiniGames : public Panel {
    TV_COMPONENT(PanelMiniGames)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("StartComputerGame", &PanelMiniGames::onComputerGame);
        b.Handler("StartFanBeltGame", &PanelMiniGames::onFanBeltGame);
        b.Handler("StartAirConditioning", &PanelMiniGames::onAirConditioning);
    }

    tv::Ref<Workshop> mWorkshop;
    tv::Ref<tv::SceneObject> mComputerGame;
    tv::Ref<tv::SceneObject> mFanBeltGame;
    tv::Ref<tv::SceneObject> mAirConditioningGame;

    void Awake() override;
    // Shown from code outside the developer build too: its layer comes with it.
    void ShowSilent() override;

    void StartComputerGame(tv::Transform* pivot);
    void StartFanBeltGame(tv::Transform* pivot);
    void StartAirConditioning(tv::Transform* pivot);

private:
    enum class Game { Computer, FanBelt, AirConditioning };
    // The games' objects are found at first use: they are loaded after the interface.
    void FindGames();
    void Open(Game game, tv::Transform* pivot);
    // Button handlers: the pivot is named by its object ("ComputerGame"); empty: the game's own.
    void onComputerGame(const std::string& pivot);
    void onFanBeltGame(const std::string& pivot);
    void onAirConditioning(const std::string& pivot);
    tv::Transform* PivotOf(const std::string& name, tv::SceneObject* game) const;
};
