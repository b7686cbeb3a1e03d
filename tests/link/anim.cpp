/*
 * Exits 0 when RegisterAnimTypes has made "Animator" findable by name.
 */
#include "engine/anim/Anim.h"
#include "engine/core/Types.h"

int main() {
    tv::RegisterAnimTypes();
    return tv::Types::Find("Animator") ? 0 : 1;
}
