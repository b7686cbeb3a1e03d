#include "game/ride/AddCar.h"

void AddCar::Awake() {}
int AddCar::SelectedModel() { return 0; }
