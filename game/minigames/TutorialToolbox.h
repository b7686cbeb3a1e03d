#pragma once
#include "game/minigames/TutorialGame.h"

// The first-time tutorial of the wrench game with its cabinet.
class TutorialToolbox : public TutorialGame<TutorialToolbox> {
public:
    static constexpr const char* kName = "TutorialToolbox";

    static bool& Done();
    static bool GameOpen();
    // The game's input gate.
    static void Gate(bool open);
    static void Step(int state);
    static void Finish();
};
