/*
 * Registers the Content and GameInput components with the engine's type registry.
 */
#include "engine/core/Types.h"
#include "game/core/Content.h"
#include "game/core/GameInput.h"

void RegisterFrameTypes() {
    tv::Types::Add<Content>();
    tv::Types::Add<GameInput>();
}
