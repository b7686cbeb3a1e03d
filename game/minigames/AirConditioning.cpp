#include "game/minigames/AirConditioning.h"

void AirConditioning::Show(Unit* unit) { (void)unit; }
void AirConditioning::Hide() {}
void AirConditioning::Done() {}

nlohmann::json DumpAirConditioning() { return nullptr; }
