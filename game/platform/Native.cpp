#include "game/platform/Native.h"

#include "engine/core/Dump.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Services.h"
#include "game/career/Achievement.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/platform/Bridge.h"
#include "game/platform/PanelLeftGift.h"
#include "game/platform/PanelRank.h"
#include "game/ui/Interface.h"

#include <map>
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

const AchievementState kTrophies[] = {
    AchievementState::WorkshopRank, AchievementState::Tasks,        AchievementState::Cash,
    AchievementState::Coins,        AchievementState::PlayerPoints, AchievementState::Services,
    AchievementState::ServicesCar1, AchievementState::ServicesCar2, AchievementState::ServicesCar3,
    AchievementState::ServicesCar4, AchievementState::ServicesCar5, AchievementState::ServicesCar6,
    AchievementState::Auction,      AchievementState::Replaced,     AchievementState::Repaired,
    AchievementState::Vulcanized,
};

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

void Native::Init() {
    if (!Helper::IsAndroid() && !Helper::IsIphone()) return;
    VessaNative::SetEventActivate(OnVessaActivate);
    VessaNative::SetEventRankConnected(OnRankConnected);
    VessaNative::SetEventRankConnectionChange(OnRankConnectionChange);
    VessaNative::SetEventAchievementsLoaded(OnAchievementsLoaded);
    SetAchievementsId();
    VessaNative::Init();
}

void Native::SetAchievementsId() {
    const bool iphone = Helper::IsIphone();
    if (!iphone && !Helper::IsAndroid() && !Helper::IsEditor()) return;
    const std::string prefix = tv::PlatformServices::Setting("iphone", "achievementPrefix");
    for (AchievementState state : kTrophies) {
        const std::string name = ToString(state);
        const std::string id = iphone ? (prefix.empty() ? std::string() : prefix + "." + Lower(name))
                                      : tv::PlatformServices::Setting("android", "achievements", name);
        AchievementData::SetId(state, id);
    }
}

void Native::OnVessaActivate() {
    if (Helper::IsAndroid()) VessaNative::mAdInterstitial = tv::PlatformServices::Setting("android", "adInterstitial");
    else if (Helper::IsIphone()) VessaNative::mAdInterstitial = tv::PlatformServices::Setting("iphone", "adInterstitial");
    if (Player::mAdvertising) {
        VessaNative::AdInterstitialInit();
        auto& ads = tv::Services::Ads();
        ads.Start();
        ads.Cache(tv::AdKind::Interstitial);
        ads.Cache(tv::AdKind::RewardedVideo);
    }
    if (Player::mRank) VessaNative::RankConnect();
}

void Native::OnRankConnected() {
    Player::mRank = true;
    VessaNative::RankConnect();
    VessaNative::SubmitScore(Player::GetHighscore());
}

void Native::OnRankConnectionChange() {
    PanelRank* page = Interface::mPanelRank.get();
    if (!page) {
        tv::Log::Info(std::string("Native: connection ") + ToString(VessaNative::mRankConnection) +
                      " not shown, no rank page");
        return;
    }
    page->SetState(VessaNative::mRankConnection);
}

void Native::OnAchievementsLoaded() {
    for (auto& a : Achievement::mList)
        if (a && a->mData && !a->mData->mId.empty()) VessaNative::SetAchievement(a->mData->mId, a->GetPercent());
    VessaNative::SubmitAchievements();
}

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

void Native::Reset() {
    mGiftTime = 0;
    mGiftTimeNoAd = 0;
    mGiftShowed = false;
    mGiftType = GiftState::Coins;
    mGiftCount = 0;
    doubleRevard = false;
    tv::PlatformServices::ForgetSettings();
    VessaNative::Reset();
}

nlohmann::json Native::DumpJson() {
    nlohmann::json j;
    j["connection"] = ToString(VessaNative::mRankConnection);
    j["rank"] = Player::mRank;
    j["advertising"] = Player::mAdvertising;
    j["pendingAd"] = tv::PlatformServices::PendingAd();
    j["bridge"] = {{"adInterstitial", VessaNative::mAdInterstitial},
                   {"adLoaded", VessaNative::mAdLoaded},
                   {"internalPath", VessaNative::mInternalPath},
                   {"externalPath", VessaNative::mExternalmPath}};
    j["gift"] = {{"time", mGiftTime},
                 {"timeNoAd", mGiftTimeNoAd},
                 {"showed", mGiftShowed},
                 {"type", mGiftType == GiftState::Cash ? "Cash" : "Coins"},
                 {"count", mGiftCount},
                 {"doubleRevard", doubleRevard}};
    std::map<std::string, nlohmann::json> byService;
    for (auto& c : tv::PlatformServices::Calls()) {
        auto& list = byService[c.service];
        if (list.is_null()) list = nlohmann::json::array();
        list.push_back({{"method", c.method}, {"args", c.args}});
    }
    j["calls"] = nlohmann::json::object();
    for (auto& [service, list] : byService) j["calls"][service] = list;
    return j;
}

void Native::RegisterDump() { tv::Dump::Register("platform", [] { return DumpJson(); }); }
