#include "game/ride/garage.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "game/core/Data.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelInfo.h"

namespace {

constexpr const char* kRideNotAvailable = "The ride is not available yet.";

} // namespace

void garage::OnEnable() {
    curentID = 0;
    PrivateGarageData::currSelectedCar = 0;
    if (tv::Text* t = AvilablePlaces.get())
        t->SetText(Localization::Get(TranslateState::AvilableSlots) + ": " +
                   std::to_string(PrivateGarageData::MaxCarsIn - static_cast<int>(PrivateGarageData::Cars.size())));
}

void garage::ShowSelected() {
    const auto& cars = PrivateGarageData::Cars;
    const int i = PrivateGarageData::currSelectedCar;
    if (tv::Text* t = carName.get()) t->SetText(i >= 0 && i < static_cast<int>(cars.size()) ? ToString(cars[i]) : "");
}

void garage::AllStart() { ShowSelected(); }

void garage::right() {
    if (curentID < static_cast<int>(PrivateGarageData::Cars.size()) - 1) {
        ++curentID;
        PrivateGarageData::currSelectedCar = curentID;
    }
    ShowSelected();
}

void garage::left() {
    if (curentID > 0) {
        --curentID;
        PrivateGarageData::currSelectedCar = curentID;
    }
    ShowSelected();
}

void garage::openScene(const std::string& scene) { loadScene(scene == "Desert" ? "Village" : scene); }

void garage::loadScene(const std::string& scene) {
    if (!tv::SceneLoader::SceneExists(scene)) {
        tv::Log::Warning("Ride scene not found: " + scene);
        if (PanelInfo* info = Interface::mPanelInfo.get()) {
            info->onOk = nullptr;
            info->Set(std::string(kRideNotAvailable));
            info->Show();
        }
        return;
    }
    PrivateGarageData::currSelectedCar = curentID;
    // The job on the lift waits in the parking while the bike is ridden.
    if (OrderLift::mOrder) OrderLift::mOrder->mStatus = OrderStatusState::Parking;
    Data::SaveGame();
    tv::SceneManager::LoadSceneAsync(scene);
}

void garage::BackToGarage() { tv::SceneManager::LoadScene("Loading"); }
