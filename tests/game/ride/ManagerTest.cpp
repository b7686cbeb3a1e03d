/*
 * Plays rides frame by frame and checks how the manager runs them, from the countdown and the
 * distance to payment, the continue offer, leaving and the dump. A typical test builds a ride,
 * steps past its start, brings about an end by opening the offer or setting the static game-over
 * flag, and then reads captions, flags and cash. Tests that loop over cases open a new scene and
 * build the ride again in each pass. Cash and preferences outlive a scene, so payments are
 * compared with the cash noted beforehand.
 */
#include "ManagerFixture.h"

#include "game/core/Data.h"

#include "engine/render/Light.h"
#include "engine/ui/Selectable.h"
#include "game/ride/SceenConfig.h"

#include "engine/platform/Application.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Adds the one approach that several offer tests share to the common ride scene.
class ManagerRide : public RideScene {
protected:
    // A fresh ride up to its sixth hit, the bike hidden and the continue offer shown.
    void RideToTheOffer() {
        // Opens its own scene so that it can be called again in a loop; afterwards the member
        // pointers refer to the new ride.
        scene = tv::SceneManager::NewEmptyScene("Village");
        ServicesNative::Reset();
        Ride();
        Riding();
        // Sets the hit count directly instead of colliding six times, so a later check can see
        // that continuing brings it back to 0.
        bike->collisionCount = 6;
        bike->hideCar();
        manager->showAdOption();
        Frames(2);
    }
};

// Makes a preset with just the two fields the draw test looks at: the sun's strength and whether
// the lamps go off.
std::shared_ptr<SceenConfig> Preset(float intensity, bool lightOff) {
    auto c = std::make_shared<SceenConfig>();
    c->lightIntensivity = intensity;
    c->lightOFF = lightOff;
    return c;
}

// Countdown texts, the target line, the distance from 3 s on at speed / 100 km a second.
TEST_F(ManagerRide, CountsDownShowsTheTargetAndCountsTheDistance) {
    // The target is the stored best plus one hundredth of a kilometre, so 1.5 must read 1.51.
    tv::Prefs::SetFloat("bestDistance", 1.5f);
    Ride(false, 5);
    Frames(5);
    EXPECT_EQ(TextOf("best"), "Target: 1.51 KM");
    EXPECT_TRUE(Manager::count);
    EXPECT_FALSE(Manager::gameOver) << "the last ride's end is forgotten";
    EXPECT_FLOAT_EQ(manager->scrollSpeed, 5.0f);
    // The five frames before this are 0.1 s, so the checks fall at about 0.6, 1.6, 2.6 and 3.6 s,
    // in the middle of each caption's second and away from the changeovers.
    Seconds(0.5f);
    EXPECT_EQ(TextOf("count down text"), "3");
    Seconds(1.0f);
    EXPECT_EQ(TextOf("count down text"), "2");
    Seconds(1.0f);
    EXPECT_EQ(TextOf("count down text"), "1");
    EXPECT_FLOAT_EQ(Manager::distance, 0.0f);
    Seconds(1.0f);
    EXPECT_EQ(TextOf("count down text"), "GO!");
    EXPECT_FALSE(Shown("Game UI"));
    auto* group = ui->Find("count down text")->GetComponent<tv::CanvasGroup>();
    EXPECT_LT(group->alpha, 1.0f) << "GO! fades";
    EXPECT_GT(ui->Find("count down text")->GetComponent<tv::RectTransform>()->anchoredPosition.y, 0.0f) << "and rises";
    // At about 5.6 s the fade is over, so the caption is gone, the flag is cleared and the game
    // interface is back.
    Seconds(2.0f);
    EXPECT_FALSE(Shown("count down text"));
    EXPECT_FALSE(Manager::count);
    EXPECT_TRUE(Shown("Game UI"));
    // Measures a difference, because the distance has been growing since 3 s. At speed 5 a frame
    // adds 5 / 100 * 0.02 = 0.001 km, so ten seconds give 0.5 and the tolerance allows six frames.
    const float before = Manager::distance;
    Seconds(10.0f);
    EXPECT_NEAR(Manager::distance - before, 0.5f, 0.006f);
    EXPECT_EQ(TextOf("Distance text").substr(TextOf("Distance text").size() - 3), " KM");
}

