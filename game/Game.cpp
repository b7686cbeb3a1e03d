/*
 * Connects the game to the engine's frame loop. GameHooks returns the name of the first scene and
 * a registerTypes callback; nothing is registered until that callback is called. It then adds the
 * component types and dump sections and sets the callbacks through which Player, Data and
 * PanelGameSettings reach audio, the current car, achievements and the level.
 */
#include "game/Game.h"

#include "engine/core/Types.h"
#include "engine/platform/Services.h"
#include "game/career/Achievement.h"
#include "game/career/Career.h"
#include "game/career/Task.h"
#include "game/core/Audio.h"
#include "game/core/Data.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/frame/Level.h"
#include "game/frame/Loading.h"
#include "game/frame/PlayerFeed.h"
#include "game/frame/RegisterFrame.h"
#include "game/frame/RegisterPanels.h"
#include "game/jobs/Order.h"
#include "game/jobs/RegisterBoards.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/platform/GamesService.h"
#include "game/platform/Native.h"
#include "game/ride/RegisterRide.h"
#include "game/platform/PanelGameSettings.h"
#include "game/platform/PanelOptions.h"
#include "game/workshop/RegisterWorkshop.h"
#include "game/workshop/SingleCar.h"

void RegisterGameTypes() {
    RegisterFrameTypes();
    RegisterPanelTypes();
    RegisterBoardTypes();
    RegisterWorkshopTypes();
    RegisterMiniGameTypes();
    RegisterRideTypes();
    tv::Types::Add<Level>();
    tv::Types::Add<Loading>();
}

tv::GameHooks GameHooks() {
    tv::GameHooks h;
    h.firstScene = "Loading";
    // None of these lambdas captures anything, so they stay valid after h has been returned and
    // its local copy is gone.
    h.registerTypes = [] {
        RegisterGameTypes();
        InstallPlayerFeed();
        Player::RegisterDump();
        Ledger::RegisterDump();
        Order::RegisterDump();
        RegisterWorkshopDump();
        RegisterMiniGameDump();
        RegisterRideDump();
        Career::RegisterDump();
        Achievement::RegisterDump();
        Task::RegisterDump();
        Native::RegisterDump();
        // Audio receives both volumes before ShowVolumes is called, so the panel is refreshed
        // after the new values have been passed on.
        Player::onApplySounds = [](float music, float sound) {
            Audio::SetMusicVolume(music);
            Audio::SetSoundVolume(sound);
            PanelGameSettings::ShowVolumes();
        };
        PanelOptions::RegisterDump();
        PanelGameSettings::onCarMaterial = [](bool reflection) {
            // Without a current car get() gives null, and the material change is skipped here.
            if (SingleCar* car = Player::mCar.get()) car->SetCarMaterial(reflection);
        };
        Player::onReportAchievement = [](const std::string& id, int value) { GPAchiv::instance.ReportAchivment(id, value); };
        Data::onSaveGame = [] { Level::Save(); };
        Player::onApplyQuality = [](int quality) { PanelGameSettings::ApplyQuality(quality); };
    };
    return h;
}
