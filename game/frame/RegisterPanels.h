#pragma once

// Registers every panel, the top bar, the dialogs, the small visual behaviours and the garage
// screen with the component registry, and the "ui" dump section.
void RegisterPanelTypes();