TEST_F(ManagerRide, WithoutABestDistanceTheTargetIsOneHundredthAndTheSteeringIconFollowsThePreference) {
    // Mode 0 is touch and 1 is tilt. The best distance is deleted in each pass, so the target is 0
    // + 0.01.
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        tv::Prefs::DeleteKey("bestDistance");
        tv::Prefs::SetInt("touchControls", mode);
        scene = tv::SceneManager::NewEmptyScene("Village");
        Ride();
        Frames(5);
        EXPECT_EQ(TextOf("best"), "Target: 0.01 KM");
        EXPECT_EQ(Shown("tilt icon"), mode == 1);
        EXPECT_EQ(Shown("touch icon"), mode == 0);
        EXPECT_FLOAT_EQ(ui->Find("Ad option timer")->GetComponent<tv::Image>()->fillAmount, 1.0f);
    }
}

// The last preset is never drawn; a single one is used.
TEST_F(ManagerRide, ThePresetDrawNeverPicksTheLastOne) {
    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        // Seeded before the ride is built, so that the draw depends on this seed alone; 24 seeds
        // give both allowed presets a chance to turn up.
        tv::Random::Seed(seed);
        scene = tv::SceneManager::NewEmptyScene("Village");
        tv::SceneObject* sun = scene->CreateRoot("Directional light");
        auto* light = sun->AddComponent<tv::Light>();
        scene->CreateRoot("REFLEKTOR");
        Ride();
        // Set after the world is live but before its first frame, in time for the draw, whose
        // result is read three frames later.
        manager->Configi = {Preset(0.3f, true), Preset(0.6f, true), Preset(0.9f, false)};
        Frames(3);
        drawn.insert(manager->currSkyConfig);
        EXPECT_FLOAT_EQ(light->intensity, manager->currSkyConfig == 0 ? 0.3f : 0.6f);
        // The lamps are the second root created in this scene, after the light, hence index 1.
        // Both presets that can be drawn have lightOff set.
        EXPECT_FALSE(scene->roots()[1]->activeSelf()) << "day and dusk switch the lamps off";
    }
    // Comparing the whole set shows two things at once: 0 and 1 both occur, and 2 never does.
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));

    scene = tv::SceneManager::NewEmptyScene("Village");
    tv::SceneObject* lamps = scene->CreateRoot("REFLEKTOR");
    Ride();
    // With one preset, leaving out the last would leave nothing to draw, so index 0 must still be
    // used.
    manager->Configi = {Preset(0.9f, false)};
    Frames(3);
    EXPECT_EQ(manager->currSkyConfig, 0);
    EXPECT_TRUE(lamps->activeSelf()) << "the night keeps the lamps on";
}

