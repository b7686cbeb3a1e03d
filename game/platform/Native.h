#pragma once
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
    // Rewarded video for the gift offer.
    static void AdShowRevardedVideo();
    static void AdShowInterstitial();
    static bool AdIsRevardedVideo();
    // A rewarded video was watched to the end: pays the held gift.
    static void AdRevardedVideoGift();
    // Withdraws the open gift offer.
    static void AdRevardedVideoGiftHide();

    // The start values of a run (tests).
    static void Reset();
    static nlohmann::json DumpJson();
    static void RegisterDump();
};
