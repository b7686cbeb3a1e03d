/*
 * Runs ride wheels and the near-miss coin frame by frame, and feeds JSON to the settings reader.
 * The fixture builds a road that supplies the speed and a wheel that reads it, then each test
 * moves the wheel or lets time pass and compares angles with the same product of frame time and
 * rates. The road must exist before frames run, because roll is road speed times the wheel's own
 * rate. Manager::count and the touchControls preference are shared state that changes how the
 * wheel steers. The settings tests need no scene.
 */
#include "ManagerFixture.h"

#include "game/ride/CoinEffect.h"
#include "game/ride/SceenConfig.h"
#include "game/ride/ScrollTexture.h"
#include "game/ride/Wheel.h"

#include <cmath>

namespace {

class RideEffects : public RideScene {
protected:
    // A road whose speed the test sets (its own start step is left out).
    void Road(float speed) {
        auto* road = scene->CreateRoot("Road")->AddComponent<ScrollTexture>();
        road->SetEnabled(false);
        road->scrollSpeed = speed;
    }
    Wheel* MakeWheel(bool front) {
        tv::SceneObject* o = scene->CreateRoot("wheel");
        // Inactive until the yaw and the rates are set, so that the wheel first becomes active
        // with its final values. The 180 degree yaw is the straight-ahead angle that the steering
        // is added to.
        o->SetActive(false);
        o->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        auto* w = o->AddComponent<Wheel>();
        w->frontWheel = front;
        w->rotationSpeed = 50.0f;
        w->steerRotationSpeed = 40.0f;
        w->maxSteerRotation = 20;
        o->SetActive(true);
        return w;
    }
    static float Yaw(const Wheel* w) { return w->transform().localEulerAngles().y; }
    static float Roll(const Wheel* w) { return w->transform().localEulerAngles().z; }
};

TEST_F(RideEffects, EveryWheelRollsWithTheRoad) {
    Road(4.0f);
    Wheel* w = MakeWheel(false);
    Frames(5);
    // Roll is frame time times road speed times rotationSpeed: 4 * 50 gives 200 degrees per second
    // of ride.
    EXPECT_NEAR(Roll(w), 5 * kDt * 4.0f * 50.0f, 1e-2f);
    EXPECT_NEAR(Yaw(w), 180.0f, 1e-3f);
}

// Touch mode: the front wheel follows sideways motion, snaps straight when it stops, and points
// straight ahead during the countdown; tilt mode only rolls.
TEST_F(RideEffects, TheFrontWheelSteersOnlyInTouchModeOutsideTheCountdown) {
    Road(0.0f);
    Wheel* w = MakeWheel(true);
    Manager::count = false;
    Frames(1);
    auto slide = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Sideways is the z axis here. The wheel has to move before each frame, since one
            // frame without motion resets the steering.
            w->transform().localPosition.z += 0.1f;
            Frames(1);
        }
    };
    slide(5);
    EXPECT_NEAR(w->yRotation, 5 * kDt * 40.0f, 1e-3f);
    EXPECT_NEAR(Yaw(w), 180.0f + 5 * kDt * 40.0f, 1e-2f);
    slide(100);
    EXPECT_FLOAT_EQ(w->yRotation, 20.0f) << "held at the steering limit";
    Frames(1);
    EXPECT_FLOAT_EQ(w->yRotation, 0.0f);
    EXPECT_NEAR(Yaw(w), 180.0f, 1e-3f) << "straight again in the frame it stopped";

    // During the countdown the steering angle still builds up in yRotation but is not applied to
    // the yaw.
    Manager::count = true;
    slide(5);
    EXPECT_GT(w->yRotation, 0.0f);
    EXPECT_NEAR(Yaw(w), 180.0f, 1e-3f);

    Manager::count = false;
    tv::Prefs::SetInt("touchControls", 1);
    const float yaw = Yaw(w);
    slide(5);
    EXPECT_NEAR(Yaw(w), yaw, 1e-3f);
}

