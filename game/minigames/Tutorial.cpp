#include "game/minigames/Tutorial.h"

#include "game/core/Player.h"

bool Tutorial::mActive = false;
std::string Tutorial::mGroup;
bool Tutorial::mDoorEnabled = true;
std::string Tutorial::mContinue;
std::string Tutorial::mNext;

void Tutorial::Init() {
    if (Player::mTutorial) return;
    mActive = true;
}

void Tutorial::SetNext(const std::string& data) {
    if (data == mContinue) mNext = data;
}

nlohmann::json DumpTutorials() { return nlohmann::json::object(); }
