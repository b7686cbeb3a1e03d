/*
 * Exits 0 when RegisterPhysicsTypes has made "Rigidbody" findable by name.
 */
#include "engine/physics/Physics.h"
#include "engine/core/Types.h"

int main() {
    tv::RegisterPhysicsTypes();
    return tv::Types::Find("Rigidbody") ? 0 : 1;
}
