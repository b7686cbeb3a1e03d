#include "game/platform/Native.h"

#include "engine/core/Log.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"

int Native::mGiftTime = 0;
int Native::mGiftTimeNoAd = 0;
bool Native::mGiftShowed = false;
GiftState Native::mGiftType = GiftState::Coins;
int Native::mGiftCount = 0;
bool Native::doubleRevard = false;

void Native::Init() {
    if (!Helper::IsAndroid() && !Helper::IsIphone()) return;
    tv::Log::Info("Native.Init");
}

void Native::AdUpdateTime() {
    if (mGiftTimeNoAd > 0) --mGiftTimeNoAd;
    if (mGiftShowed) return;
    if (mGiftTime < 1000000) ++mGiftTime;
    // No rewarded-video provider is ready on this build, so no gift is offered.
}

void Native::AdShow() {
    if (Player::mAdvertising && mGiftTimeNoAd <= 0) tv::Log::Info("Native.AdShow: interstitial");
}

void Native::AdShowPremium() {
    doubleRevard = true;
    mGiftShowed = false;
    tv::Log::Info("Native.AdShowPremium: rewarded video");
}

void Native::AdShowResignation() {
    if (Player::mAdvertising) tv::Log::Info("Native.AdShowResignation: interstitial");
}
