#pragma once
#include "game/minigames/TutorialGame.h"

// The first-time tutorial of the tyre game.
class TutorialVulcanization : public TutorialGame<TutorialVulcanization> {
public:
    static constexpr const char* kName = "TutorialVulcanization";

    static bool& Done();
    static bool GameOpen();
    // The game's input gate.
    static void Gate(bool open);
    static void Step(int state);
    static void Finish();
};
