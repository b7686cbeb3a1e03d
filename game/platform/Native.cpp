/*
 * Times the gift offers and chooses the provider for each advert. AdUpdateTime draws a gift and
 * opens the offer, the show methods start a video, and its completion comes back through
 * AdRevardedVideoGift, which pays the gift held in the static fields.
 */
#include "game/platform/Native.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Player.h"
#include "game/platform/AdsGift.h"
#include "game/platform/Bridge.h"
#include "game/platform/KavloNative.h"
#include "game/platform/PanelLeftGift.h"
#include "game/platform/ServicesNative.h"
#include "game/ui/Interface.h"

int Native::mGiftTime = 0;
int Native::mGiftTimeNoAd = 0;
bool Native::mGiftShowed = false;
GiftState Native::mGiftType = GiftState::Coins;
int Native::mGiftCount = 0;
bool Native::doubleRevard = false;
tv::Event<tv::AdResult> Native::onRewardedVideoResult;
int Native::mVideosShown = 0;

namespace {

// Adds 1 so that the upper bound can be drawn too: Draw(1, 2) asks for Range(1, 3).
int Draw(int from, int to) { return tv::Random::Range(from, to + 1); }

} // namespace

void Native::AdUpdateTime() {
    if (mGiftTimeNoAd > 0) --mGiftTimeNoAd;
    AdsGift::FollowTutorial();
    if (mGiftShowed) return;
    if (mGiftTime < 1000000) ++mGiftTime;
    // The earliest offer comes at second 301; until a video is ready and an offer allowed, the
    // timer just keeps running.
    if (mGiftTime <= 300 || !AdIsRevardedVideo() || !AdsGift::CanOffer()) return;
    if (!doubleRevard) {
        mGiftType = Draw(0, 1) == 1 ? GiftState::Cash : GiftState::Coins;
        const int n = Draw(1, 2);
        // Gives 100 or 200 in cash, or 1 or 2 coins.
        mGiftCount = mGiftType == GiftState::Cash ? n * 100 : n;
        mGiftShowed = true;
        if (PanelLeftGift* panel = Interface::mPanelLeftGift.get()) panel->Show();
    }
    // Cleared only at a due decision, so exactly one is skipped and the next call may offer.
    doubleRevard = false;
}

void Native::AdShow() {
    if (Player::mAdvertising && mGiftTimeNoAd <= 0) AdShowInterstitial();
}

void Native::AdShowPremium() {
    doubleRevard = true;
    mGiftShowed = false;
    if (!ServicesNative::ShowRewardedVideo()) KavloNative::ShowRewardedVideo();
}

void Native::AdShowResignation() {
    if (Player::mAdvertising) AdShowInterstitial();
}

void Native::AdShowRevardedVideo() {
    mGiftShowed = false;
    if (!ServicesNative::ShowRewardedVideo()) KavloNative::ShowRewardedVideo();
}

void Native::AdShowInterstitial() {
    if (!KavloNative::ShowInterstitial()) VessaNative::AdInterstitialShow();
}

bool Native::AdIsRevardedVideo() { return ServicesNative::IsRewardedVideo() || KavloNative::IsRewardedVideo(); }

void Native::AdRevardedVideoGift() {
    mGiftTimeNoAd = 120;
    AdsGift::Pay(mGiftType, mGiftCount);
}

void Native::AdRevardedVideoGiftHide() {
    mGiftTime = 0;
    mGiftShowed = false;
    if (PanelLeftGift* panel = Interface::mPanelLeftGift.get()) panel->Hide();
}
