/*
 * Adds the component types of the repair games and of the tool card to the engine's types, one
 * call each; a new component of this group needs its own line here.
 */
#include "game/minigames/RegisterMiniGames.h"

#include "engine/core/Types.h"
#include "game/minigames/AirConditioning.h"
#include "game/minigames/ComputerGame.h"
#include "game/minigames/FanBeltGame.h"
#include "game/minigames/ToolItem.h"
#include "game/minigames/ToolScrew.h"
#include "game/minigames/Toolbox.h"
#include "game/minigames/Vulcanization.h"

void RegisterMiniGameTypes() {
    tv::Types::Add<ToolScrew>();
    tv::Types::Add<Toolbox>();
    tv::Types::Add<Vulcanization>();
    tv::Types::Add<ComputerGame>();
    tv::Types::Add<FanBeltGame>();
    tv::Types::Add<AirConditioning>();
    tv::Types::Add<ToolItem>();
}
