/*
 * Exits 0 when Files::Exists answers false for the path given.
 */
#include "engine/platform/Files.h"

int main() { return tv::Files::Exists("") ? 1 : 0; }
