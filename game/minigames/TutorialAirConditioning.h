#pragma once
#include <string>

// The first-time tutorial of one repair game.
class TutorialAirConditioning {
public:
    static bool mActive;

    // Starts the tutorial unless it was done before.
    static void Start();
    // Posts a named event; kept only when it is the one the current step waits for.
    static void SetNext(const std::string& data);
};
