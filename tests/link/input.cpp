/*
 * Exits 0 when no touch is counted before any input has come.
 */
#include "engine/input/Input.h"

int main() { return tv::Input::touchCount() == 0 ? 0 : 1; }
