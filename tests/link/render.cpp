/*
 * Exits 0 when RegisterRenderTypes has made "MeshRenderer" findable by name.
 */
#include "engine/render/Render.h"
#include "engine/core/Types.h"

int main() {
    tv::RegisterRenderTypes();
    return tv::Types::Find("MeshRenderer") ? 0 : 1;
}
