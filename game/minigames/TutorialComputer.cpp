#include "game/minigames/TutorialComputer.h"

bool TutorialComputer::mActive = false;

void TutorialComputer::Start() {}

void TutorialComputer::SetNext(const std::string& data) { (void)data; }
