#include "game/ride/RoadTransitions.h"

tv::Ref<RoadTransitions> RoadTransitions::Instance;

bool RoadTransitions::ReadSteps(RoadTransitions*, const tv::Json&, tv::LoadContext&) { return true; }
void RoadTransitions::Awake() {}
void RoadTransitions::Start() {}
void RoadTransitions::Update() {}
void RoadTransitions::OnDestroy() {}
void RoadTransitions::startTransition() {}
void RoadTransitions::endTransition() {}
void RoadTransitions::checkWater() {}
tv::Routine RoadTransitions::StartSequence() { co_return; }