// 1.234 km and 30 bonus pay 276 cash, once, however long the game-over panel counts; the counter
// stops at the first multiple of 40 not below the earnings, the bonus caption shows while it counts
// the bonus part.
TEST_F(ManagerRide, GameOverPaysTheEarningsOnceAndCountsThemUp) {
    // A kilometre pays 200: 1.234 km give 246.8, plus 30 is 276.8, paid as 276; 1 km gives 200,
    // plus 100 is 300. In the first case 240 is still distance money and 280 ends the count, so
    // the bonus caption never shows; in the second 240 and 280 lie in the bonus part.
    const struct {
        float km, bonus;
        int paid;
        const char* counter;
        bool bonusShown;
    } cases[] = {{1.234f, 30.0f, 276, "280", false}, {1.0f, 100.0f, 300, "320", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid);
        scene = tv::SceneManager::NewEmptyScene("Village");
        Ride();
        Frames(5);
        // Holds the distance, so frames that run later cannot add to the exact figure set below.
        manager->StopAddingDistance = true;
        const int cash = Player::mCash;
        Manager::distance = c.km;
        manager->extraCoins = c.bonus;
        Manager::gameOver = true;
        // Calls the counter directly, three times over, to show that repeated calls after game
        // over still add the payment once.
        for (int i = 0; i < 3; ++i) manager->DistanceCounter();
        EXPECT_EQ(Player::mCash, cash + c.paid);
        EXPECT_TRUE(manager->moneyHasSended);
        EXPECT_TRUE(Shown("game over panel"));
        EXPECT_FALSE(Shown("Game UI"));
        EXPECT_TRUE(gameOverCam->enabled());
        EXPECT_EQ(TextOf("Distance"), c.km > 1.1f ? "1.23 KM" : "1.00 KM");
        bool bonusShown = false;
        // The caption may show for just part of the count, so it is looked at after every call and
        // remembered. Forty calls are ample for the counter to come to rest.
        for (int i = 0; i < 40; ++i) {
            manager->DistanceCounter();
            bonusShown = bonusShown || Shown("bonus text");
        }
        EXPECT_EQ(bonusShown, c.bonusShown);
        EXPECT_EQ(TextOf("coin text"), c.counter);
        EXPECT_TRUE(Shown("buttons"));
        // Lets the ride's own frames run on after the count, to catch a second payment made from
        // there.
        Seconds(2.5f);
        EXPECT_FALSE(Shown("bonus text"));
        EXPECT_EQ(Player::mCash, cash + c.paid);
    }
}

// The app paused or closed mid-ride pays what the ride has earned, once; game over pays nothing more.
TEST_F(ManagerRide, PausingOrQuittingPaysWhatIsEarnedAndGameOverOnlyTheRest) {
    for (bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "pause");
        scene = tv::SceneManager::NewEmptyScene("Village");
        Ride();
        Frames(5);
        const int cash = Player::mCash;
        // At distance 0 there is nothing to pay, and the paid flag must stay clear, or the real
        // payment later could be taken as done.
        manager->OnApplicationPause(true);
        EXPECT_FALSE(manager->moneyHasSended) << "nothing earned yet";
        // Half a kilometre at 200 a kilometre is the 100 expected below, by either route.
        Manager::distance = 0.5f;
        if (quit) manager->OnApplicationQuit();
        else manager->OnApplicationPause(true);
        EXPECT_EQ(Player::mCash, cash + 100);
        // Coming back and pausing again with the same distance must add nothing, since the 100 is
        // already paid.
        manager->OnApplicationPause(false);
        manager->OnApplicationPause(true);
        EXPECT_EQ(Player::mCash, cash + 100) << "nothing new earned since";
        // Riding on after the pause: game over pays only the rest, once.
        Manager::distance = 0.75f;
        // The whole ride is now worth 0.75 * 200 = 150; with 100 paid at the pause, 50 remain,
        // whatever the number of counter calls.
        Manager::gameOver = true;
        for (int i = 0; i < 5; ++i) manager->DistanceCounter();
        EXPECT_EQ(Player::mCash, cash + 150);
        manager->OnApplicationQuit();
        EXPECT_EQ(Player::mCash, cash + 150);
    }
}

// What the ride pays is saved with the rest of the game as one set: a gift's coins and their
// statistic, paid mid-ride, are not lost when the workshop reads the saves again.
TEST_F(ManagerRide, WhatTheRidePaysIsSavedWithTheWholeGame) {
    int saves = 0;
    // The hook is static and the lambda refers to a local counter, so it has to be cleared before
    // the test returns.
    Data::onSaveGame = [&saves] { ++saves; };
    Ride();
    Frames(5);
    Manager::distance = 0.5f;
    manager->OnApplicationPause(true);
    EXPECT_EQ(saves, 1) << "the pause's payment";
    Manager::distance = 0.75f;
    Manager::gameOver = true;
    // Three calls, one save: the count would reach 4 if each call saved again.
    for (int i = 0; i < 3; ++i) manager->DistanceCounter();
    EXPECT_EQ(saves, 2) << "game over's payment";
    Data::onSaveGame = nullptr;
}

