/*
 * Runs the screen that shows the collected bikes one at a time. AllStart turns
 * PrivateGarageData::Cars into entries, finds the widgets that are not yet bound and shows the
 * selected bike; left and right then move curentID and copy it to currSelectedCar. ShowCar has to
 * run before ShowEntry, because the speed slider reads the bike that stands on the platform. Coins
 * and bought marks live in the preferences, while openScene checks the target scene and hands over
 * to the loadScene routine.
 */
#include "game/ride/garage.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "game/core/Data.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/platform/RidePreferences.h"
#include "game/ride/CarControls.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelInfo.h"

namespace {

constexpr const char* kRideNotAvailable = "The ride is not available yet.";
constexpr const char* kPlatform = "Platform";
// The showroom camera stand next to the platform.
constexpr const char* kShowroomView = "GarageView";
// The position is the model index, which is also the number behind CarState and the index into
// szablony and Nazwy, so the order must match all of them.
constexpr const char* kModelNames[garage::kModels] = {"C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"};
const tv::Vec3 kOnPlatform{0.0f, 1.0f, 0.0f};
const tv::Vec3 kSliderAside{0.0f, -27.0f, 0.0f};

// Searches depth first and returns the first match, going through a child's whole subtree before
// its next sibling. The root's own name is not compared.
tv::SceneObject* FindNamed(tv::SceneObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (const auto& c : root->children()) {
        if (c->name == name) return c.get();
        if (tv::SceneObject* found = FindNamed(c.get(), name)) return found;
    }
    return nullptr;
}

void SetActive(const tv::Ref<tv::SceneObject>& obj, bool active) {
    if (tv::SceneObject* o = obj.get()) o->SetActive(active);
}

void SetInteractable(const tv::Ref<tv::SceneObject>& obj, bool interactable) {
    if (tv::SceneObject* o = obj.get())
        for (auto* s : o->GetComponents<tv::Selectable>()) s->interactable = interactable;
}

} // namespace

std::vector<std::string> garage::DisplayNames() { return RidePreferences::BikeNames(); }

std::string garage::TemplatePath(int model) {
    if (model < 0 || model >= kModels) return {};
    return std::string("Prefabs/Ride/Bikes/") + kModelNames[model];
}

// Both indices go back to the first bike together, since AllStart picks the bike by one and the
// entry text by the other.
void garage::OnEnable() {
    curentID = 0;
    PrivateGarageData::currSelectedCar = 0;
    if (tv::Text* t = AvilablePlaces.get())
        t->SetText(Localization::Get(TranslateState::AvilableSlots) + ": " +
                   std::to_string(PrivateGarageData::MaxCarsIn - static_cast<int>(PrivateGarageData::Cars.size())));
}

void garage::AllStart() {
    tv::SceneObject* self = gameObject();
    // The bike of an earlier visit leaves first: one display bike at a time.
    if (tv::SceneObject* old = currentCar.get()) {
        old->SetActive(false);
        tv::SceneObject::Destroy(old);
    }
    currentCar.Reset();

    // Gives every model index a slot. Templates already present are kept, and a missing one is
    // loaded when a bike of that model first needs it.
    szablony.resize(kModels);
    cars.clear();
    for (CarState state : PrivateGarageData::Cars) {
        Car entry;
        const int m = static_cast<int>(state);
        // A state outside 0..5 still gets a blank entry, so cars keeps the same length and order
        // as PrivateGarageData::Cars.
        if (m >= 0 && m < kModels) {
            if (!szablony[m]) {
                szablony[m] = tv::Resources::Load<tv::Template>(TemplatePath(m));
                if (!szablony[m]) tv::Log::Warning("Garage: no display bike " + TemplatePath(m));
            }
            entry.carTemplate = szablony[m];
            if (m < static_cast<int>(Nazwy.size())) entry.carName = Nazwy[m];
        }
        cars.push_back(std::move(entry));
    }

    // From here on only unset references are looked up by name, so a bound widget wins and a
    // repeated call does not search for it again.
    if (!coinsLabel)
        if (tv::SceneObject* o = FindNamed(self, "coins")) coinsLabel.Reset(o->GetComponent<tv::Text>());
    if (!screenTransition)
        if (tv::SceneObject* o = FindNamed(self, "screen transition"))
            screenTransition.Reset(o->GetComponent<tv::Animator>());
    if (!leftButton) leftButton.Reset(FindNamed(self, "Left"));
    if (!rightButton) rightButton.Reset(FindNamed(self, "rightButton"));
    if (!carName)
        if (tv::SceneObject* o = FindNamed(self, "car name")) carName.Reset(o->GetComponent<tv::Text>());

    // The camera stands in the showroom while the screen is open.
    tv::Camera* cam = tv::Camera::main();
    tv::SceneObject* view = tv::SceneManager::Find(kShowroomView);
    if (cam && view) {
        cam->transform().SetPosition(view->transform().position());
        cam->transform().SetRotation(view->transform().rotation());
    }

    RefreshCoins();
    SetActive(buyWarning, false);
    if (!cars.empty()) {
        SetActive(lOCK, false);
        ShowCar(curentID);
        ShowEntry(PrivateGarageData::currSelectedCar);
    } else {
        // -1 stands for no entry: the name goes blank, the slider goes to 0 and the lock is
        // hidden.
        ShowEntry(-1);
    }

    const auto sources = self->GetComponents<tv::AudioSource>();
    // The order of the audio components matters: the first is the normal click, the second the
    // short one. If one is absent, its click is silent.
    buttonAudio.Reset(sources.size() > 0 ? sources[0] : nullptr);
    buttonAudioShort.Reset(sources.size() > 1 ? sources[1] : nullptr);
    // The delayed call holds a Ref and tests it when it runs, because the garage may be gone 0.2
    // seconds later.
    tv::Ref<garage> me(this);
    Invoke(
        "checkButtons",
        [me] {
            if (garage* g = me.get()) g->checkButtons();
        },
        0.2f);
    // This only plays the click, so it has to come after buttonAudio is set.
    play();
    // Hides the arrow at once for an empty collection instead of waiting for the delayed
    // checkButtons.
    if (cars.empty()) SetActive(rightButton, false);
}

