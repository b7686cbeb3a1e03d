#include "game/platform/Native.h"

#include "engine/core/Random.h"
#include "engine/platform/Services.h"
#include "game/core/Player.h"
#include "game/platform/Bridge.h"
#include "game/platform/PanelLeftGift.h"
#include "game/ui/Interface.h"

#include <memory>

int Native::mGiftTime = 0;
int Native::mGiftTimeNoAd = 0;
bool Native::mGiftShowed = false;
GiftState Native::mGiftType = GiftState::Coins;
int Native::mGiftCount = 0;
bool Native::doubleRevard = false;

namespace {
constexpr const char* kPlacement = "rewardedVideo";

// The ad network: first for interstitials, second for rewarded videos.
bool NetworkShow(tv::AdKind kind) {
    auto& ads = tv::Services::Ads();
    if (!ads.IsCached(kind)) return false;
    return ads.Show(kind);
}

// The engine's ads service: first for rewarded videos.
bool EngineAdsShowRewardedVideo() {
    auto& ads = tv::Services::EngineAds();
    if (!ads.IsReady(kPlacement)) return false;
    // One video, one answer: a repeated or late answer pays nothing.
    auto answered = std::make_shared<bool>(false);
    ads.Show(kPlacement, [answered](tv::AdResult r) {
        if (*answered) return;
        *answered = true;
        if (r == tv::AdResult::Finished) Native::AdRevardedVideoGift();
    });
    return true;
}

void ShowRewardedVideo() {
    if (!EngineAdsShowRewardedVideo()) NetworkShow(tv::AdKind::RewardedVideo);
}

} // namespace







void Native::AdShow() {
    if (Player::mAdvertising && mGiftTimeNoAd <= 0) AdShowInterstitial();
}

void Native::AdShowResignation() {
    if (Player::mAdvertising) AdShowInterstitial();
}

void Native::AdShowInterstitial() {
    if (!NetworkShow(tv::AdKind::Interstitial)) VessaNative::AdInterstitialShow();
}

void Native::AdShowRevardedVideo() {
    mGiftShowed = false;
    ShowRewardedVideo();
}

void Native::AdShowPremium() {
    doubleRevard = true;
    mGiftShowed = false;
    ShowRewardedVideo();
}

bool Native::AdIsRevardedVideo() {
    return tv::Services::EngineAds().IsReady(kPlacement) || tv::Services::Ads().IsCached(tv::AdKind::RewardedVideo);
}

void Native::AdUpdateTime() {
    if (mGiftTimeNoAd > 0) --mGiftTimeNoAd;
    if (mGiftShowed) return;
    if (mGiftTime < 1000000) ++mGiftTime;
    if (mGiftTime <= 300 || !AdIsRevardedVideo()) return;
    if (!doubleRevard) {
        mGiftType = tv::Random::Range(0, 2) == 0 ? GiftState::Coins : GiftState::Cash;
        const int n = tv::Random::Range(1, 3);
        mGiftCount = mGiftType == GiftState::Cash ? n * 100 : n;
        mGiftShowed = true;
        if (auto* panel = Interface::mPanelLeftGift.get()) panel->Show();
    }
    doubleRevard = false;
}

void Native::AdRevardedVideoGift() {
    mGiftTimeNoAd = 120;
    if (mGiftType == GiftState::Cash) Player::SetCash(mGiftCount);
    else Player::SetCoins(mGiftCount);
}

void Native::AdRevardedVideoGiftHide() {
    mGiftTime = 0;
    mGiftShowed = false;
    if (auto* panel = Interface::mPanelLeftGift.get()) panel->Hide();
}



