#pragma once
#include "game/minigames/TutorialGame.h"

// The first-time tutorial of the fan-belt game.
class TutorialFanBelt : public TutorialGame<TutorialFanBelt> {
public:
    static constexpr const char* kName = "TutorialFanBelt";

    static bool& Done();
    static bool GameOpen();
    // The game's input gate.
    static void Gate(bool open);
    static void Step(int state);
    static void Finish();
};
