#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Text.h"

#include <memory>

// The loading scene: fills the text table and loads "Main" in the background.
class Loading : public tv::Component {
    TV_COMPONENT(Loading)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("ValueText", &Loading::ValueText);
    }

    tv::Ref<tv::Text> ValueText;
    std::shared_ptr<tv::AsyncSceneLoad> mAsync;
    tv::Ref<tv::Text> mLoading;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The shown percentage of a background load's progress (0..1): never 100.
    static int Percent(float progress);
};
