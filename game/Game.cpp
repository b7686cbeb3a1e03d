#include "game/Game.h"

#include "engine/core/Types.h"
#include "game/core/Level.h"
#include "game/core/Loading.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"

void RegisterGameTypes() {
    tv::Types::Add<Level>();
    tv::Types::Add<Loading>();
}

tv::GameHooks GameHooks() {
    tv::GameHooks h;
    h.firstScene = "Loading";
    h.registerTypes = [] {
        RegisterGameTypes();
        Player::RegisterDump();
        Order::RegisterDump();
    };
    return h;
}
