#include "game/ride/RiverBoats.h"

void RiverBoats::Start() {}
void RiverBoats::Update() {}
