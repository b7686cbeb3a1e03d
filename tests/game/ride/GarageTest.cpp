// The garage screen of the workshop interface, built from its template with display bikes of the
// test's own, driven frame by frame.
#include "game/ui/UiTestSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Prefs.h"
#include "game/core/Data.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/ride/CarControls.h"
#include "game/ride/RegisterRide.h"
#include "game/ride/garage.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelTop.h"
#include "game/workshop/Workshop.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The position is the model index used by TemplatePath and by the top speed, so the order matters.
const char* const kModels[] = {"C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"};

// A display bike: the ride controls with a top speed of 4 + model index, and its three sounds.
std::shared_ptr<tv::Template> Bike(int model) {
    auto t = std::make_shared<tv::Template>();
    // Car_3 has index 2 and so a top speed of 6, the value its slider must show. Only the first
    // sound plays by itself, which lets a test see that the display copy is silenced.
    t->json = {{"name", kModels[model]},
               {"components",
                {{{"type", "CarControls"}, {"highSpeed", 4 + model}},
                 {{"type", "AudioSource"}, {"loop", true}, {"playOnAwake", true}},
                 {{"type", "AudioSource"}, {"playOnAwake", false}},
                 {{"type", "AudioSource"}, {"playOnAwake", false}}}},
               {"children", {{{"name", "car mesh"}}}}};
    t->source = "test";
    return t;
}

// Runs the garage screen on its own preferences, scenes and display bikes, with all other content
// from the package. Tests drive it through Open and Close and look at the result through the small
// readers below.
class Garage : public InterfaceFixture {
protected:
    // Preferences, templates and the assets path are replaced before the base set-up, so the
    // interface is built with them already in place; the screen can only be looked up afterwards.
    void SetUp() override {
        tv::Prefs::Open(mDir / "prefs.json");
        // Has to come before the bikes are put in, or it would drop them again.
        tv::Resources::ClearCache();
        RegisterRideTypes();
        // Stored under the path the screen asks for, so a load returns the test's bike instead of
        // the packaged one.
        for (int m = 0; m < 5; ++m) tv::Resources::Put(garage::TemplatePath(m), Bike(m));
        // Car_6's display bike is one that makes nothing.
        auto broken = std::make_shared<tv::Template>();
        // The template itself can be found, unlike that of CarState::None, so the failure comes
        // only when it is instantiated.
        broken->json = nullptr;
        broken->source = "test";
        tv::Resources::Put(garage::TemplatePath(5), broken);
        // Ride scenes of the test's own; everything else is the packaged content.
        std::filesystem::create_directories(mDir / "assets/Scenes");
        // The link target is read from the current assets path, so this must happen before that
        // path is redirected below.
        std::filesystem::create_directory_symlink(std::filesystem::path(tv::Application::assetsPath) / "Resources",
                                                  mDir / "assets/Resources");
        // Only these two scenes exist here; a ride to any other name has nothing to load.
        for (const char* scene : {"Village", "Highway"})
            std::ofstream(mDir / ("assets/Scenes/" + std::string(scene) + ".json"))
                << R"({"name": ")" << scene << R"(", "objects": [{"name": "RideStub"}]})";
        mAssets = tv::Application::assetsPath;
        tv::Application::assetsPath = mDir / "assets/";
        // Static state outlives a test, so each one starts from an empty collection, four places
        // and no job on the lift.
        PrivateGarageData::Cars.clear();
        PrivateGarageData::MaxCarsIn = 4;
        PrivateGarageData::currSelectedCar = 0;
        OrderLift::mOrder.reset();
        InterfaceFixture::SetUp();
        platform = tv::SceneManager::ActiveScene()->CreateRoot("Platform");
        // Off the origin on purpose: a bike at local (0, 1, 0) stands at (5, 0, 3) in the world,
        // so one placed by world position would fail the check.
        platform->transform().SetPosition({5.0f, -1.0f, 3.0f});
        // A failed load is reported here by its own message rather than later as a missing object.
        for (const auto& line : tv::Log::Captured())
            EXPECT_EQ(line.text.find("Load error"), std::string::npos) << line.text;
        objects = Child("OBJ");
        ASSERT_NE(objects, nullptr);
        // The argument includes inactive objects, as the garage objects are shown only by Open.
        screen = objects->GetComponentInChildren<garage>(true);
        ASSERT_NE(screen, nullptr);
    }
    // The interface goes down first, while its content is still reachable; then the path is
    // restored and the cache cleared, so later tests do not get these bikes.
    void TearDown() override {
        InterfaceFixture::TearDown();
        tv::Application::assetsPath = mAssets;
        tv::Resources::ClearCache();
        // The handlers set by tests capture local variables by reference and must not outlive
        // them.
        Data::onSaveGame = nullptr;
        OrderLift::mOrder.reset();
        PrivateGarageData::Cars.clear();
        PrivateGarageData::currSelectedCar = 0;
        tv::Prefs::Close();
    }

