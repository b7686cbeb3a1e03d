/*
 * Adds two component types to the engine's type registry.
 */
#include "game/frame/RegisterFrame.h"

#include "engine/core/Types.h"
#include "game/core/Content.h"
#include "game/frame/GameInput.h"

void RegisterFrameTypes() {
    tv::Types::Add<Content>();
    tv::Types::Add<GameInput>();
}