void garage::checkButtons() {
    const int count = static_cast<int>(PrivateGarageData::Cars.size());
    const int selected = PrivateGarageData::currSelectedCar;
    SetActive(leftButton, selected > 0);
    // True on the last bike: with three bikes and index 2 selected, 3 == 2 + 1. The second test
    // also covers an empty collection.
    if (count == selected + 1 || count < 2) {
        if (tv::Slider* s = speedSlider.get()) s->gameObject()->transform().SetPosition(kSliderAside);
        SetActive(rightButton, false);
    } else {
        SetActive(rightButton, true);
        tv::Log::Info("PrivateGarageData.Cars.Count" + std::to_string(count));
    }
    const bool empty = count == 0;
    SetActive(lOCK, empty);
    SetInteractable(RaceButton, !empty);
    SetInteractable(RaceButtonOnWay, !empty);
}

void garage::right() {
    // The size is cast before the subtraction: an empty list gives -1 and the test fails, where an
    // unsigned size would wrap to a huge number.
    if (curentID < static_cast<int>(cars.size()) - 1) {
        Click(buttonAudioShort);
        ++curentID;
        PrivateGarageData::currSelectedCar = curentID;
        ShowCar(curentID);
        ShowEntry(curentID);
    }
    checkButtons();
}

void garage::left() {
    if (curentID > 0) {
        --curentID;
        tv::Log::Info("cur id +" + std::to_string(curentID));
        Click(buttonAudioShort);
        PrivateGarageData::currSelectedCar = curentID;
        ShowCar(curentID);
        ShowEntry(curentID);
    }
    checkButtons();
}

// The old bike is removed before any check, so a bad index or a missing template leaves the
// platform empty instead of showing the wrong bike.
void garage::ShowCar(int index) {
    if (tv::SceneObject* old = currentCar.get()) {
        old->SetActive(false);
        tv::SceneObject::Destroy(old);
    }
    currentCar.Reset();
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    const auto& tmpl = cars[index].carTemplate;
    if (!tmpl) return;
    tv::SceneObject* platform = tv::SceneManager::Find(kPlatform);
    if (!platform) tv::Log::Warning("Garage: no Platform in the scene");
    tv::SceneObject* bike = tv::SceneLoader::Instantiate(tmpl);
    if (!bike) return;
    bike->transform().SetPosition(tv::Vec3(0.0f));
    bike->transform().SetRotation(transform().rotation());
    if (platform) bike->SetParent(platform, true);
    // Set after the parenting, so the position is relative to the platform. Without a platform the
    // bike has no parent here and the same numbers place it in the world.
    bike->transform().localPosition = kOnPlatform;
    // The component is only disabled, not removed, because ShowEntry still reads highSpeed from
    // it.
    if (auto* controls = bike->GetComponent<CarControls>()) controls->SetEnabled(false);
    if (auto* audio = bike->GetComponent<tv::AudioSource>()) audio->Stop();
    currentCar.Reset(bike);
}

