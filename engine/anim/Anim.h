#pragma once
// Animation: the animator and its controller and clips, property registry, tweens.
#include "engine/anim/AnimProperties.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Easing.h"
#include "engine/anim/Tween.h"

namespace tv {

class AnimSystem {
public:
    // Once a frame, after the scene's updates: steps every active animator (scaled or unscaled
    // time as each asks), then the tweens.
    static void Update(float dt, float unscaledDt);
    static int ActiveAnimators();

    // Animators enter and leave the update list as they are enabled and disabled.
    static void Track(Animator* a);
    static void Untrack(Animator* a);
};

// Registers Animator, the loaders of "*.controller.json" and "*.anim.json" and the built-in
// animatable properties. Safe to call more than once.
void RegisterAnimTypes();

} // namespace tv
