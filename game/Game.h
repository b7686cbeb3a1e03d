#pragma once
#include "engine/runner/Runner.h"

// The game's side of the frame loop: its component types and its first scene.
tv::GameHooks GameHooks();
void RegisterGameTypes();
