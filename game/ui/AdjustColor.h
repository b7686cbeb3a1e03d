#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <vector>

// Gives a group of objects one colour picked at random from a list.
class AdjustColor : public tv::Component {
    TV_COMPONENT(AdjustColor)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("CollorList", &AdjustColor::CollorList);
        b.Field("objectCtoCahngeColor", &AdjustColor::objectCtoCahngeColor);
    }

    std::vector<tv::Color> CollorList;
    std::vector<tv::Ref<tv::SceneObject>> objectCtoCahngeColor;

    void OnEnable() override { SetColor(); }
    void Start() override { SetColor(); }
    void SetColor();
};
