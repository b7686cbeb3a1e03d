#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Text.h"

// A frame-rate and play-time read-out on the text of its object.
class FPS : public tv::Component {
    TV_COMPONENT(FPS)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("updateInterval", &FPS::updateInterval);
    }

    float updateInterval = 0.5f;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;
    tv::Ref<tv::Text> mFps;

    void Awake() override;
    void Start() override;
    void Update() override;
};
