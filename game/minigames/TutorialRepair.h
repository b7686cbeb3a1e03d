#pragma once
#include "game/minigames/TutorialGame.h"

// The first-time tutorial of the repair bench.
class TutorialRepair : public TutorialGame<TutorialRepair> {
public:
    static constexpr const char* kName = "TutorialRepair";

    static bool& Done();
    static bool GameOpen();
    // The game's input gate.
    static void Gate(bool open);
    static void Step(int state);
    static void Finish();
};
