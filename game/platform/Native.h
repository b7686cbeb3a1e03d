#pragma once
#include "engine/core/Event.h"
#include "engine/platform/Services.h"

#include <nlohmann/json.hpp>

enum class GiftState : int { Coins = 0, Cash = 1 };

// The hub of the platform services: adverts, rewarded-video gifts and the games service.
class Native {
public:
    static int mGiftTime;     // game seconds towards the next gift offer
    static int mGiftTimeNoAd; // seconds left without interstitials
    static bool mGiftShowed;  // a gift offer is open
    static GiftState mGiftType;
    static int mGiftCount;
    static bool doubleRevard; // the double-pay video started; skips the next offer decision
    // How a rewarded video we showed ended, from either provider.
    static tv::Event<tv::AdResult> onRewardedVideoResult;
    // Rewarded videos either provider started; an answer belongs to the last one.
    static int mVideosShown;

    // Starts the platform services on Android and iPhone; nothing elsewhere.
    static void Init();
    static void SetAchievementsId();
    static void OnVessaActivate();
    static void OnRankConnected();
    static void OnRankConnectionChange();
    static void OnAchievementsLoaded();

    // Once per game second: the gift timer and the no-interstitial window.
    static void AdUpdateTime();
    // Interstitial when adverts are on and the no-interstitial window has run out.
    static void AdShow();
    // Rewarded video for the settlement's double pay.
    static void AdShowPremium();
    // Interstitial when adverts are on.
    static void AdShowResignation();
    // The gift offer's "yes": a rewarded video from the engine's ads service, else the ad network.
    static void AdShowRevardedVideo();
    // The ad network's interstitial, else the Java side's.
    static void AdShowInterstitial();
    static bool AdIsRevardedVideo();
    // Every completed rewarded video pays the held gift and opens the no-interstitial window.
    static void AdRevardedVideoGift();
    // Withdraws the open offer.
    static void AdRevardedVideoGiftHide();

    // The start values of a run (tests).
    static void Reset();
    static nlohmann::json DumpJson();
    static void RegisterDump();
};
