/*
 * Carries a ride from its reset to the next scene. Awake clears the shared state and binds the
 * interface by name; StartSequence then applies a look, starts the countdown and sets
 * DistanceCounter ticking. That tick adds distance until gameOver is set, after which it shows the
 * panel, pays out and counts the coins up. The continue offer runs beside it as a chain of
 * routines, ending in a continued ride or in LeaveOffer, which crashes the bike. Payment is
 * tracked as a running total, so pausing, quitting and game over can all ask for it.
 */
#include "game/ride/Manager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Data.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/platform/KavloNative.h"
#include "game/platform/Native.h"
#include "game/platform/RidePreferences.h"
#include "game/platform/ServicesNative.h"
#include "game/ride/CarControls.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/EnvironmentSpawner.h"
#include "game/ride/RideDecor.h"

#include <cstdio>

float Manager::distance = 0.0f;
bool Manager::count = false;
bool Manager::gameOver = false;
// Awake does not reset this one, unlike distance and the flags, so the value carries over from one
// ride to the next.
int Manager::currentCarID = 0;
tv::Ref<tv::SceneObject> Manager::damageWarning;
tv::Ref<Manager> Manager::instance;
bool Manager::lightsOn = false;

namespace {

constexpr int kPingFrames = 500;
constexpr int kPingMaxMs = 500;

std::string Km(float km) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(km));
    return std::string(buf) + " KM";
}

void Show(const tv::Ref<tv::SceneObject>& o, bool on) {
    if (tv::SceneObject* p = o.get()) p->SetActive(on);
}

bool Shown(const tv::Ref<tv::SceneObject>& o) { return o && o->activeSelf(); }

void SetText(const tv::Ref<tv::SceneObject>& o, const std::string& s) {
    if (!o) return;
    if (auto* t = o->GetComponent<tv::Text>()) t->SetText(s);
}

tv::SceneObject* FindNamed(const char* name) {
    tv::SceneObject* o = tv::SceneManager::Find(name);
    if (!o) tv::Log::Warning(std::string("Ride interface object not found: ") + name);
    return o;
}

} // namespace

void Manager::Awake() {
    // Set before any start step, so the road and the traffic find the ride whatever the scene order.
    instance = this;
    distance = 0.0f;
    count = true;
    gameOver = false;
    lightsOn = false;
    // The ride's looks draw from their own generator, seeded from the game's.
    RideDecor::Seed(tv::Random::Next());
    SetSettings();
}

void Manager::Start() { StartRoutine(StartSequence()); }

void Manager::OnDestroy() {
    // The subscription's callback holds this object, and time may still be stopped for a video;
    // both must be undone before the object goes.
    EndAdWait();
    // Another Manager may already have registered itself, and its reference must not be cleared.
    if (instance.get() == this) instance.Reset();
}

void Manager::OnApplicationPause(bool paused) {
    if (paused) PayPending();
}

void Manager::OnApplicationQuit() { PayPending(); }

// Leaving the app mid-ride pays what is earned so far; the rest follows at game over.
void Manager::PayPending() {
    if (moneyHasSended) return;
    // The amount is the whole total so far less what was already paid. At 1.234 km without extras
    // the total is 246; if a pause paid 100, 146 is due now. Working from the total means that
    // fractions cut off at a pause are not lost later.
    const int due = static_cast<int>(Earnings()) - mPaidCash;
    if (due <= 0) return;
    mPaidCash += due;
    Ledger::Cause cause("ride", "earnings");
    Player::SetCash(due, -1);
    // The whole game, as one set: the workshop reads every save again when the ride ends.
    Data::SaveGame();
}

