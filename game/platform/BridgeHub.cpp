/*
 * Wires the bridge's events to the rest of the game and gathers the platform state into one dump.
 * Init registers the handlers and fills in the achievement ids before it starts the bridge. An
 * activation then sets the interstitial id and, following the Player flags, starts the adverts and
 * reconnects; later events carry connection changes to the rank page and achievement progress to
 * the bridge. Reset returns the shared static state to its start values for a new run.
 */
#include "game/platform/Native.h"

#include "engine/core/Dump.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "game/career/Achievement.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/platform/AdsGift.h"
#include "game/platform/Bridge.h"
#include "game/platform/GamesService.h"
#include "game/platform/KavloNative.h"
#include "game/platform/PanelRank.h"
#include "game/ui/Interface.h"

#include <cctype>
#include <map>

// The hub's side of the bridge: start-up, trophy identifiers, games-service events, the dump.

namespace {
// SetAchievementsId walks this list, so a state that is not in it gets no id there.
const AchievementState kTrophies[] = {
    AchievementState::WorkshopRank, AchievementState::Tasks,        AchievementState::Cash,
    AchievementState::Coins,        AchievementState::PlayerPoints, AchievementState::Services,
    AchievementState::ServicesCar1, AchievementState::ServicesCar2, AchievementState::ServicesCar3,
    AchievementState::ServicesCar4, AchievementState::ServicesCar5, AchievementState::ServicesCar6,
    AchievementState::Auction,      AchievementState::Replaced,     AchievementState::Repaired,
    AchievementState::Vulcanized,
};

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

void Native::Init() {
    // Runs on every platform, hence its place ahead of the platform check.
    AdsGift::WorkshopBack();
    if (!Helper::IsAndroid() && !Helper::IsIphone()) return;
    // The handlers and ids are in place before VessaNative::Init, so an event raised during the
    // start already finds them.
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
        // With the prefix "a.b" a trophy named "Cash" becomes "a.b.cash". Without a prefix the id
        // stays empty, and OnAchievementsLoaded passes over empty ids. The editor takes the
        // Android ids.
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
        KavloNative::Init();
    }
    // The flag is set by a successful connection and cleared by a failed sign-in, so an activation
    // after a failure does not reconnect by itself.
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
    // Takes ShownState rather than the bridge's own state: if the bridge reports a disconnect
    // while a sign-in is running, the page still shows connecting.
    page->SetState(GPAchiv::instance.ShownState());
}

void Native::OnAchievementsLoaded() {
    // Entries without data or without an id are skipped; the rest are all set first and then
    // submitted together.
    for (auto& a : Achievement::mList)
        if (a && a->mData && !a->mData->mId.empty()) VessaNative::SetAchievement(a->mData->mId, a->GetPercent());
    VessaNative::SubmitAchievements();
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
    // This also moves the attempt counter on, so a sign-in answer left over from the previous run
    // is dropped.
    GPAchiv::instance.Reset();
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
    // Made an object up front so that a run without calls dumps {} here. The map sorts the
    // services by name, while calls within one service keep their order.
    j["callsByService"] = nlohmann::json::object();
    for (auto& [service, list] : byService) j["callsByService"][service] = list;
    j["calls"] = tv::PlatformServices::DumpJson()["calls"];
    j["ads"] = AdsGift::DumpJson();
    j["games"] = GPAchiv::instance.DumpJson();
    return j;
}

void Native::RegisterDump() { tv::Dump::Register("platform", [] { return DumpJson(); }); }
