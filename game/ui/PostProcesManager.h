#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/render/RenderSettings.h"

// Switches the camera's post-processing with the graphics quality: on only at high.
class PostProcesManager : public tv::Component {
    TV_COMPONENT(PostProcesManager)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("post", &PostProcesManager::post);
    }

    static tv::Ref<PostProcesManager> instance;
    tv::Ref<tv::PostProcessing> post;

    void Awake() override;
    void OnEnable() override { SetQuality(); }
    void SetQuality();
};
