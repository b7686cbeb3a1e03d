#include "game/minigames/TutorialVulcanization.h"

bool TutorialVulcanization::mActive = false;

void TutorialVulcanization::Start() {}

void TutorialVulcanization::SetNext(const std::string& data) { (void)data; }