tv::Routine Manager::StartSequence() {
    instance = this;
    co_await tv::NextFrame{};

    scrollSpeed = carHighSpeed;
    // A carHighSpeed of 0 means it is not set, so the bike's own top speed is taken. Without a
    // bike the speed stays 0 here, and the distance step is 0 too.
    if (scrollSpeed == 0.0f)
        if (CarControls* bike = CarControls::instance.get()) {
            carHighSpeed = static_cast<float>(bike->highSpeed);
            scrollSpeed = carHighSpeed;
        }
    const int presets = static_cast<int>(Configi.size());
    currSkyConfig = tv::Random::Range(0, presets - 1);
    if (currSkyConfig < presets && Configi[currSkyConfig]) SetCongfig(*Configi[currSkyConfig]);
    else tv::Log::Warning("Ride scene without a look preset");
    tv::PlatformServices::Record("AdsService", "Initialize", {gameID, "testMode false"});
    co_await tv::NextFrame{};

    distance = 0.0f;
    coins = 0.0f;
    count = true;
    gameOver = false;
    co_await tv::NextFrame{};

    // One hundredth is the smallest step the two-decimal text can show: a best of 3.20 gives
    // "Target: 3.21 KM".
    const float target = tv::Prefs::GetFloat(RidePreferences::kBestDistance, 0.0f) + 0.01f;
    SetText(bestDistanceText, "Target: " + Km(target));
    if (tv::Image* timer = adTimer.get()) timer->fillAmount = 1.0f;
    if (tv::Prefs::GetInt(RidePreferences::kTouchControls, 0) < 1) Show(tiltIcon, false);
    else Show(touchIcon, false);
    co_await tv::NextFrame{};

    StartRoutine(CountDown());
    // The first tick falls at the end of the three one-second digits, so distance starts to run
    // around "GO!", before the ride interface appears.
    InvokeRepeating("DistanceCounter", [this] { DistanceCounter(); }, 3.0f, 0.1f);
}

void Manager::SetCongfig(const SceenConfig& conf) {
    if (tv::SceneObject* sun = tv::SceneManager::Find("Directional light")) {
        sun->transform().SetRotation(conf.DirectionalLightRotation);
        if (auto* light = sun->GetComponent<tv::Light>()) {
            light->intensity = conf.lightIntensivity;
            light->color = conf.SunCollor;
        }
    } else {
        tv::Log::Warning("Ride scene without a \"Directional light\"");
    }
    tv::RenderSettings::skybox = conf.sky;
    tv::RenderSettings::ambientLight = conf.EnviromentLightColor;
    tv::RenderSettings::ambientIntensity = conf.skyboxLightIntensivit;
    tv::RenderSettings::fogColor = conf.FogColor;
    lightsOn = !conf.lightOFF;
    // Lamps are only switched off here, so a preset with lights relies on the scene having them
    // active already.
    if (conf.lightOFF)
        if (tv::SceneObject* lamps = tv::SceneManager::Find("REFLEKTOR")) lamps->SetActive(false);
}

// Each reference is replaced only when its object is found by name. Otherwise the one set in the
// scene data stays in use, and the missing name is logged.
void Manager::SetSettings() {
    if (tv::SceneObject* o = FindNamed("Damage warning")) {
        damageWarning = o;
        o->SetActive(false);
    }
    if (tv::SceneObject* o = FindNamed("Wrong direction label")) {
        wrongway = o;
        o->SetActive(false);
    }
    if (tv::SceneObject* o = FindNamed("Game UI")) gameUI = o;
    if (tv::SceneObject* o = FindNamed("Distance text")) distanceText = o->GetComponent<tv::Text>();
    Show(bestDistanceLabel, false);
    if (tv::SceneObject* o = FindNamed("game over panel")) gameOverPanel = o;
    if (tv::SceneObject* o = FindNamed("Distance")) distanceObject = o;
    if (tv::SceneObject* o = FindNamed("buttons")) gameOverButtons = o;
    if (tv::SceneObject* o = FindNamed("coin text")) coinText = o;
    if (tv::SceneObject* o = FindNamed("bonus text")) bonusText = o;
    if (tv::SceneObject* o = FindNamed("ad option")) adOption = o;
    if (tv::SceneObject* o = FindNamed("Ad option timer")) adTimer = o->GetComponent<tv::Image>();
    Show(adOption, false);
    Show(gameOverPanel, false);
    Show(gameUI, false);
    Show(bonusText, false);
    if (tv::SceneObject* o = FindNamed("tilt icon")) tiltIcon = o;
    if (tv::SceneObject* o = FindNamed("touch icon")) touchIcon = o;
    if (tv::SceneObject* o = FindNamed("count down text")) countDownText = o;
    if (tv::SceneObject* o = FindNamed("best")) bestDistanceText = o;
    if (tv::SceneObject* o = FindNamed("screen transition")) screenTransition = o->GetComponent<tv::Animator>();
    Show(gameOverButtons, false);
}

