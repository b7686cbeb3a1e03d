#include "game/ride/SceenConfig.h"

bool SceenConfig::Read(SceenConfig&, const nlohmann::json&, std::string&) { return false; }
void SceenConfig::RegisterLoader() {}