// An empty reply stands for a ping that never answers, which is a different path from a slow one.
struct PingCase {
    std::optional<int> reply;
    bool offer;
};

// A reply of at most 500 ms opens the offer; a slower one or none (after 500 frames) ends the ride.
TEST_F(ManagerRide, TheOfferOpensOnlyOnAQuickPing) {
    // 500 and 501 sit on either side of the limit, which shows that the limit itself still counts
    // as quick.
    for (const PingCase& c : {PingCase{500, true}, PingCase{501, false}, PingCase{std::nullopt, false}}) {
        SCOPED_TRACE(c.reply ? std::to_string(*c.reply) : "none");
        scene = tv::SceneManager::NewEmptyScene("Village");
        tv::PlatformServices::SetPingReply(c.reply);
        Ride();
        Riding();
        bike->hideCar();
        manager->showAdOption();
        if (!c.reply) {
            // 499 frames stop just short of the 500 the wait lasts; two more pass it, with a frame
            // to spare for the crash to be seen.
            Frames(499);
            EXPECT_FALSE(bike->crash) << "still waiting for the ping";
            Frames(2);
            EXPECT_TRUE(bike->crash);
            continue;
        }
        // 0.6 s is longer than the slowest reply tried here, 501 ms.
        Seconds(0.6f);
        EXPECT_EQ(Shown("ad option"), c.offer);
        // The distance is held exactly when the offer opened; on a slow ping the ride goes to its
        // crash and the game-over camera instead.
        EXPECT_EQ(manager->StopAddingDistance, c.offer);
        EXPECT_EQ(bike->crash, !c.offer);
        EXPECT_EQ(gameOverCam->enabled(), !c.offer);
    }
}

TEST_F(ManagerRide, AnOfferLeftAloneEmptiesItsTimerAndEndsTheRideAfterFiveSeconds) {
    Ride();
    // Rides past the 3 s at which the distance begins to grow, since a distance still at 0 could
    // not show that the offer holds it.
    Seconds(3.2f);
    Manager::count = false;
    bike->hideCar();
    manager->showAdOption();
    Frames(2);
    ASSERT_TRUE(Shown("ad option"));
    const float distance = Manager::distance;
    // The timer image is empty about halfway, while the offer itself lasts 5 s: 2.6 s finds it
    // empty with no crash, and 2.5 s more makes 5.1 s and ends the ride.
    Seconds(2.6f);
    EXPECT_LE(ui->Find("Ad option timer")->GetComponent<tv::Image>()->fillAmount, 0.0f + 1e-4f);
    EXPECT_FLOAT_EQ(Manager::distance, distance) << "the offer holds the distance";
    EXPECT_FALSE(bike->crash);
    Seconds(2.5f);
    EXPECT_TRUE(bike->crash);
    EXPECT_FALSE(Shown("ad option"));
    EXPECT_TRUE(gameOverCam->enabled());
}

