#include "game/ride/KeepNeerAngel.h"

void KeepNeerAngel::Start() {}
void KeepNeerAngel::UpdateDisplay() {}
void KeepNeerAngel::UP() {}
void KeepNeerAngel::Down() {}
std::string KeepNeerAngel::SpeedText(float) { return {}; }
std::string KeepNeerAngel::ClockText(int, int) { return {}; }
tv::Routine KeepNeerAngel::StartSequence() { co_return; }
