#pragma once

// Registers the workshop's scene components.
void RegisterWorkshopTypes();