// Only a video watched to the end continues the ride; skipped or failed ends it, and so does no video.
TEST_F(ManagerRide, AVideoWatchedToTheEndContinuesTheRideAndNothingElseDoes) {
    for (auto result : {tv::AdResult::Finished, tv::AdResult::Skipped, tv::AdResult::Failed}) {
        SCOPED_TRACE(static_cast<int>(result));
        RideToTheOffer();
        ASSERT_TRUE(Shown("ad option"));
        manager->watchAd();
        EXPECT_FLOAT_EQ(tv::Time::timeScale, 0.0f) << "the ride holds while the video runs";
        // Without a queued result the ride must neither crash nor continue, however many frames
        // pass here.
        Frames(10);
        EXPECT_FALSE(bike->crash);
        tv::PlatformServices::QueueAdResult(result);
        // The answer has to be taken up by frames that run with the time scale at 0, or the ride
        // would stay held.
        Frames(2);
        EXPECT_FLOAT_EQ(tv::Time::timeScale, 1.0f);
        EXPECT_FALSE(Shown("ad option"));
        EXPECT_TRUE(manager->didShowAd);
        EXPECT_FALSE(manager->StopAddingDistance);
        const bool finished = result == tv::AdResult::Finished;
        EXPECT_EQ(bike->crash, !finished);
        if (!finished) continue;
        EXPECT_EQ(bike->collisionCount, 0);
        // The collider is off while the bike blinks, so the traffic it has just hit cannot strike
        // it again at once.
        EXPECT_FALSE(box->enabled());
        bool blinked = false;
        // Three seconds, looked at frame by frame: the mesh goes on and off, and a single check
        // could land on either state. Once the blinking is over, mesh and collider must both be
        // on.
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            blinked = blinked || mesh->activeSelf();
        }
        EXPECT_TRUE(blinked);
        EXPECT_TRUE(mesh->activeSelf());
        EXPECT_TRUE(box->enabled());
        EXPECT_TRUE(bike->checkCollision);
        // The offer is spent: the next end goes straight to the crash.
        for (int i = 0; i < 6; ++i) bike->OnCollisionEnter(Hit(scene->CreateRoot("wall")));
        Frames(5);
        EXPECT_TRUE(bike->crash);
        EXPECT_FALSE(Shown("ad option"));
    }
}

// Always ready, never shows: neither provider takes the request.
class NoVideos final : public tv::AdsService {
public:
    bool IsReady(const std::string&) override { return mReady; }
    void Show(const std::string&, std::function<void(tv::AdResult)>) override {}
    bool mReady = false;
};
class NoAdverts final : public tv::AdNetwork {
public:
    void Start() override {}
    void Cache(tv::AdKind) override {}
    bool IsCached(tv::AdKind) override { return false; }
    // False tells the caller that the request was not taken, so no result will follow and none
    // should be waited for.
    bool Show(tv::AdKind) override { return false; }
};

TEST_F(ManagerRide, WithNoVideoToShowTheWatchButtonEndsTheRideUnpaid) {
    Ride();
    Riding();
    bike->hideCar();
    manager->showAdOption();
    Frames(2);
    ASSERT_TRUE(Shown("ad option"));
    tv::Services::Use(std::make_unique<NoVideos>());
    tv::Services::Use(std::make_unique<NoAdverts>());
    manager->watchAd();
    Frames(2);
    EXPECT_FLOAT_EQ(tv::Time::timeScale, 1.0f);
    EXPECT_TRUE(manager->didShowAd);
    EXPECT_TRUE(bike->crash);
    EXPECT_FALSE(Shown("ad option"));
    EXPECT_TRUE(gameOverCam->enabled());
}

// The engine's ads service has no video: the ad network's video buys the continue the same way.
TEST_F(ManagerRide, TheAdNetworksVideoContinuesTheRideWhenTheAdsServiceHasNone) {
    for (auto result : {tv::AdResult::Finished, tv::AdResult::Skipped}) {
        SCOPED_TRACE(static_cast<int>(result));
        scene = tv::SceneManager::NewEmptyScene("Village");
        tv::Services::UseStandIns();
        KavloNative::Reset();
        Ride();
        Riding();
        bike->hideCar();
        manager->showAdOption();
        Frames(2);
        tv::Services::Use(std::make_unique<NoVideos>());
        manager->watchAd();
        Frames(3);
        EXPECT_FALSE(bike->crash);
        // Shows that the request was handed on and is pending: a failed one would have marked the
        // offer as used and crashed the bike.
        EXPECT_FALSE(manager->didShowAd) << "waits for the video";
        tv::PlatformServices::QueueAdResult(result);
        Frames(2);
        EXPECT_TRUE(manager->didShowAd);
        EXPECT_EQ(bike->crash, result != tv::AdResult::Finished);
    }
}

