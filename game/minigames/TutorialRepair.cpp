#include "game/minigames/TutorialRepair.h"

bool TutorialRepair::mActive = false;

void TutorialRepair::Start() {}

void TutorialRepair::SetNext(const std::string& data) { (void)data; }
