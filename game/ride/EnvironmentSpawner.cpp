#include "game/ride/EnvironmentSpawner.h"

bool EnvironmentSpawner::LongerWait = false;
std::vector<ObjectInMemmory> EnvironmentSpawner::AviliableObject;

void EnvironmentSpawner::Start() {}
void EnvironmentSpawner::Spawn() {}
void EnvironmentSpawner::Startpart() {}
int EnvironmentSpawner::PooledCount() const { return 0; }
tv::Routine EnvironmentSpawner::StartSequence() { co_return; }
tv::Routine EnvironmentSpawner::Speeeee() { co_return; }
