#include "game/ride/CarControls.h"

#include "game/ride/Manager.h"
#include "game/ride/MoveObject.h"

tv::Ref<CarControls> CarControls::instance;

void CarControls::Awake() {}
void CarControls::Start() {}
void CarControls::Update() {}
void CarControls::OnDestroy() {}
void CarControls::OnCollisionEnter(const tv::Collision&) {}
void CarControls::OnTriggerEnter(tv::Collider*) {}
void CarControls::updateRotation() {}
void CarControls::checkForNearMiss() {}
void CarControls::hideCar() {}
void CarControls::Crash() {}
void CarControls::ContinueAfterAd() {}
void CarControls::GetPostproces() {}
void CarControls::EndTest() {}
tv::Routine CarControls::StartSequence() { co_return; }
tv::Routine CarControls::warning() { co_return; }
tv::Routine CarControls::CrashRoutine() { co_return; }
tv::Routine CarControls::boost() { co_return; }
tv::Routine CarControls::ContinueRoutine() { co_return; }