TEST_F(ManagerRide, SkippingTheOfferEndsTheRideAndASecondOfferNeverOpens) {
    Ride();
    Riding();
    bike->hideCar();
    manager->showAdOption();
    Frames(2);
    manager->skipAdOption();
    EXPECT_TRUE(manager->didShowAd);
    EXPECT_TRUE(bike->crash);
    EXPECT_FALSE(Shown("ad option"));
    // Asks again after the offer is spent; half a second gives a ping time to answer, so a
    // reopened offer would be seen.
    manager->showAdOption();
    Seconds(0.5f);
    EXPECT_FALSE(Shown("ad option"));
}

// Watch with no answer from the ad network: the wait is bounded in real seconds (the ride's time
// stands still meanwhile) and reads as "failed"; Skip ends the offer at any moment of the wait, and
// an answer that comes after either is dropped.
TEST_F(ManagerRide, TheWaitForTheVideoIsBoundedAndSkipAlwaysEndsTheOffer) {
    // One case lets the wait run out, the other skips during it; both must end in the same state.
    struct Case {
        const char* name;
        bool skip;
    };
    for (const Case c : {Case{"no answer", false}, Case{"skip while waiting", true}}) {
        SCOPED_TRACE(c.name);
        Native::Reset();
        RideToTheOffer();
        ASSERT_TRUE(Shown("ad option"));
        manager->watchAd();
        // Steps go on at full length although the ride's own time stands still, so these 250
        // frames count towards the wait.
        Seconds(5.0f);
        ASSERT_FLOAT_EQ(tv::Time::timeScale, 0.0f) << "the ride holds while the video may run";
        EXPECT_FALSE(bike->crash);
        if (c.skip) {
            manager->skipAdOption();
            EXPECT_FLOAT_EQ(tv::Time::timeScale, 1.0f);
        } else {
            // With the 5 s already stepped this makes the wait plus 1 s, just past its end.
            Seconds(Manager::kAdAnswerWait - 4.0f);
            EXPECT_FLOAT_EQ(tv::Time::timeScale, 1.0f) << "no answer within the wait reads as failed";
        }
        EXPECT_TRUE(manager->didShowAd);
        EXPECT_FALSE(Shown("ad option"));
        EXPECT_FALSE(manager->StopAddingDistance);
        EXPECT_TRUE(bike->crash);
        // A late answer changes nothing.
        tv::PlatformServices::QueueAdResult(tv::AdResult::Finished);
        // A finished video would normally continue the ride, so this result is the one that would
        // show a late answer being accepted.
        Frames(5);
        EXPECT_FLOAT_EQ(tv::Time::timeScale, 1.0f);
        EXPECT_TRUE(bike->crash);
        // Gives the crash time to run its course, up to game over and the removal of the bike.
        Seconds(2.0f);
        EXPECT_TRUE(Manager::gameOver);
        EXPECT_FALSE(CarControls::instance) << "the crash ends with the bike gone";
    }
}

// The bike's creation step gives the ride its speed whether the manager comes before or after it.
TEST_F(ManagerRide, TheRideSpeedIsKnownWhateverTheSceneOrder) {
    for (bool bikeFirst : {false, true}) {
        SCOPED_TRACE(bikeFirst ? "bike first" : "manager first");
        scene = tv::SceneManager::NewEmptyScene("Village");
        // The first checks follow with no frame in between, so they see what the creation steps
        // alone have set; the scroll speed is read after the start steps.
        Ride(bikeFirst, 7);
        EXPECT_EQ(Manager::instance.get(), manager) << "known before any start step";
        EXPECT_FLOAT_EQ(manager->carHighSpeed, 7.0f);
        EXPECT_EQ(bike->manager.get(), manager);
        Frames(3);
        EXPECT_FLOAT_EQ(manager->scrollSpeed, 7.0f);
    }
}

