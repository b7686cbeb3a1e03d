#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Text.h"

#include <string>

// The private-collection garage screen, as far as the workshop needs it until the ride lands:
// the free places, the selected bike, browsing, and the start of a ride.
class garage : public tv::Component {
    TV_COMPONENT(garage)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("AvilablePlaces", &garage::AvilablePlaces);
        b.Field("carName", &garage::carName);
        b.Field("rideScene", &garage::rideScene);
        b.Handler("AllStart", &garage::AllStart);
        b.Handler("left", &garage::left);
        b.Handler("right", &garage::right);
        b.Handler("openScene", &garage::openScene);
        b.Handler("race", &garage::race);
        b.Handler("BackToGarage", &garage::BackToGarage);
    }

    tv::Ref<tv::Text> AvilablePlaces;
    tv::Ref<tv::Text> carName;
    // The ride scene the ride button opens.
    std::string rideScene = "Village";
    int curentID = 0;

    void OnEnable() override;
    // Rebuilds the screen for the bikes of the collection.
    void AllStart();
    void left();
    void right();
    // Starts a ride in the named scene ("Desert" rides in "Village"). A scene that does not exist
    // changes nothing: the message dialog says the ride is not available.
    void openScene(const std::string& scene);
    void race() { openScene(rideScene); }
    // Back to the workshop: the first scene again (leaving the workshop scene saves).
    void BackToGarage();
    void loadScene(const std::string& scene);

private:
    void ShowSelected();
};
