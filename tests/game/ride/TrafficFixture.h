/*
 * Builds a bare scene in which tests step the engine by hand. SetUp clears the engine's shared
 * state, registers the component types, fixes the random seed and hangs a bike and a scroller on a
 * switched-off holder. The JSON builders describe vehicles and roadside pieces, PutTemplate makes
 * loadable templates of them, and a spawner places vehicles one at a time. Bike, scroller and
 * spawner are reached through static instance pointers, so QuietSpawner has to come before
 * anything that spawns, and TearDown clears the pointers once the scene is gone.
 */
#pragma once
// An empty ride scene with the bike's traffic list and the ride speed, but none of the bike's
// own steps: traffic, road and scenery are driven frame by frame on their own.
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/runner/Runner.h"
#include "game/ride/CarControls.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/EnvironmentSpawner.h"
#include "game/ride/Manager.h"
#include "game/ride/MoveObject.h"
#include "game/ride/RegisterRide.h"
#include "game/ride/RoadTransitions.h"
#include "game/ride/ScrollTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace ridetest {

// Seconds per step: 50 frames make one second, and the frame counts in the tests rest on that.
constexpr float kDt = 0.02f;
// Keep this a whole number: SetUp casts it to int for the bike, so a fraction would set the bike's
// speed apart from the scroller's and the spawner's.
constexpr float kSpeed = 5.0f;
// Lane z values, four apart and symmetric about the centre line at 0; left is toward negative z.
constexpr float kLanes[4] = {-6.0f, -2.0f, 2.0f, 6.0f};

