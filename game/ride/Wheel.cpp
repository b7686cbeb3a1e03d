#include "game/ride/Wheel.h"

void Wheel::OnEnable() {}
void Wheel::Update() {}
