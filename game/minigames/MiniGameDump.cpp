/*
 * Gathers the state of the repair games into one JSON object: each game's figures under its name,
 * the game that is open, and the tool sets in use and owned. RegisterMiniGameDump binds it to a
 * key of the dump, next to the tutorials; the values are built when the lambda runs, so they show
 * that moment.
 */
#include "engine/core/Dump.h"
#include "game/career/Career.h"
#include "game/minigames/AirConditioning.h"
#include "game/minigames/ComputerGame.h"
#include "game/minigames/FanBeltGame.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/minigames/Tool.h"
#include "game/minigames/ToolScrew.h"
#include "game/minigames/Toolbox.h"
#include "game/minigames/Tutorial.h"
#include "game/minigames/Vulcanization.h"

namespace {

nlohmann::json MiniGameState() {
    nlohmann::json j = nlohmann::json::object();
    const std::pair<const char*, nlohmann::json> games[] = {
        {"ToolScrew", DumpToolScrew()},         {"Toolbox", DumpToolbox()},
        {"Vulcanization", DumpVulcanization()}, {"ComputerGame", DumpComputerGame()},
        {"FanBeltGame", DumpFanBeltGame()},     {"AirConditioning", DumpAirConditioning()},
    };
    j["open"] = nullptr;
    for (const auto& [name, state] : games) {
        j[name] = state;
        // A game may dump null, and value() throws on anything but an object, so the type is
        // tested first. The first open game in table order wins.
        if (state.is_object() && state.value("open", false) && j["open"].is_null()) j["open"] = name;
    }
    nlohmann::json owned = nlohmann::json::array();
    for (const auto& t : Career::mTools)
        if (t && t->mData && t->mBought) owned.push_back(t->mData->mCode);
    j["tools"] = {{"mToolboxSet", Career::mToolboxSet},
                  {"mVulcanizationSet", Career::mVulcanizationSet},
                  {"owned", owned}};
    return j;
}

} // namespace

void RegisterMiniGameDump() {
    tv::Dump::Register("minigame", [] { return MiniGameState(); });
    tv::Dump::Register("tutorial", [] { return DumpTutorials(); });
}
