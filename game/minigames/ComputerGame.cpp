#include "game/minigames/ComputerGame.h"

void ComputerGame::Show(Unit* unit) { (void)unit; }
void ComputerGame::Hide() {}
void ComputerGame::Done() {}

nlohmann::json DumpComputerGame() { return nullptr; }
