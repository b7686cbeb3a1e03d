#pragma once
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

#include <memory>
#include <vector>

// Creates the bike chosen in the garage when a ride scene is created.
class AddCar : public tv::Component {
    TV_COMPONENT(AddCar)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("drivableCars", &AddCar::drivableCars);
    }

    std::vector<std::shared_ptr<tv::Template>> drivableCars; // by model index 0..5

    void Awake() override;
    // The model index (0..5) of the collected bike at the garage's selection; 0 for any other.
    static int SelectedModel();
};
