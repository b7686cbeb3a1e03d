#pragma once
#include "game/minigames/TutorialGame.h"

// The first-time tutorial of the air-conditioning game.
class TutorialAirConditioning : public TutorialGame<TutorialAirConditioning> {
public:
    static constexpr const char* kName = "TutorialAirConditioning";

    static bool& Done();
    static bool GameOpen();
    // The game's input gate.
    static void Gate(bool open);
    static void Step(int state);
    static void Finish();
};
