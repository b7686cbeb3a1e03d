#include "game/minigames/TutorialFanBelt.h"

bool TutorialFanBelt::mActive = false;

void TutorialFanBelt::Start() {}

void TutorialFanBelt::SetNext(const std::string& data) { (void)data; }
