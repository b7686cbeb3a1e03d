#pragma once
#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <memory>
#include <string>
#include <vector>

// One step of the road sequence.
struct RoadTransition {
    int minDelay = 0;
    int maxDelay = 1;
    std::shared_ptr<tv::Template> transitionRoadObject;
    std::shared_ptr<tv::Template> newRoadObject;
    int environmentMask = 0;
};

// The timed sequence of road changes, the scenery mask of each stretch and the water.
class RoadTransitions : public tv::Component {
    TV_COMPONENT(RoadTransitions)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Custom("roadTransitions", &RoadTransitions::ReadSteps);
        b.Field("startRoadObject", &RoadTransitions::startRoadObject);
        b.Field("water", &RoadTransitions::water);
        b.Field("roadPartsWithWater", &RoadTransitions::roadPartsWithWater);
        b.Field("startEnvironmentMask", &RoadTransitions::startEnvironmentMask);
        b.Field("cloneLast", &RoadTransitions::cloneLast);
        b.Handler("checkWater", &RoadTransitions::checkWater);
    }
    // "roadTransitions": [{"minDelay", "maxDelay", "transitionRoadObject", "newRoadObject",
    // "environmentMask"}, ...]; template fields are resource paths.
    static bool ReadSteps(RoadTransitions* self, const tv::Json& j, tv::LoadContext& ctx);

    std::vector<RoadTransition> roadTransitions;
    static tv::Ref<RoadTransitions> Instance;
    tv::Ref<tv::SceneObject> startRoadObject;
    tv::Ref<tv::SceneObject> water;
    std::vector<std::string> roadPartsWithWater;
    float scrollSpeed = 0.0f;
    bool roadTransition = false;
    int transitionIndex = -1;
    int startEnvironmentMask = 0;
    bool cloneLast = false;
    bool transitionStart = false;
    tv::Ref<tv::SceneObject> currentRoadObject;
    tv::Ref<tv::SceneObject> newRoadObject;
    bool NextStep = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void startTransition();
    void endTransition();
    void checkWater();

    // The scenery mask of the road stretch at x along the road now: while pieces slide in, the
    // stretch ahead keeps the previous step's mask until the new stretch has come (a joining
    // piece is the old stretch in its front half and the new one behind).
    int MaskAt(float x) const;
    // The mask of the current step, as the sequence gives it.
    int StepMask() const;

private:
    float mPieceLength = 0.0f;
    tv::Routine StartSequence();
};