TEST_F(ManagerRide, SteeringModeButtonsStoreTheModeAndSwapTheIcons) {
    Ride();
    Frames(5);
    manager->useTiltControls();
    EXPECT_EQ(tv::Prefs::GetInt("touchControls"), 1);
    EXPECT_TRUE(Shown("tilt icon"));
    EXPECT_FALSE(Shown("touch icon"));
    manager->useTouchControls();
    EXPECT_EQ(tv::Prefs::GetInt("touchControls"), 0);
    EXPECT_FALSE(Shown("tilt icon"));
    EXPECT_TRUE(Shown("touch icon"));

    auto* slider = ui->CreateChild("volume")->AddComponent<tv::Slider>();
    manager->volumeSlider = slider;
    const float volume = tv::AudioListener::volume;
    // Moves the slider without raising its change event, so the new volume can come from nowhere
    // but the direct SetVolume call.
    slider->SetValueWithoutNotify(0.4f);
    manager->SetVolume();
    EXPECT_FLOAT_EQ(tv::AudioListener::volume, 0.4f);
    EXPECT_FLOAT_EQ(tv::Prefs::GetFloat("volume"), 0.4f);
    // The listener's volume is static and would carry into other tests.
    tv::AudioListener::volume = volume;
}

// Ride again reloads the ride scene, the workshop button opens "Main": each after the 1 s transition.
TEST_F(ManagerRide, LeavingTheRideLoadsTheSceneAfterTheTransition) {
    const std::string assets = tv::Application::assetsPath;
    // Puts the assets path back when the test leaves its scope, also when an assertion throws or
    // returns early.
    struct Restore {
        std::string path;
        ~Restore() { tv::Application::assetsPath = path; }
    } restore{assets};
    tvtest::TempDir stubs("ridescenes");
    std::filesystem::create_directories(stubs.path() / "Scenes");
    // Writes a tiny scene file for each destination, holding one object named after it, so that
    // loading needs none of the game's own assets.
    for (const char* name : {"Village", "Main"})
        std::ofstream(stubs.path() / "Scenes" / (std::string(name) + ".json"))
            << R"({"name": ")" << name << R"(", "objects": [{"name": "Stub )" << name << R"("}]})";
    tv::Application::assetsPath = stubs.slash();
    for (bool toWorkshop : {false, true}) {
        SCOPED_TRACE(toWorkshop ? "workshop" : "ride again");
        scene = tv::SceneManager::NewEmptyScene("Village");
        Ride();
        Frames(5);
        manager->StopAddingDistance = true;
        if (toWorkshop) manager->garage();
        else manager->restart();
        // Riding again must release the held distance, or the next ride would start with its
        // counter stopped.
        if (!toWorkshop) {
            EXPECT_FALSE(manager->StopAddingDistance);
        }
        // 0.9 s is still inside the 1 s transition; with 0.5 s more it is 0.4 s past it, enough
        // for the load to finish.
        Seconds(0.9f);
        EXPECT_EQ(tv::SceneManager::ActiveScene(), scene) << "still in the transition";
        Seconds(0.5f);
        const std::string expected = toWorkshop ? "Main" : "Village";
        EXPECT_EQ(tv::SceneManager::ActiveScene()->name, expected);
        // The name alone could belong to the scene just left, which was also called Village; the
        // stub object proves that the file was loaded.
        EXPECT_NE(tv::SceneManager::Find("Stub " + expected), nullptr);
        EXPECT_TRUE(DumpRide().is_null());
    }
}

