#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

class RoadTransitions;

// Holds the ride speed for the scene and scrolls the road materials' texture.
class ScrollTexture : public tv::Component {
    TV_COMPONENT(ScrollTexture)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("materials", &ScrollTexture::materials);
    }

    float scrollSpeed = 0.0f;
    std::vector<std::shared_ptr<tv::Material>> materials;
    tv::Ref<RoadTransitions> roadTransitionsScript;
    static tv::Ref<ScrollTexture> instance;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Scroll();

    // The ride speed, whoever asks first: the scroller's copy once made, else the manager's
    // speed, else the bike's top speed. Never 0 (logged, then 1).
    static float RideSpeed();

private:
    tv::Routine StartSequence();
};
