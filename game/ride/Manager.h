#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ride/SceenConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Runs one ride: look preset, countdown, distance, the continue offer, game over, payout, and
// the way out of the ride scene.
class Manager : public tv::Component {
    TV_COMPONENT(Manager)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("Configi", &Manager::Configi);
        b.Field("gameOverPanel", &Manager::gameOverPanel);
        b.Field("gameUI", &Manager::gameUI);
        b.Field("distanceObject", &Manager::distanceObject);
        b.Field("gameOverButtons", &Manager::gameOverButtons);
        b.Field("coinText", &Manager::coinText);
        b.Field("bonusText", &Manager::bonusText);
        b.Field("countDownText", &Manager::countDownText);
        b.Field("bestDistanceText", &Manager::bestDistanceText);
        b.Field("tiltIcon", &Manager::tiltIcon);
        b.Field("touchIcon", &Manager::touchIcon);
        b.Field("adOption", &Manager::adOption);
        b.Field("wrongway", &Manager::wrongway);
        b.Field("adTimer", &Manager::adTimer);
        b.Field("GameOverCam", &Manager::GameOverCam);
        b.Field("gameID", &Manager::gameID);
        b.Field("bestDistanceLabel", &Manager::bestDistanceLabel);
        b.Field("distanceText", &Manager::distanceText);
        b.Field("screenTransition", &Manager::screenTransition);
        b.Field("volumeSlider", &Manager::volumeSlider);
        b.Handler("SetSettings", &Manager::SetSettings);
        b.Handler("watchAd", &Manager::watchAd);
        b.Handler("skipAdOption", &Manager::skipAdOption);
        b.Handler("useTouchControls", &Manager::useTouchControls);
        b.Handler("useTiltControls", &Manager::useTiltControls);
        b.Handler("restart", &Manager::restart);
        b.Handler("garage", &Manager::garage);
        b.Handler("SetVolume", &Manager::SetVolume);
        b.Handler("DeletePreferences", &Manager::DeletePreferences);
    }

    std::vector<std::shared_ptr<SceenConfig>> Configi;
    tv::Ref<tv::SceneObject> gameOverPanel;
    tv::Ref<tv::SceneObject> gameUI;
    tv::Ref<tv::SceneObject> distanceObject;
    tv::Ref<tv::SceneObject> gameOverButtons;
    tv::Ref<tv::SceneObject> coinText;
    tv::Ref<tv::SceneObject> bonusText;
    tv::Ref<tv::SceneObject> countDownText;
    tv::Ref<tv::SceneObject> bestDistanceText;
    tv::Ref<tv::SceneObject> tiltIcon;
    tv::Ref<tv::SceneObject> touchIcon;
    tv::Ref<tv::SceneObject> adOption;
    tv::Ref<tv::SceneObject> wrongway;
    tv::Ref<tv::Image> adTimer;
    float scrollSpeed = 0.0f;
    tv::Ref<tv::Camera> GameOverCam;
    std::string gameID;
    bool didShowAd = false;
    float carHighSpeed = 0.0f;
    static float distance;
    float coins = 0.0f;
    static bool count;
    static bool gameOver;
    static int currentCarID;
    tv::Ref<tv::SceneObject> bestDistanceLabel;
    static tv::Ref<tv::SceneObject> damageWarning;
    float extraCoins = 0.0f;
    tv::Ref<tv::Text> distanceText;
    tv::Ref<tv::Animator> screenTransition;
    tv::Ref<tv::Slider> volumeSlider;
    int currSkyConfig = 0;
    static tv::Ref<Manager> instance;
    // The look preset keeps the street lights on (its lightOFF is not set): roadside pieces show
    // their night lights.
    static bool lightsOn;
    bool moneyHasSended = false;
    bool StopAddingDistance = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void SetCongfig(const SceenConfig& conf);
    void SetSettings();
    void showAdOption();
    void watchAd();
    void skipAdOption();
    void useTouchControls();
    void useTiltControls();
    void restart();
    void garage();
    void openScene(const std::string& scene);
    void SetVolume();
    void DeletePreferences();
    // One tick of the distance counter (run every 0.1 s from 3 s after the start).
    void DistanceCounter();

    // The ride's earnings: distance x 200 + extra coins.
    float Earnings() const;
    // Pays the earnings into the workshop's cash and saves, once per ride (less what a pause paid).
    void PayOut();

    // Pays what the ride has earned and not yet paid (the app pauses or quits); game over pays the rest.
    void PayPending();
    int PaidCash() const { return mPaidCash; }

    // The ridden bike's hits and near misses, kept by the bike as they change: the ride's figures
    // outlive the bike, which is gone at game over.
    int hits = 0;
    int nearMisses = 0;

    // Real seconds the watch button waits for the video's answer; no answer reads as "failed".
    static constexpr float kAdAnswerWait = 60.0f;

private:
    // Offer hidden, game-over camera on, the bike's crash.
    void LeaveOffer();
    tv::Routine StartSequence();
    tv::Routine CountDown();
    tv::Routine hideBonusText();
    tv::Routine ShowAdOptionRoutine();
    tv::Routine showAd();
    // The video's wait is over (answered, timed out or skipped): the ride's time runs again.
    void EndAdWait();
    tv::Routine OpenSceneRoutine(std::string scene);

    bool mOfferStarted = false;
    int mPaidCash = 0;
    bool mShowingAd = false;
    bool mHidingBonus = false;
    bool mOpening = false;
    bool mTimeScaleHeld = false;
    float mSavedTimeScale = 1.0f;
    int mAdSubscription = 0;
    int mShowAdRoutine = 0;
    std::optional<tv::AdResult> mAdResult;
};

// The "ride" key of a dump: null while no ride runs.
nlohmann::json DumpRide();
