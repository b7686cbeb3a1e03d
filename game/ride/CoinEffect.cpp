/*
 * Moves the object along its own up axis each frame and destroys it lifetime seconds after it is
 * enabled.
 */
#include "game/ride/CoinEffect.h"

#include "engine/core/Time.h"

void CoinEffect::OnEnable() {
    tv::SceneObject* self = gameObject();
    Invoke("remove", [self] { tv::SceneObject::Destroy(self); }, lifetime);
}

void CoinEffect::Update() { transform().Translate(transform().up() * (movespeed * tv::Time::deltaTime)); }