tv::Routine Manager::CountDown() {
    for (const char* n : {"3", "2", "1"}) {
        SetText(countDownText, n);
        co_await tv::WaitSeconds{1.0f};
    }
    SetText(countDownText, "GO!");
    // Alpha falls by 2 per second, so a fully opaque text is gone in half a second, having risen
    // about 20 units. The reference is tested on each pass because the text may be destroyed
    // during the frame wait.
    if (tv::SceneObject* text = countDownText.get())
        if (auto* group = text->GetComponent<tv::CanvasGroup>())
            while (countDownText && group->alpha > 0.0f) {
                const float dt = tv::Time::deltaTime;
                group->alpha -= 2.0f * dt;
                // The text's own up direction is used, so a rotated label moves along its tilt.
                const tv::Vec3 up = text->transform().localRotation * tv::Vec3(0, 1, 0);
                if (auto* rect = text->GetComponent<tv::RectTransform>()) rect->anchoredPosition += tv::Vec2(up) * (40.0f * dt);
                else text->transform().Translate(text->transform().up() * (40.0f * dt));
                co_await tv::NextFrame{};
            }
    Show(countDownText, false);
    co_await tv::WaitSeconds{1.0f};
    // With a text that starts opaque, this comes about 4.5 s after the countdown began: three
    // digits, half a second of fading and one second more.
    count = false;
    Show(gameUI, true);
}

float Manager::Earnings() const { return distance * 200.0f + extraCoins; }

void Manager::PayOut() {
    if (moneyHasSended) return;
    // This must come before the flag is set, because PayPending returns at once when
    // moneyHasSended is true.
    PayPending();
    moneyHasSended = true;
}

void Manager::DistanceCounter() {
    // This branch runs again on each tick after game over, so everything in it must bear
    // repeating; PayOut guards itself with its flag.
    if (gameOver) {
        Show(gameUI, false);
        if (tv::Camera* cam = GameOverCam.get()) cam->SetEnabled(true);
        Show(gameOverPanel, true);
        SetText(distanceObject, Km(distance));
        PayOut();
        const float base = distance * 200.0f;
        // The count-up is only for show, at 40 coins per tick; the payment does not depend on it.
        // With a base of 300 and 100 extra, eight ticks reach 320, two more show the bonus and
        // reach 400, and the next tick brings up the buttons.
        if (coins < base) {
            coins += 40.0f;
        } else if (coins < base + extraCoins) {
            coins += 40.0f;
            Show(bonusText, true);
        } else {
            if (!Shown(gameOverButtons)) Show(gameOverButtons, true);
            // Hiding takes two seconds, and without mHidingBonus each tick in that time would
            // start another routine.
            if (Shown(bonusText) && !mHidingBonus) StartRoutine(hideBonusText());
        }
        SetText(coinText, std::to_string(static_cast<int>(coins)));
    } else if (!StopAddingDistance) {
        // The factors make a thousandth of the speed per tick: at 50 the ride gains 0.05 km per
        // tick, or 0.5 km a second.
        distance += scrollSpeed * 0.005f * 0.2f;
        if (tv::Text* t = distanceText.get()) t->SetText(Km(distance));
    }
    // A full timer drains in 25 ticks, about 2.5 s, and only while the offer is visible.
    if (tv::Image* timer = adTimer.get())
        if (timer->fillAmount > 0.0f && Shown(adOption)) timer->fillAmount -= 0.04f;
}

tv::Routine Manager::hideBonusText() {
    mHidingBonus = true;
    co_await tv::WaitSeconds{2.0f};
    Show(bonusText, false);
    mHidingBonus = false;
}

void Manager::showAdOption() {
    // The flag is not cleared again, so a ride gets at most one offer.
    if (mOfferStarted) return;
    mOfferStarted = true;
    StartRoutine(ShowAdOptionRoutine());
}