    // The top bar's yes: the garage objects shown, then the screen rebuilt; 0.2 s for the buttons.
    void Open(const std::vector<CarState>& bikes) {
        // The collection is set first because AllStart rebuilds the screen from it.
        PrivateGarageData::Cars = bikes;
        objects->SetActive(true);
        screen->AllStart();
        for (int i = 0; i < 12; ++i) Frame();
    }
    void Close() {
        objects->SetActive(false);
        Frame();
    }
    // Every display bike in the scene.
    std::vector<CarControls*> Shown() const {
        // Searches the whole scene, not just the platform, so a bike left anywhere counts. Bikes
        // marked as destroyed may still hang in the tree until the frame ends and are skipped.
        std::vector<CarControls*> out;
        for (auto& r : tv::SceneManager::ActiveScene()->roots())
            for (auto* c : r->GetComponentsInChildren<CarControls>(true))
                if (!c->gameObject()->IsDestroyed()) out.push_back(c);
        return out;
    }
    // A name that is not found reads as hidden, so a check for "not shown" says nothing about
    // whether the object exists.
    bool ActiveObj(const char* name) const {
        tv::SceneObject* o = Child("OBJ/Garage")->Find(name);
        return o && o->activeSelf();
    }
    // Needs an existing object with a Button; there is no check for null.
    bool Interactable(const char* name) const { return Child("OBJ/Garage")->Find(name)->GetComponent<tv::Button>()->interactable; }
    std::string NameLine() const { return screen->carName->text; }
    float Speed() const { return screen->speedSlider->value(); }
    tv::Vec3 SliderAt() const { return screen->speedSlider->gameObject()->transform().position(); }

    tvtest::TempDir mDir{"ride-garage"};
    std::filesystem::path mAssets;
    // These three point into the scene, which owns them; do not use them once a ride scene has
    // replaced it.
    tv::SceneObject* platform = nullptr;
    tv::SceneObject* objects = nullptr;
    garage* screen = nullptr;
};

// The shown bike: one only, on the platform, inert, of the given model.
void ExpectOnPlatform(const std::vector<CarControls*>& shown, tv::SceneObject* platform, const std::string& model) {
    // Protects the access to shown[0]. A failure leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(shown.size(), 1u);
    tv::SceneObject* bike = shown[0]->gameObject();
    EXPECT_EQ(bike->name, model + "(Clone)");
    EXPECT_EQ(bike->parent(), platform);
    EXPECT_EQ(bike->transform().localPosition, tv::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(shown[0]->enabled());
    // This is the first of the three sounds, the one that would start by itself.
    EXPECT_FALSE(bike->GetComponent<tv::AudioSource>()->isPlaying());
}

} // namespace

