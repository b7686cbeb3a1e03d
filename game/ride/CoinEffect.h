/*
 * Declares a short-lived moving effect; with the defaults it travels about 3 units, 3 a second for
 * 1 second.
 */
#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

// The floating coin of a near miss.
class CoinEffect : public tv::Component {
    TV_COMPONENT(CoinEffect)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("lifetime", &CoinEffect::lifetime);
        b.Field("movespeed", &CoinEffect::movespeed);
    }

    float lifetime = 1.0f;
    float movespeed = 3.0f;

    void OnEnable() override;
    void Update() override;
};
