/*
 * Exits 0 when SceneLoader::Install has left a ResourceHook loader in place.
 */
#include "engine/assets/SceneLoader.h"
#include "engine/core/Types.h"

int main() {
    tv::SceneLoader::Install();
    return tv::ResourceHook::Loader() ? 0 : 1;
}