void garage::ShowEntry(int index) {
    const bool valid = index >= 0 && index < static_cast<int>(cars.size());
    const Car* entry = valid ? &cars[index] : nullptr;
    if (tv::Text* t = carName.get()) t->SetText(entry ? entry->carName : "");
    if (tv::Slider* s = speedSlider.get()) {
        // The speed comes from the displayed bike, not from the entry, so currentCar must already
        // match index.
        const CarControls* controls = currentCar ? currentCar->GetComponent<CarControls>() : nullptr;
        s->SetValue(controls ? static_cast<float>(controls->highSpeed) : 0.0f);
    }
    // The lock stays off once the bike is bought; an empty entry has nothing to buy.
    const bool bought = entry && !entry->carName.empty() && tv::Prefs::GetInt(entry->carName, 0) == 1;
    SetActive(carLock, entry && !entry->carName.empty() && !bought);
}

void garage::RefreshCoins() {
    if (tv::Text* t = coinsLabel.get()) t->SetText(std::to_string(tv::Prefs::GetInt(RidePreferences::kCoins, 0)));
}

void garage::Click(const tv::Ref<tv::AudioSource>& source) {
    if (tv::AudioSource* s = source.get()) s->Play();
}

// Only opens the confirmation; no coins are taken until buy runs.
void garage::buyCar() {
    if (curentID < 0 || curentID >= static_cast<int>(cars.size())) return;
    const int price = cars[curentID].carPrice;
    if (tv::Prefs::GetInt(RidePreferences::kCoins, 0) >= price) {
        Click(buttonAudio);
        SetActive(buyWarning, true);
    }
}

void garage::buy() {
    Click(buttonAudio);
    if (curentID < 0 || curentID >= static_cast<int>(cars.size())) return;
    const Car& entry = cars[curentID];
    tv::Prefs::SetInt(RidePreferences::kCoins, tv::Prefs::GetInt(RidePreferences::kCoins, 0) - entry.carPrice);
    RefreshCoins();
    // ShowEntry looks for this 1 under the bike's name to keep the lock off on later visits. A
    // bike without a name has no key to store it under.
    if (!entry.carName.empty()) tv::Prefs::SetInt(entry.carName, 1);
    SetActive(carLock, false);
    SetActive(buyWarning, false);
    StartRoutine(newCar());
}

void garage::cancel() {
    Click(buttonAudio);
    SetActive(buyWarning, false);
}

void garage::play() { Click(buttonAudio); }
void garage::race() { Click(buttonAudio); }
void garage::back() { Click(buttonAudioShort); }
void garage::quit() { tv::Application::Quit(); }

void garage::openScene(const std::string& scene) {
    // loadScene sets the flag, so further clicks during its one-second wait do not start a second
    // load.
    if (mLoading) return;
    Click(buttonAudio);
    // The existence check needs the real scene name. The routine gets the name as requested and
    // maps it again itself.
    const std::string name = scene == "Desert" ? "Village" : scene;
    if (!tv::SceneLoader::SceneExists(name)) {
        tv::Log::Warning("Ride scene not found: " + name);
        if (PanelInfo* info = Interface::mPanelInfo.get()) {
            // The dialog is shared, so a callback from its previous use must not run when OK is
            // pressed here.
            info->onOk = nullptr;
            info->Set(std::string(kRideNotAvailable));
            info->Show();
        }
        return;
    }
    StartRoutine(loadScene(scene));
}

// The name is taken by value because the routine carries on after openScene has returned, when a
// reference to the caller's string could dangle.
tv::Routine garage::loadScene(std::string scene) {
    mLoading = true;
    PrivateGarageData::currSelectedCar = curentID;
    tv::Log::Info("wybrany samochód" + std::to_string(PrivateGarageData::currSelectedCar) + std::to_string(curentID));
    // The job on the lift waits in the parking while the bike is ridden.
    if (OrderLift::mOrder) OrderLift::mOrder->mStatus = OrderStatusState::Parking;
    // Saved after the status change, so the job is already marked as parked when the save is made.
    Data::SaveGame();
    if (tv::Animator* a = screenTransition.get()) a->SetBool("transition", true);
    // Gives the transition animation a second to play before the load begins.
    co_await tv::WaitSeconds{1.0f};
    if (scene == "Desert") scene = "Village";
    auto load = tv::SceneManager::LoadSceneAsync(scene);
    if (load && load->failed) {
        // Still in the workshop: the screen comes back.
        if (tv::Animator* a = screenTransition.get()) a->SetBool("transition", false);
        // Lets the player try again. Without a failure the flag stays set, which keeps openScene
        // blocked until the scene is replaced.
        mLoading = false;
    }
}

tv::Routine garage::newCar() { co_await tv::WaitSeconds{1.0f}; }

void garage::BackToGarage() { tv::SceneManager::LoadScene("Loading"); }
