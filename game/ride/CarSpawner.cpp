#include "game/ride/CarSpawner.h"

tv::Ref<CarSpawner> CarSpawner::instance;

void CarSpawner::Start() {}
void CarSpawner::OnDestroy() {}
void CarSpawner::SpawnNewCar() {}
void CarSpawner::RandomPosition() {}
int CarSpawner::ActiveCount() const { return 0; }
int CarSpawner::PooledCount() const { return 0; }
tv::Routine CarSpawner::StartSequence() { co_return; }
tv::Routine CarSpawner::CarSpawning() { co_return; }
