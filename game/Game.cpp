#include "game/Game.h"

#include "engine/core/Types.h"
#include "game/career/Career.h"
#include "game/core/Audio.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/frame/Level.h"
#include "game/frame/Loading.h"
#include "game/frame/PlayerFeed.h"
#include "game/frame/RegisterFrame.h"
#include "game/frame/RegisterPanels.h"
#include "game/jobs/Order.h"
#include "game/jobs/RegisterBoards.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/platform/Native.h"
#include "game/platform/PanelGameSettings.h"
#include "game/workshop/RegisterWorkshop.h"

void RegisterGameTypes() {
    RegisterFrameTypes();
    RegisterPanelTypes();
    RegisterBoardTypes();
    RegisterWorkshopTypes();
    RegisterMiniGameTypes();
    tv::Types::Add<Level>();
    tv::Types::Add<Loading>();
}

tv::GameHooks GameHooks() {
    tv::GameHooks h;
    h.firstScene = "Loading";
    h.registerTypes = [] {
        RegisterGameTypes();
        InstallPlayerFeed();
        Player::RegisterDump();
        Order::RegisterDump();
        RegisterWorkshopDump();
        RegisterMiniGameDump();
        Career::RegisterDump();
        Native::RegisterDump();
        Player::onApplySounds = [](float music, float sound) {
            Audio::SetMusicVolume(music);
            Audio::SetSoundVolume(sound);
        };
        Data::onSaveGame = [] { Level::Save(); };
        Player::onApplyQuality = [](int quality) { PanelGameSettings::ApplyQuality(quality); };
    };
    return h;
}
