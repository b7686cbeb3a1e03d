#pragma once
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

// The private-collection garage screen: one collected bike at a time on the showroom platform,
// its name and top speed, browsing, the free places, buying with ride coins and the ride start.
class garage : public tv::Component {
    TV_COMPONENT(garage)
public:
    // One collected bike as the screen lists it.
    struct Car {
        std::shared_ptr<tv::Template> carTemplate;
        std::string carName;
        int carPrice = 0;
    };

    template <class B>
    static void Reflect(B& b) {
        b.Field("speedSlider", &garage::speedSlider);
        b.Field("szablony", &garage::szablony);
        b.Field("Nazwy", &garage::Nazwy);
        b.Field("RaceButton", &garage::RaceButton);
        b.Field("RaceButtonOnWay", &garage::RaceButtonOnWay);
        b.Field("lOCK", &garage::lOCK);
        b.Field("screenTransition", &garage::screenTransition);
        b.Field("leftButton", &garage::leftButton);
        b.Field("rightButton", &garage::rightButton);
        b.Field("carName", &garage::carName);
        b.Field("carLock", &garage::carLock);
        b.Field("coinsLabel", &garage::coinsLabel);
        b.Field("buyWarning", &garage::buyWarning);
        b.Field("AvilablePlaces", &garage::AvilablePlaces);
        b.Handler("AllStart", &garage::AllStart);
        b.Handler("checkButtons", &garage::checkButtons);
        b.Handler("left", &garage::left);
        b.Handler("right", &garage::right);
        b.Handler("buyCar", &garage::buyCar);
        b.Handler("buy", &garage::buy);
        b.Handler("cancel", &garage::cancel);
        b.Handler("play", &garage::play);
        b.Handler("race", &garage::race);
        b.Handler("back", &garage::back);
        b.Handler("quit", &garage::quit);
        b.Handler("openScene", &garage::openScene);
        b.Handler("BackToGarage", &garage::BackToGarage);
    }

    static constexpr int kModels = 6;
    // Where the display bikes come from, by model index.
    static std::string TemplatePath(int model);

    tv::Ref<tv::Slider> speedSlider;
    std::vector<Car> cars;
    // Display bikes by model index; a slot left empty is loaded from TemplatePath when the screen opens.
    std::vector<std::shared_ptr<tv::Template>> szablony;
    // Display names by model index; a bought bike is marked in the preferences under its name.
    static std::vector<std::string> DisplayNames();
    std::vector<std::string> Nazwy = DisplayNames();
    tv::Ref<tv::SceneObject> RaceButton;
    tv::Ref<tv::SceneObject> RaceButtonOnWay;
    tv::Ref<tv::SceneObject> lOCK;
    tv::Ref<tv::Animator> screenTransition;
    tv::Ref<tv::SceneObject> currentCar;
    tv::Ref<tv::SceneObject> leftButton;
    tv::Ref<tv::SceneObject> rightButton;
    tv::Ref<tv::Text> carName;
    tv::Ref<tv::SceneObject> carLock;
    tv::Ref<tv::Text> coinsLabel;
    tv::Ref<tv::SceneObject> buyWarning;
    tv::Ref<tv::AudioSource> buttonAudio;
    tv::Ref<tv::AudioSource> buttonAudioShort;
    int curentID = 0;
    tv::Ref<tv::Text> AvilablePlaces;

    void OnEnable() override;
    // Rebuilds the entries for the collection and shows the selected bike.
    void AllStart();
    void checkButtons();
    void right();
    void left();
    // Opens the buy confirmation when the ride coins suffice.
    void buyCar();
    void buy();
    void cancel();
    void play();
    void race();
    void back();
    void quit();
    // Click, then the ride start in the named scene ("Desert" rides in "Village"). A scene that
    // does not exist changes nothing: the message dialog says the ride is not available.
    void openScene(const std::string& scene);
    // Back to the workshop: the first scene again (leaving the workshop scene saves).
    void BackToGarage();
    // The staged ride start: selection, job to the parking, save, transition, background load.
    tv::Routine loadScene(std::string scene);
    tv::Routine newCar();
    // A ride start is under way (from the first click until the ride scene replaces this one).
    bool loading() const { return mLoading; }

private:
    void ShowCar(int index);
    void ShowEntry(int index);
    void RefreshCoins();
    void Click(const tv::Ref<tv::AudioSource>& source);
    bool mLoading = false;
};
