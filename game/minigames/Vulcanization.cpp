#include "game/minigames/Vulcanization.h"

void Vulcanization::Show(Unit* unit) { (void)unit; }
void Vulcanization::Hide() {}
void Vulcanization::Done() {}
void Vulcanization::AirDone() {}

nlohmann::json DumpVulcanization() { return nullptr; }
