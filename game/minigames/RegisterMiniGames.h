#pragma once

// The component types of the repair games, the cabinet and the tutorials.
void RegisterMiniGameTypes();
// The "minigame" and "tutorial" keys of a dump.
void RegisterMiniGameDump();