// A traffic vehicle: kinematic body, box collider, indicators, a headlight and a wheel.
inline nlohmann::json VehicleJson(const std::string& name, bool switchLine, const tv::Vec3& boxCenter = {0, 1, 0},
                                  const tv::Vec3& boxSize = {5, 2, 2}) {
    using nlohmann::json;
    return {{"name", name},
            {"components", json::array({
                {{"type", "MoveObject"}, {"car", true}, {"switchLine", switchLine}, {"slowDownDistance", 10},
                 {"vehicleLength", 6}},
                {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                {{"type", "BoxCollider"}, {"center", {boxCenter.x, boxCenter.y, boxCenter.z}},
                 {"size", {boxSize.x, boxSize.y, boxSize.z}}},
            })},
            {"children", json::array({
                {{"name", "light left"}},
                {{"name", "light right"}},
                {{"name", "headlight"}, {"pos", {-2.5, 1, 0}},
                 {"components", json::array({{{"type", "LensFlare"}, {"brightness", 2}}})}},
                {{"name", "wheel"}, {"components", json::array({{{"type", "SimpleCarWheel"}}})}},
            })}};
}

// A roadside piece with its variants as children.
inline nlohmann::json SceneryJson(const std::string& name, const std::vector<std::string>& variants) {
    using nlohmann::json;
    json children = json::array();
    json refs = json::array();
    // Each name goes into both lists, so every prefsIn entry has a child of the same name.
    for (auto& v : variants) {
        children.push_back({{"name", v}});
        refs.push_back(v);
    }
    return {{"name", name},
            {"components", json::array({{{"type", "MoveObject"}, {"car", false}, {"prefsIn", refs}}})},
            {"children", children}};
}

inline std::shared_ptr<tv::Template> PutTemplate(const std::string& path, const nlohmann::json& j) {
    auto t = std::make_shared<tv::Template>();
    t->json = j;
    t->source = path;
    tv::Resources::Put<tv::Template>(path, t);
    return tv::Resources::Load<tv::Template>(path);
}

class RideFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::SceneManager::Reset();
        tv::Physics::Reset();
        tv::Time::Reset();
        tv::Input::Reset();
        tv::SceneLoader::Install();
        tv::RegisterRenderTypes();
        tv::RegisterPhysicsTypes();
        RegisterRideTypes();
        // The fixed seed makes lane draws and speed factors repeat from run to run.
        tv::Random::Seed(12345);
        // These statics live outside the scene, so resetting the scene does not empty them.
        EnvironmentSpawner::AviliableObject.clear();
        EnvironmentSpawner::LongerWait = false;
        tv::Log::BeginCapture();
        scene = tv::SceneManager::NewEmptyScene("Village");
        // Inactive: the bike and the scroller only lend their list and speed.
        holder = scene->CreateRoot("Holder");
        holder->SetActive(false);
        bike = holder->AddComponent<CarControls>();
        bike->highSpeed = static_cast<int>(kSpeed);
        CarControls::instance = bike;
        scroll = holder->AddComponent<ScrollTexture>();
        scroll->scrollSpeed = kSpeed;
        ScrollTexture::instance = scroll;
    }
    // Also clears instances that SetUp does not set, since a test or the code it runs may have
    // filled them; a leftover would point into a destroyed scene.
    void TearDown() override {
        tv::Log::EndCapture();
        tv::SceneManager::Reset();
        tv::Physics::Reset();
        CarControls::instance.Reset();
        ScrollTexture::instance.Reset();
        CarSpawner::instance.Reset();
        RoadTransitions::Instance.Reset();
        Manager::instance.Reset();
        EnvironmentSpawner::AviliableObject.clear();
        EnvironmentSpawner::LongerWait = false;
    }

    static void Frame(float dt = kDt) { tv::Runner::Step(dt); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // A spawner whose own routine does not run: vehicles come only when a test asks.
    CarSpawner* QuietSpawner(bool leftSame, bool rightSame, std::vector<std::shared_ptr<tv::Template>> cars) {
        tv::SceneObject* gm = scene->CreateRoot("Game Manager");
        gm->SetActive(false);
        auto* s = gm->AddComponent<CarSpawner>();
        s->leftSameDirection = leftSame;
        s->rightSameDirection = rightSame;
        s->carSpawnPos1 = {-160, 0, kLanes[0]};
        s->carSpawnPos2 = {-160, 0, kLanes[1]};
        s->carSpawnPos3 = {-160, 0, kLanes[2]};
        s->carSpawnPos4 = {-160, 0, kLanes[3]};
        s->cars = std::move(cars);
        // One pool entry per template. The size comes from s->cars because the parameter has
        // already been moved from.
        s->AviliableCars.assign(s->cars.size(), CarsInMemory{});
        s->speed = kSpeed;
        CarSpawner::instance = s;
        return s;
    }

    // One vehicle put on the road at the lane point (x, 0, z), started.
    MoveObject* SpawnAt(CarSpawner* s, float z, float x = -160.0f) {
        // All four points are made equal for one spawn, so the random lane draw can only give the
        // wanted place; the real lanes are put back afterwards.
        const tv::Vec3 keep[4] = {s->carSpawnPos1, s->carSpawnPos2, s->carSpawnPos3, s->carSpawnPos4};
        s->carSpawnPos1 = s->carSpawnPos2 = s->carSpawnPos3 = s->carSpawnPos4 = {x, 0, z};
        // The draw repeats until the point differs from the last one. With four equal points it
        // could not end if the last spawn was there too, so the last one is moved far off.
        s->lastSpawnPos = {1e6f, 0, 0};
        s->SpawnNewCar();
        s->carSpawnPos1 = keep[0];
        s->carSpawnPos2 = keep[1];
        s->carSpawnPos3 = keep[2];
        s->carSpawnPos4 = keep[3];
        tv::SceneObject* o = s->LastSpawned();
        if (!o) return nullptr;
        Frame(0.0f); // its first start, no motion
        return o->GetComponent<MoveObject>();
    }

    // True for exactly one entry: a vehicle listed twice counts as a failure, just like a missing
    // one.
    bool Listed(const MoveObject* m) const {
        return std::count_if(bike->moveObjectScript.begin(), bike->moveObjectScript.end(),
                             [m](const tv::Ref<MoveObject>& r) { return r.get() == m; }) == 1;
    }

    tv::Scene* scene = nullptr;
    tv::SceneObject* holder = nullptr;
    // Stays usable after CarControls::instance is reset, so a test can still look at the list of a
    // bike that traffic no longer finds.
    CarControls* bike = nullptr;
    ScrollTexture* scroll = nullptr;
};

// Folds angles just under a full turn to just under zero: 359.99 becomes -0.01, which a comparison
// with 0 accepts, while 180 stays as it is.
inline float Yaw(const tv::Transform& t) {
    float y = t.eulerAngles().y;
    return y > 359.5f ? y - 360.0f : y;
}

} // namespace ridetest
