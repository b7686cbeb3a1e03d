#pragma once

// The component types of the ride and the garage, and the look-preset resources.
void RegisterRideTypes();
// The "ride" key of a dump.
void RegisterRideDump();
