#pragma once

// Registers the content registry and the input layer with the component registry.
void RegisterFrameTypes();
