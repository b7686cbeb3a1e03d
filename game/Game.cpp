#include "game/Game.h"

#include "engine/core/Types.h"
#include "game/core/Audio.h"
#include "game/core/Level.h"
#include "game/core/Loading.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/RegisterBoards.h"
#include "game/ui/RegisterPanels.h"
#include "game/workshop/RegisterWorkshop.h"

void RegisterFrameTypes();

void RegisterGameTypes() {
    RegisterFrameTypes();
    RegisterPanelTypes();
    RegisterBoardTypes();
    RegisterWorkshopTypes();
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
        RegisterWorkshopDump();
        Player::onApplySounds = [](float music, float sound) {
            Audio::SetMusicVolume(music);
            Audio::SetSoundVolume(sound);
        };
    };
    return h;
}
