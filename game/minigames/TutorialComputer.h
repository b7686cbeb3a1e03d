#pragma once
#include "game/minigames/TutorialGame.h"

// The first-time tutorial of the computer diagnosis game.
class TutorialComputer : public TutorialGame<TutorialComputer> {
public:
    static constexpr const char* kName = "TutorialComputer";

    static bool& Done();
    static bool GameOpen();
    // The game's input gate.
    static void Gate(bool open);
    static void Step(int state);
    static void Finish();
};
