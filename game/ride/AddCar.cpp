/*
 * Turns the garage selection into a model index, publishes it in Manager and creates the matching
 * bike as the scene wakes.
 */
#include "game/ride/AddCar.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/ride/Manager.h"

int AddCar::SelectedModel() {
    const auto& cars = PrivateGarageData::Cars;
    const int i = PrivateGarageData::currSelectedCar;
    // An empty collection or a selection outside it falls back to model 0, as does a model outside
    // CarState's range.
    if (i < 0 || i >= static_cast<int>(cars.size())) return 0;
    const int model = static_cast<int>(cars[i]);
    return model >= 0 && model < static_cast<int>(CarState::Count) ? model : 0;
}

void AddCar::Awake() {
    tv::Log::Info("Selected bike: " + std::to_string(PrivateGarageData::currSelectedCar));
    const int index = SelectedModel();
    // Set before the template check, so it holds the index even when no bike is created.
    Manager::currentCarID = index;
    if (index >= static_cast<int>(drivableCars.size()) || !drivableCars[index]) {
        tv::Log::Warning("No drivable bike for model " + std::to_string(index));
        return;
    }
    const tv::Quat rotation = transform().rotation();
    tv::SceneObject* bike = tv::SceneLoader::Instantiate(drivableCars[index], nullptr);
    if (!bike) return;
    // The position is fixed; only the rotation comes from this object.
    bike->transform().SetPosition({10.0f, 0.0f, 0.0f});
    bike->transform().SetRotation(rotation);
}
