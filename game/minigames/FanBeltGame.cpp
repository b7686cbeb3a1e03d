#include "game/minigames/FanBeltGame.h"

void FanBeltGame::Show(Unit* unit) { (void)unit; }
void FanBeltGame::Hide() {}
void FanBeltGame::Done() {}

nlohmann::json DumpFanBeltGame() { return nullptr; }
