/*
 * Exits 0 when a root made in a new scene is found by path; the scene is reset before exit.
 */
#include "engine/core/Scene.h"

int main() {
    tv::Scene* s = tv::SceneManager::NewEmptyScene("Link");
    const bool ok = s && s->CreateRoot("Root") && tv::SceneManager::Find("/Root");
    tv::SceneManager::Reset();
    return ok ? 0 : 1;
}
