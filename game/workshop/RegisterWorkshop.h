#pragma once

// Registers the workshop's scene components.
void RegisterWorkshopTypes();
// Adds "workshop" to the script driver's dump.
void RegisterWorkshopDump();