TEST_F(Garage, TheTopBarsYesStopsTheWorkshopViewAndShowsTheShowroom) {
    tv::Scene* scene = tv::SceneManager::ActiveScene();
    tv::SceneObject* cam = scene->CreateRoot("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<tv::Camera>();
    // The camera has to end up in exactly this pose, so position and rotation are both away from
    // their defaults.
    tv::SceneObject* view = scene->CreateRoot("GarageView");
    view->transform().SetPosition({-1.6f, 1.3f, -123.3f});
    view->transform().SetEulerAngles({9.0f, 26.0f, 0.0f});
    auto* workshop = scene->CreateRoot("Workshop")->AddComponent<Workshop>();
    PrivateGarageData::Cars = {CarState::Car_2};
    // Lets the workshop start, so that the switch out of it can be observed.
    Frame();
    ASSERT_TRUE(workshop->InGarage);

    Interface::mPanelTop->onYes();
    EXPECT_FALSE(workshop->InGarage) << "the workshop camera keeps orbiting";
    EXPECT_TRUE(objects->activeSelf());
    EXPECT_TRUE(Child("Int2")->activeSelf());
    // No frame has run since the tap: the bike is already in place when onYes returns.
    ExpectOnPlatform(Shown(), platform, "Car_2");
    // Several frames, because a workshop camera still at work would move away from the view again.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_LT(glm::distance(cam->transform().position(), view->transform().position()), 1e-4f);
    // The two directions may differ by less than one degree.
    EXPECT_GT(glm::dot(cam->transform().forward(), view->transform().forward()), 0.9999f);
}

TEST_F(Garage, FreePlacesAreTheCapacityLessTheBikesAndTheSelectionStartsOver) {
    struct Case {
        int capacity;
        std::vector<CarState> bikes;
        const char* line;
    };
    // Four places with two bikes leave 2; one place with one bike leaves 0.
    const Case cases[] = {
        {1, {CarState::Car_2}, "Free spaces: 0"},
        {4, {CarState::C_1, CarState::Car_3}, "Free spaces: 2"},
        {3, {}, "Free spaces: 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PrivateGarageData::MaxCarsIn = c.capacity;
        // Both indices are left at 1, as after an earlier visit, so that the return to 0 shows.
        PrivateGarageData::currSelectedCar = 1;
        screen->curentID = 1;
        Open(c.bikes);
        EXPECT_EQ(screen->AvilablePlaces->text, c.line);
        EXPECT_EQ(PrivateGarageData::currSelectedCar, 0);
        EXPECT_EQ(screen->curentID, 0);
        Close();
    }
}

TEST_F(Garage, OneDisplayBikeStandsOnThePlatformWhileBrowsingAndAfterReopening) {
    const std::vector<CarState> bikes{CarState::Car_3, CarState::C_1, CarState::Car_5};
    Open(bikes);
    ExpectOnPlatform(Shown(), platform, "Car_3");
    screen->right();
    Frame();
    ExpectOnPlatform(Shown(), platform, "C_1");
    screen->right();
    Frame();
    ExpectOnPlatform(Shown(), platform, "Car_5");
    screen->left();
    Frame();
    ExpectOnPlatform(Shown(), platform, "C_1");
    // The last visit ended on C_1, yet each new one starts at Car_3. A bike left over from before
    // would make the count 2.
    for (int visit = 0; visit < 2; ++visit) {
        Close();
        Open(bikes);
        ExpectOnPlatform(Shown(), platform, "Car_3");
    }
    // Leaving the collection empty takes the bike away too.
    Close();
    Open({});
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Garage, BrowsingStopsAtTheLastBikeAndTheButtonsFollowTheSelection) {
    Open({CarState::Car_3, CarState::C_1, CarState::Car_5});
    EXPECT_EQ(NameLine(), "Cruiser");
    // Car_3 has index 2, so 4 + 2; C_1 gives 4 and Car_5 gives 8 further down.
    EXPECT_FLOAT_EQ(Speed(), 6.0f);
    EXPECT_FALSE(ActiveObj("Left"));
    EXPECT_TRUE(ActiveObj("rightButton"));
    // The slider has a fixed spot that it takes at the last bike; at the first one it must be
    // somewhere else.
    EXPECT_NE(SliderAt(), tv::Vec3(0.0f, -27.0f, 0.0f));

    screen->right();
    EXPECT_EQ(PrivateGarageData::currSelectedCar, 1);
    EXPECT_EQ(NameLine(), "Classic");
    EXPECT_FLOAT_EQ(Speed(), 4.0f);
    EXPECT_TRUE(ActiveObj("Left"));
    EXPECT_TRUE(ActiveObj("rightButton"));

    // From index 1 the first step reaches the last bike, 2; the other two must do nothing.
    for (int i = 0; i < 3; ++i) screen->right();
    EXPECT_EQ(screen->curentID, 2);
    EXPECT_EQ(PrivateGarageData::currSelectedCar, 2);
    EXPECT_EQ(NameLine(), "Sport");
    EXPECT_FLOAT_EQ(Speed(), 8.0f);
    EXPECT_FALSE(ActiveObj("rightButton"));
    EXPECT_EQ(SliderAt(), tv::Vec3(0.0f, -27.0f, 0.0f));

    // Capture starts only now, so the steps to the right are not counted.
    tv::Log::BeginCapture();
    // Starting from 2, two steps lead to 1 and 0 and log a line each; the remaining two find
    // nothing further left.
    for (int i = 0; i < 4; ++i) screen->left();
    const auto lines = tv::Log::EndCapture();
    EXPECT_EQ(screen->curentID, 0);
    EXPECT_EQ(NameLine(), "Cruiser");
    EXPECT_FALSE(ActiveObj("Left"));
    EXPECT_TRUE(ActiveObj("rightButton"));
    int logged = 0;
    for (const auto& l : lines) logged += l.text == "cur id +1" || l.text == "cur id +0";
    EXPECT_EQ(logged, 2) << "one line per step taken, none at the first bike";
}

TEST_F(Garage, TheCollectionsSizeDecidesTheBrowseButtonsTheLockAndTheRideButtons) {
    struct Case {
        const char* name;
        std::vector<CarState> bikes;
        bool rightShown, lockShown, ridable;
        size_t bikesShown;
    };
    // The order helps: "two" follows "empty", so it also shows that the lock goes away and the
    // ride buttons come back.
    const Case cases[] = {
        {"single", {CarState::Car_4}, false, false, true, 1},
        {"empty", {}, false, true, false, 0},
        {"two", {CarState::Car_4, CarState::Car_2}, true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.bikes);
        EXPECT_FALSE(ActiveObj("Left"));
        EXPECT_EQ(ActiveObj("rightButton"), c.rightShown);
        EXPECT_EQ(ActiveObj("Empty"), c.lockShown);
        EXPECT_EQ(Interactable("RaceButton"), c.ridable);
        EXPECT_EQ(Interactable("RaceButtonOnWay"), c.ridable);
        EXPECT_EQ(Shown().size(), c.bikesShown);
        Close();
    }
    EXPECT_EQ(NameLine(), "Chopper") << "the name line of the last case";
}

TEST_F(Garage, ABikeOfAnUnknownModelOrWithoutADisplayBikeGivesAnEmptyPlace) {
    Open({CarState::None, CarState::Car_6, CarState::Car_2});
    // A bike without a model keeps its place in the list, so indices still match the collection.
    EXPECT_EQ(screen->cars.size(), 3u);
    EXPECT_EQ(screen->cars[0].carTemplate, nullptr);
    EXPECT_EQ(screen->cars[0].carName, "");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(NameLine(), "");
    EXPECT_FLOAT_EQ(Speed(), 0.0f);
    EXPECT_FALSE(ActiveObj("CarLock")) << "nothing to buy";
    screen->right();
    Frame();
    // The name comes from the model, so it appears even though no bike can be made.
    EXPECT_EQ(NameLine(), "Dirt");
    EXPECT_TRUE(Shown().empty()) << "no display bike for this model";
    screen->right();
    Frame();
    // Empty places do not stop the browsing: two steps lead past them to the third bike.
    ExpectOnPlatform(Shown(), platform, "Car_2");
}

TEST_F(Garage, BuyingCostsNothingAndMarksTheBikeByItsName) {
    tv::Prefs::SetInt("coins", 30);
    Open({CarState::Car_3, CarState::C_1});
    EXPECT_EQ(screen->coinsLabel->text, "30");
    EXPECT_TRUE(ActiveObj("CarLock"));
    EXPECT_EQ(screen->cars[0].carPrice, 0);

    // This only asks; nothing is stored until buy() confirms, and cancel() closes the question
    // without a trace.
    screen->buyCar();
    EXPECT_TRUE(ActiveObj("BuyWarning"));
    screen->cancel();
    EXPECT_FALSE(ActiveObj("BuyWarning"));
    EXPECT_FALSE(tv::Prefs::HasKey("Cruiser"));

    screen->buyCar();
    screen->buy();
    EXPECT_FALSE(ActiveObj("BuyWarning"));
    EXPECT_FALSE(ActiveObj("CarLock"));
    EXPECT_EQ(tv::Prefs::GetInt("coins"), 30);
    EXPECT_EQ(screen->coinsLabel->text, "30");
    // The purchase is kept in the preferences under the shown name, which is how it survives the
    // rebuild on the next visit.
    EXPECT_EQ(tv::Prefs::GetInt("Cruiser"), 1);
    EXPECT_FALSE(tv::Prefs::HasKey("Classic"));

    // The other bike is not bought; the bought one stays unlocked on the next visit.
    screen->right();
    EXPECT_TRUE(ActiveObj("CarLock"));
    Close();
    Open({CarState::Car_3, CarState::C_1});
    EXPECT_FALSE(ActiveObj("CarLock"));
}

// A ride button with a job on the lift: selection, job to the parking and one save, then a second
// of fading out, then the scene. A second tap meanwhile starts nothing.
class GarageRide : public Garage {
protected:
    void Start(const char* button, const char* scene) {
        auto job = std::make_shared<Order>();
        job->mStatus = OrderStatusState::Workshop;
        OrderLift::mOrder = job;
        int saves = 0;
        OrderStatusState statusAtSave = OrderStatusState::None;
        int selectedAtSave = -1;
        // Records the state at the moment of saving, which proves that status and selection were
        // set before the save and are part of it.
        Data::onSaveGame = [&] {
            ++saves;
            statusAtSave = job->mStatus;
            selectedAtSave = PrivateGarageData::currSelectedCar;
        };
        Open({CarState::Car_3, CarState::C_1});
        // Moves to index 1, because the default 0 could not show that the choice is kept.
        screen->right();
        tv::Log::BeginCapture();
        screen->openScene(button);
        screen->openScene(button);
        // One line for two taps: the second returned before doing anything.
        EXPECT_EQ(tv::Log::CountCaptured("wybrany samochód11"), 1);
        EXPECT_TRUE(screen->loading());
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(statusAtSave, OrderStatusState::Parking);
        EXPECT_EQ(selectedAtSave, 1);
        EXPECT_TRUE(screen->screenTransition->GetBool("transition"));
        // At 60 frames a second this is about 0.67 s, still inside the fade.
        for (int i = 0; i < 40; ++i) Frame();
        EXPECT_EQ(tv::SceneManager::ActiveScene()->name, "Main") << "the screen darkens for a second first";
        // Up to 70 frames in total, about 1.17 s, which is past the full second; the loop ends as
        // soon as the scene changes.
        for (int i = 0; i < 30 && tv::SceneManager::ActiveScene()->name == "Main"; ++i) Frame();
        EXPECT_EQ(tv::SceneManager::ActiveScene()->name, scene);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(PrivateGarageData::currSelectedCar, 1) << "the choice reaches the ride scene";
        Data::onSaveGame = nullptr;
    }
};

// The button's name is mapped to a scene and not used as one: no "Desert" scene exists here.
TEST_F(GarageRide, DesertRidesInTheVillage) { Start("Desert", "Village"); }
TEST_F(GarageRide, TheSecondRideButtonRidesOnTheHighway) { Start("Highway", "Highway"); }

TEST_F(Garage, ARideSceneThatDoesNotExistChangesNothing) {
    auto job = std::make_shared<Order>();
    job->mStatus = OrderStatusState::Workshop;
    OrderLift::mOrder = job;
    int saves = 0;
    Data::onSaveGame = [&] { ++saves; };
    Open({CarState::Car_3});
    screen->openScene("Nowhere");
    // About 1.33 s, longer than the fade, so a ride that had started would have changed the scene
    // by now.
    for (int i = 0; i < 80; ++i) Frame();
    // The scene is looked for before anything is touched: the job stays in the workshop, nothing
    // is saved, and the player gets a message instead.
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(job->mStatus, OrderStatusState::Workshop);
    EXPECT_FALSE(screen->loading());
    EXPECT_EQ(tv::SceneManager::ActiveScene()->name, "Main");
    ASSERT_NE(Interface::mPanelInfo.get(), nullptr);
    EXPECT_TRUE(Interface::mPanelInfo->gameObject()->activeSelf());
    EXPECT_EQ(Interface::mPanelInfo->mInfo->text, "The ride is not available yet.");
}
