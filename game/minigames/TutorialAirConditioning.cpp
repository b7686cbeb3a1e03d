#include "game/minigames/TutorialAirConditioning.h"

bool TutorialAirConditioning::mActive = false;

void TutorialAirConditioning::Start() {}

void TutorialAirConditioning::SetNext(const std::string& data) { (void)data; }
