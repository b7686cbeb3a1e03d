#include "game/minigames/TutorialToolbox.h"

bool TutorialToolbox::mActive = false;

void TutorialToolbox::Start() {}

void TutorialToolbox::SetNext(const std::string& data) { (void)data; }