tv::Routine Manager::ShowAdOptionRoutine() {
    tv::Ping ping(tv::PlatformServices::Setting("common", "pingAddress"));
    int frames = 0;
    // Two separate limits apply: the wait ends after 500 frames, and an answer that did arrive
    // must not have taken more than 500 ms. A missing answer counts as -1, so it ends the offer
    // just as a reply of 620 ms does.
    while (!ping.isDone() && frames < kPingFrames) {
        ++frames;
        co_await tv::NextFrame{};
    }
    const int reply = ping.isDone() ? ping.time() : -1;
    if (reply < 0 || reply > kPingMaxMs) {
        LeaveOffer();
        co_return;
    }
    Show(adOption, true);
    StopAddingDistance = true;
    co_await tv::WaitSeconds{5.0f};
    // A finished video and a skip both set didShowAd, and a running video decides the outcome
    // itself. Without this test the bike could be crashed after the player had already chosen.
    if (!didShowAd && !mShowingAd) LeaveOffer();
}

void Manager::LeaveOffer() {
    Show(adOption, false);
    if (tv::Camera* cam = GameOverCam.get()) cam->SetEnabled(true);
    if (CarControls* bike = tv::SceneManager::FindObjectOfType<CarControls>()) bike->Crash();
}

void Manager::watchAd() {
    // Repeated presses, and presses without an open offer, are ignored.
    if (mShowingAd || didShowAd || !Shown(adOption)) return;
    mShowAdRoutine = StartRoutine(showAd());
}

void Manager::skipAdOption() {
    // A finished video or an earlier skip has settled the offer already, so a further press does
    // nothing.
    if (didShowAd && !mShowingAd) return;
    // Skip ends the offer also while a video's answer is awaited; a late answer is dropped.
    if (mShowingAd) {
        // The routine is stopped first because EndAdWait clears its handle.
        if (mShowAdRoutine) StopRoutine(mShowAdRoutine);
        EndAdWait();
        tv::Log::Info("Continue offer skipped while waiting for the video");
    }
    // Set before leaving, so the five-second wait in ShowAdOptionRoutine does not end the offer a
    // second time.
    didShowAd = true;
    StopAddingDistance = false;
    LeaveOffer();
}

// Can be called from showAd, from a skip or on destruction, even when no video is waiting. The
// held flag keeps a needless call from writing an old saved time scale over the current one.
void Manager::EndAdWait() {
    if (mAdSubscription) Native::onRewardedVideoResult.Remove(mAdSubscription);
    mAdSubscription = 0;
    if (mTimeScaleHeld) tv::Time::timeScale = mSavedTimeScale;
    mTimeScaleHeld = false;
    mShowingAd = false;
    mShowAdRoutine = 0;
}

tv::Routine Manager::showAd() {
    mShowingAd = true;
    // An answer left from before would otherwise end the new wait at once.
    mAdResult.reset();
    // The scale must be saved before it is set to 0, as EndAdWait puts this value back.
    mSavedTimeScale = tv::Time::timeScale;
    mTimeScaleHeld = true;
    tv::Time::timeScale = 0.0f;
    // Subscribed before the request: a provider may answer at once.
    mAdSubscription = Native::onRewardedVideoResult.Add([this](tv::AdResult r) {
        // The first answer counts; later ones do not change it.
        if (!mAdResult) mAdResult = r;
    });
    // The second provider is asked only when the first reports that it has nothing to show.
    const bool shown = ServicesNative::ShowRewardedVideo() || KavloNative::ShowRewardedVideo();
    if (shown) {
        co_await tv::NextFrame{};
        // The ride's time stands still meanwhile, so the wait is counted in real seconds.
        float waited = 0.0f;
        while (!mAdResult && waited < kAdAnswerWait) {
            co_await tv::NextFrame{};
            waited += tv::Time::unscaledDeltaTime;
        }
        if (!mAdResult) {
            tv::Log::Warning("No answer from the video within the wait: read as failed");
            mAdResult = tv::AdResult::Failed;
        }
    }
    // Time and subscription are restored before the bike continues or crashes, so neither happens
    // in a stopped ride.
    EndAdWait();
    didShowAd = true;
    Show(adOption, false);
    StopAddingDistance = false;
    // Only a video watched to the end buys the continue.
    if (shown && mAdResult && *mAdResult == tv::AdResult::Finished) {
        if (CarControls* bike = tv::SceneManager::FindObjectOfType<CarControls>()) bike->ContinueAfterAd();
    } else {
        if (!shown) tv::Log::Info("No rewarded video to show: the ride ends");
        LeaveOffer();
    }
}