TEST_F(RideEffects, AWheelInTheWorkshopStaysStill) {
    // Replaces the fixture's scene, so both helpers build in "Main". The road speed and the
    // sideways motion would turn the wheel in a ride.
    scene = tv::SceneManager::NewEmptyScene("Main");
    Road(4.0f);
    Wheel* w = MakeWheel(true);
    for (int i = 0; i < 5; ++i) {
        w->transform().localPosition.z += 0.1f;
        Frames(1);
    }
    EXPECT_NEAR(Roll(w), 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(w), 180.0f, 1e-3f);
}

TEST_F(RideEffects, TheNearMissCoinRisesAndGoesAfterItsLifetime) {
    tv::SceneObject* o = scene->CreateRoot("coin");
    o->SetActive(false);
    auto* coin = o->AddComponent<CoinEffect>();
    coin->lifetime = 0.5f;
    coin->movespeed = 2.0f;
    o->SetActive(true);
    // Tells whether the object still exists. After the last frames o may dangle, so only this
    // reference is tested.
    tv::Ref<tv::SceneObject> alive(o);
    Frames(10);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(o->transform().position().y, 10 * kDt * 2.0f, 1e-3f);
    Frames(16);
    EXPECT_FALSE(alive);
}

TEST(SceenConfigRead, ReadsEveryFieldAndKeepsTheDefaultsOfAbsentOnes) {
    SceenConfig c;
    std::string error;
    ASSERT_TRUE(SceenConfig::Read(c, nlohmann::json::object(), error)) << error;
    EXPECT_EQ(c.SunCollor, tv::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(c.lightIntensivity, 1.0f);
    EXPECT_FLOAT_EQ(c.skyboxLightIntensivit, 1.0f);
    EXPECT_FALSE(c.lightOFF);
    EXPECT_EQ(c.EnviromentLightColor, tv::Color(1, 1, 1, 1));

    // FogColor counts from 0 to 255 while the other colours use 0 to 1. A colour with three
    // numbers gets alpha 1, and null entries in the list still count towards its size.
    const auto j = nlohmann::json::parse(R"({"DirectionalLightRotation": [50, -30, 0], "SunCollor": [1, 0.8, 0.6, 1],
        "lightIntensivity": 0.4, "skyboxLightIntensivit": 0.7, "FogColor": [255, 128, 0, 255], "lightOFF": true,
        "EnviromentLightColor": [0.2, 0.3, 0.4], "sky": null, "MaterialNaKierownice": [null, null]})");
    ASSERT_TRUE(SceenConfig::Read(c, j, error)) << error;
    const tv::Vec3 e = tv::math::ToEuler(c.DirectionalLightRotation);
    EXPECT_NEAR(e.x, 50.0f, 1e-3f);
    // Euler angles come back between 0 and 360, so -30 reads as 330.
    EXPECT_NEAR(e.y, 330.0f, 1e-3f);
    EXPECT_EQ(c.SunCollor, tv::Color(1, 0.8f, 0.6f, 1));
    EXPECT_FLOAT_EQ(c.lightIntensivity, 0.4f);
    EXPECT_FLOAT_EQ(c.skyboxLightIntensivit, 0.7f);
    EXPECT_NEAR(c.FogColor.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.FogColor.b, 0.0f);
    EXPECT_TRUE(c.lightOFF);
    EXPECT_EQ(c.EnviromentLightColor, tv::Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(c.MaterialNaKierownice.size(), 2u);
}

TEST(SceenConfigRead, RefusesBadFieldsWithAReason) {
    // Covers a colour above its range, wrong value types, an unknown key, a rotation with four
    // numbers and a root that is not an object. Each must fail and also fill the error text.
    for (const char* text : {R"({"FogColor": [256, 0, 0, 255]})", R"({"FogColor": [0.5, 0, 0]})",
                             R"({"lightOFF": 1})", R"({"lightIntensivity": "bright"})", R"({"Sun": [1, 1, 1]})",
                             R"({"DirectionalLightRotation": [0, 0, 0, 0]})", R"({"sky": 3})", R"([1, 2])"}) {
        SCOPED_TRACE(text);
        SceenConfig c;
        std::string error;
        EXPECT_FALSE(SceenConfig::Read(c, nlohmann::json::parse(text), error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
