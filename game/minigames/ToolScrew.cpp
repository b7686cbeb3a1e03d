#include "game/minigames/ToolScrew.h"

void ToolScrew::Show(Unit* unit) { (void)unit; }
void ToolScrew::ShowWithWrench(int wrench) { (void)wrench; }
void ToolScrew::ShowedInfoWrenchNotCorrect() {}
void ToolScrew::Hide() {}
void ToolScrew::Hide(bool detached) { (void)detached; }
void ToolScrew::Done() {}

nlohmann::json DumpToolScrew() { return nullptr; }