void Manager::useTouchControls() {
    Show(tiltIcon, false);
    Show(touchIcon, true);
    RidePreferences::SetTiltControls(false);
}

void Manager::useTiltControls() {
    Show(touchIcon, false);
    Show(tiltIcon, true);
    RidePreferences::SetTiltControls(true);
}

void Manager::restart() {
    StopAddingDistance = false;
    tv::Scene* s = tv::SceneManager::ActiveScene();
    // The active scene is loaded again under its own name; "Village" is used only when there is no
    // active scene.
    openScene(s ? s->name : "Village");
}

void Manager::garage() { openScene("Main"); }

void Manager::openScene(const std::string& scene) {
    // The first request wins: mOpening stays set, so a double press, or garage after restart,
    // cannot start a second load.
    if (mOpening) return;
    mOpening = true;
    StartRoutine(OpenSceneRoutine(scene));
}

// The name is taken by value because the routine still needs it after a one-second wait, when the
// caller's string may be gone.
tv::Routine Manager::OpenSceneRoutine(std::string scene) {
    if (tv::Animator* a = screenTransition.get()) a->SetBool("transition", true);
    // What the ride paid (a gift included) is on disk before the next scene reads it.
    Data::SaveGame();
    // Leaves the transition a second to play before the load begins.
    co_await tv::WaitSeconds{1.0f};
    tv::SceneManager::LoadSceneAsync(scene);
}

void Manager::SetVolume() {
    tv::Slider* slider = volumeSlider.get();
    if (!slider) return;
    // The volume takes effect at once and is also stored under the ride's volume key.
    tv::AudioListener::volume = slider->value();
    tv::Prefs::SetFloat(RidePreferences::kVolume, slider->value());
}

// The ride's own keys and the bought marks of the ride's bikes; the collection and the rest stay.
void Manager::DeletePreferences() { RidePreferences::DeleteRidePreferences(RidePreferences::BikeNames()); }

// Takes a snapshot of the ride without changing it. Without a Manager the result is JSON null, not
// an empty object.
nlohmann::json DumpRide() {
    Manager* m = Manager::instance.get();
    if (!m) return nullptr;
    nlohmann::json j;
    tv::Scene* scene = tv::SceneManager::ActiveScene();
    j["scene"] = scene ? scene->name : "";
    j["preset"] = m->currSkyConfig;
    j["bikeModel"] = Manager::currentCarID;
    j["speed"] = m->scrollSpeed;
    j["distance"] = Manager::distance;
    CarControls* bike = CarControls::instance.get();
    // The lane is the bike's position across the road, on z; null marks a ride without a bike,
    // since 0 is a valid position.
    j["lane"] = bike ? nlohmann::json(bike->transform().position().z) : nlohmann::json(nullptr);
    j["hits"] = m->hits;
    j["nearMisses"] = m->nearMisses;
    j["crash"] = bike && bike->crash;
    j["extraCoins"] = m->extraCoins;
    // Cut to a whole number just as PayPending does, so it can be compared directly with paidCash.
    j["earnings"] = static_cast<int>(m->Earnings());
    j["paid"] = m->moneyHasSended;
    j["paidCash"] = m->PaidCash();
    j["count"] = Manager::count;
    j["gameOver"] = Manager::gameOver;
    j["offerOpen"] = m->adOption && m->adOption->activeSelf();
    j["didShowAd"] = m->didShowAd;
    // Stays null without a spawner, which keeps "no traffic system" apart from counts of zero;
    // scenery below works the same way.
    nlohmann::json traffic = nullptr;
    if (CarSpawner* s = CarSpawner::instance.get())
        traffic = {{"active", s->ActiveCount()}, {"pooled", s->PooledCount()}, {"created", s->CreatedCount()}};
    j["traffic"] = traffic;
    nlohmann::json scenery = nullptr;
    if (auto* e = tv::SceneManager::FindObjectOfType<EnvironmentSpawner>())
        scenery = {{"pooled", e->PooledCount()}, {"created", e->CreatedCount()}};
    j["scenery"] = scenery;
    return j;
}
