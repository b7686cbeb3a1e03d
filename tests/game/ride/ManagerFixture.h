/*
 * Starts the engine headless for a test, resets the static state one ride could leave for the
 * next, and offers the steps that assemble a ride and move it on. SetUp opens an empty scene; Ride
 * then builds the interface, the manager and the bike under an inactive world and switches that
 * world on, and Frames or Seconds advance the time. The build steps leave what they make in the
 * member pointers, which the tests and the readers TextOf and Shown use. BuildUi has to run before
 * AddManager, which hands the manager a camera and a label made there.
 */
#pragma once
// A ride scene built in code: the ride interface, the manager and a bike (in either order), run
// headless with the game's types, stand-in services and a data folder of the test's own.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/core/Player.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/platform/KavloNative.h"
#include "game/platform/Native.h"
#include "game/platform/ServicesNative.h"
#include "game/ride/CarControls.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/Manager.h"
#include "game/ride/MoveObject.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class RideScene : public ::testing::Test {
protected:
    // The length of one frame in seconds, so 50 frames make a second. The engine start and every
    // step use the same value, which keeps frame counts and seconds interchangeable in the tests.
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::RunOptions o;
        o.dataDir = mDir.str();
        o.seed = 3;
        o.dt = kDt;
        tv::GameHooks hooks;
        hooks.registerTypes = [] { RegisterGameTypes(); };
        // A failed start leaves SetUp at this line, so mStarted stays false and TearDown does not
        // shut down an engine that never ran.
        ASSERT_TRUE(tv::Runner::StartHeadless(o, hooks));
        mStarted = true;
        tv::Services::UseStandIns();
        tv::PlatformServices::ClearCalls();
        // Empties the queue of ad results: one left over from an earlier test would otherwise
        // answer the first video of this one.
        while (tv::PlatformServices::TakeAdResult()) {
        }
        tv::PlatformServices::SetPingReply(0);
        ServicesNative::Reset();
        KavloNative::Reset();
        Native::Reset();
        Player::ResetToDefaults();
        PrivateGarageData::Cars.clear();
        PrivateGarageData::CarColor.clear();
        PrivateGarageData::currSelectedCar = 0;
        Manager::distance = 0.0f;
        Manager::count = false;
        Manager::gameOver = true; // a previous ride's end
        Manager::currentCarID = 0;
        tv::Input::Reset();
        tv::Input::SetScreenSize(800, 600);
        scene = tv::SceneManager::NewEmptyScene("Village");
    }
    void TearDown() override {
        tv::Time::timeScale = 1.0f;
        tv::Input::Reset();
        if (mStarted) tv::Runner::Shutdown();
        tv::Services::UseStandIns();
        tv::PlatformServices::SetPingReply(0);
    }

    // The input callback goes to every one of the n steps, so a key or touch it sets is renewed
    // each frame; left empty, the frames run without input.
    static void Frames(int n, const std::function<void()>& input = {}) {
        for (int i = 0; i < n; ++i) tv::Runner::Step(kDt, input);
    }
    // Adding 0.5 rounds to the nearest frame, where a plain cast could lose one to float error:
    // 0.9 s / 0.02 is about 45, becomes 45.5 and is cut to 45.
    static void Seconds(float s, const std::function<void()>& input = {}) {
        Frames(static_cast<int>(s / kDt + 0.5f), input);
    }

    // The interface objects the manager finds by name, under one canvas.
    void BuildUi() {
        ui = scene->CreateRoot("Ride Canvas");
        for (const char* n : {"Damage warning", "Wrong direction label", "Game UI", "Distance text", "game over panel",
                              "Distance", "buttons", "coin text", "bonus text", "ad option", "tilt icon", "touch icon",
                              "count down text", "best", "screen transition", "best distance label"}) {
            tv::SceneObject* o = ui->CreateChild(n);
            o->AddComponent<tv::Text>();
        }
        // The timer gets an image, not a text, because the tests read its fill amount.
        ui->CreateChild("Ad option timer")->AddComponent<tv::Image>();
        ui->Find("count down text")->AddComponent<tv::CanvasGroup>();
        ui->Find("count down text")->AddComponent<tv::RectTransform>();
        gameOverCam = scene->CreateRoot("Game over camera")->AddComponent<tv::Camera>();
        // Starts switched off, so a test that finds it enabled knows the ride has reached its
        // game-over view.
        gameOverCam->SetEnabled(false);
    }
    std::string TextOf(const char* name) const {
        tv::SceneObject* o = ui->Find(name);
        return o && o->GetComponent<tv::Text>() ? o->GetComponent<tv::Text>()->text : "<none>";
    }
    // Looks at the object's own switch and not at its parents'; a name that is not found counts as
    // hidden.
    bool Shown(const char* name) const { return ui->Find(name) && ui->Find(name)->activeSelf(); }

    // Not yet active: fields can be set before its creation step.
    tv::SceneObject* AddManager(tv::SceneObject* parent) {
        tv::SceneObject* o = parent->CreateChild("Manager");
        // Switched off before the component is added, which leaves room to fill in the fields
        // below; the caller switches it on.
        o->SetActive(false);
        manager = o->AddComponent<Manager>();
        manager->GameOverCam = gameOverCam;
        manager->bestDistanceLabel = ui ? ui->Find("best distance label") : nullptr;
        return o;
    }
    // Builds the bike inactive, with its collider, sounds, rider and camera rig already wired.
    // Without a parent it becomes a root of the scene.
    tv::SceneObject* AddBike(tv::SceneObject* parent, int highSpeed = 5) {
        tv::SceneObject* o = parent ? parent->CreateChild("Bike") : scene->CreateRoot("Bike");
        o->SetActive(false);
        o->transform().localPosition = {10.0f, 0.0f, 0.0f};
        auto* rb = o->AddComponent<tv::Rigidbody>();
        rb->useGravity = false;
        // With gravity off and every axis frozen, physics cannot shift the bike, so positions in
        // the tests stay predictable.
        rb->constraints = tv::RigidbodyConstraints::FreezeAll;
        box = o->AddComponent<tv::BoxCollider>();
        box->size = {2.0f, 1.4f, 0.8f};
        box->center = {0.0f, 0.7f, 0.0f};
        for (int i = 0; i < 3; ++i) o->AddComponent<tv::AudioSource>()->playOnAwake = false;
        bike = o->AddComponent<CarControls>();
        bike->highSpeed = highSpeed;
        mesh = o->CreateChild("car mesh");
        bike->motorRider = mesh->CreateChild("rider");
        tv::SceneObject* rig = o->CreateChild("Kamerka");
        bike->Kamerka = rig;
        tv::SceneObject* camObj = rig->CreateChild("Camera");
        camObj->tag = "MainCamera";
        bikeCam = camObj->AddComponent<tv::Camera>();
        return o;
    }
    // Interface, manager, bike; the world comes alive at once, as a loaded scene does.
    void Ride(bool bikeFirst = false, int highSpeed = 5) {
        // The children are switched on while their parent is still off, so they wake together when
        // the world does. The order they are added in is the order under test in bikeFirst.
        BuildUi();
        tv::SceneObject* world = scene->CreateRoot("World");
        world->SetActive(false);
        if (bikeFirst) {
            AddBike(world, highSpeed)->SetActive(true);
            AddManager(world)->SetActive(true);
        } else {
            AddManager(world)->SetActive(true);
            AddBike(world, highSpeed)->SetActive(true);
        }
        // The last moment for a derived fixture to set fields, with the objects built but the
        // world still off.
        BeforeStart();
        world->SetActive(true);
    }
    virtual void BeforeStart() {}
    // Past the start steps; the countdown is cut short so the bike steers at once.
    void Riding() {
        // Six frames are 0.12 s, well inside the countdown, which is why the flag is cleared by
        // hand.
        Frames(6);
        Manager::count = false;
    }

    // A traffic vehicle: a kinematic body with a box, its mover switched off (the test moves it).
    MoveObject* Vehicle(const tv::Vec3& at, bool sameDirection, const char* name = "car") {
        tv::SceneObject* o = scene->CreateRoot(name);
        o->SetActive(false);
        o->transform().localPosition = at;
        auto* rb = o->AddComponent<tv::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* b = o->AddComponent<tv::BoxCollider>();
        b->size = {4.0f, 1.5f, 1.8f};
        b->center = {0.0f, 0.75f, 0.0f};
        auto* v = o->AddComponent<MoveObject>();
        v->SetEnabled(false);
        v->sameDirection = sameDirection;
        o->SetActive(true);
        return v;
    }
    // Carries just the other object, enough to call the bike's collision handler directly without
    // a physics contact.
    static tv::Collision Hit(tv::SceneObject* other) {
        tv::Collision c;
        c.otherObject = other;
        return c;
    }

    tvtest::TempDir mDir{"ride"};
    bool mStarted = false;
    // Borrowed pointers, filled by SetUp and the build steps. After a test opens another scene
    // they still refer to the old objects until Ride fills them again.
    tv::Scene* scene = nullptr;
    tv::SceneObject* ui = nullptr;
    tv::Camera* gameOverCam = nullptr;
    Manager* manager = nullptr;
    CarControls* bike = nullptr;
    tv::BoxCollider* box = nullptr;
    tv::SceneObject* mesh = nullptr;
    tv::Camera* bikeCam = nullptr;
};
