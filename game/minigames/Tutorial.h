#pragma once
#include <string>

#include <nlohmann/json.hpp>

// The first-run tutorial's shared state, read by the panels that it gates.
class Tutorial {
public:
    static bool mActive;          // the first-run tutorial runs
    static std::string mGroup;    // the group the current step asks to open ("S", "P", "K1" or "")
    static bool mDoorEnabled;     // doors react to taps while the tutorial runs
    static std::string mContinue; // the event the current step waits for
    static std::string mNext;     // the awaited event, once posted

    // Starts the first-run tutorial unless Player.mTutorial says it is finished.
    static void Init();
    // Posts a named event; kept only when it is the one the current step waits for.
    static void SetNext(const std::string& data);
};

// The first-run step and each game tutorial's state, for a dump.
nlohmann::json DumpTutorials();
