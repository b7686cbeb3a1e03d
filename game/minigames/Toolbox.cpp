#include "game/minigames/Toolbox.h"

void Toolbox::Show() {}
void Toolbox::Hide() {}

nlohmann::json DumpToolbox() { return nullptr; }
