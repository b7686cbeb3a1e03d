#include "engine/core/Dump.h"
#include "game/minigames/RegisterMiniGames.h"

void RegisterMiniGameDump() {
    tv::Dump::Register("minigame", [] { return nlohmann::json::object(); });
    tv::Dump::Register("tutorial", [] { return nlohmann::json::object(); });
}
