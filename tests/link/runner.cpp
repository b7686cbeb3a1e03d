/*
 * Exits 0 when no exit is requested before anything has run.
 */
#include "engine/runner/Runner.h"

int main() { return tv::Runner::ExitRequested() ? 1 : 0; }