// The ride's hits and near misses outlive the bike: at game over the dump still tells them.
TEST_F(ManagerRide, TheRideDumpKeepsTheHitsAndNearMissesAtGameOver) {
    Ride();
    Riding();
    // At 1.5 to the side, half the vehicle's width (0.9) and half the bike's (0.4) leave a gap of
    // 0.2: near, but not touching.
    MoveObject* close = Vehicle(bike->transform().position() + tv::Vec3(0.0f, 0.0f, 1.5f), true, "close");
    // Put on the bike's list by hand, in place of whatever would find the vehicle during a ride;
    // one frame then counts the near miss.
    bike->moveObjectScript.emplace_back(close);
    Frames(1);
    for (int i = 0; i < 3; ++i) bike->OnCollisionEnter(Hit(scene->CreateRoot("wall")));
    nlohmann::json j = DumpRide();
    EXPECT_EQ(j["hits"], 3);
    EXPECT_EQ(j["nearMisses"], 1);
    bike->Crash();
    Seconds(2.0f);
    ASSERT_TRUE(Manager::gameOver);
    ASSERT_FALSE(CarControls::instance);
    j = DumpRide();
    EXPECT_EQ(j["hits"], 3);
    EXPECT_EQ(j["nearMisses"], 1);
    // The lane is read from the bike and so is null once the bike is gone, unlike the two counts,
    // which must survive it.
    EXPECT_TRUE(j["lane"].is_null());
}

// The ride's control clears the ride's own keys and the bikes' bought marks; the private
// collection and every other key stay.
TEST_F(ManagerRide, DeletingThePreferencesClearsOnlyTheRidesKeys) {
    Ride();
    Riding();
    // Gives every key a value first, since checking that an absent key is absent would prove
    // nothing. Chopper is a bike's bought mark.
    for (const char* k : {"touchControls", "coins"}) tv::Prefs::SetInt(k, 1);
    tv::Prefs::SetFloat("bestDistance", 2.5f);
    tv::Prefs::SetFloat("volume", 0.5f);
    tv::Prefs::SetInt("Chopper", 1);
    tv::Prefs::SetString("CarsInGarage", "C_1,Car_4");
    tv::Prefs::SetInt("maxCarsIn", 3);
    tv::Prefs::SetInt("Language", 2);
    manager->DeletePreferences();
    for (const char* k : {"touchControls", "coins", "bestDistance", "volume", "Chopper"}) EXPECT_FALSE(tv::Prefs::HasKey(k)) << k;
    EXPECT_EQ(tv::Prefs::GetString("CarsInGarage", ""), "C_1,Car_4");
    EXPECT_EQ(tv::Prefs::GetInt("maxCarsIn", 0), 3);
    EXPECT_EQ(tv::Prefs::GetInt("Language", 0), 2);
}

TEST_F(ManagerRide, TheRideDumpTellsTheRideAndIsNullWithoutOne) {
    // Asked before any ride is built, so there is no manager to describe.
    EXPECT_TRUE(DumpRide().is_null());
    Ride(false, 6);
    Frames(5);
    Manager::distance = 0.25f;
    const nlohmann::json j = DumpRide();
    EXPECT_EQ(j["scene"], "Village");
    EXPECT_EQ(j["speed"], 6.0f);
    EXPECT_EQ(j["bikeModel"], 0);
    // 0.25 km at 200 a kilometre make 50, and asking for the dump pays nothing, so paid is still
    // false.
    EXPECT_EQ(j["earnings"], 50);
    EXPECT_EQ(j["hits"], 0);
    EXPECT_EQ(j["paid"], false);
    EXPECT_EQ(j["offerOpen"], false);
    EXPECT_FLOAT_EQ(j["lane"].get<float>(), 0.0f);
    // These are checked just for being there, so that readers of the dump can rely on the keys.
    for (const char* k : {"preset", "distance", "nearMisses", "extraCoins", "count", "gameOver", "crash",
                          "didShowAd", "traffic", "scenery"})
        EXPECT_TRUE(j.contains(k)) << k;
}

} // namespace
