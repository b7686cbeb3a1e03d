package org.torvane.platform;

// The methods the activity offers the game's ads and games service, called by name through
// BridgeCalls.call on the user-interface thread, each with text arguments. The activity answers
// with BridgeCalls.answer(object, method, text), from any thread:
//
//   "AdNetwork"    "onAd"      "Cached:<kind>", "Failed:<kind>", "Closed:<kind>:<result>"
//   "AdsService"   "onReady"   "<placement>:1" or "<placement>:0"
//   "AdsService"   "onResult"  "<placement>:<result>"
//   "GamesService" "onSignIn"  "1" or "0", one answer per GamesSignIn, in their order
//
// <kind> is "Interstitial" or "RewardedVideo"; <result> is "Finished", "Skipped" or "Failed". The
// game takes a close or a result only for an ad it asked to show.
public interface ServiceCalls {
    void AdNetworkStart();

    void AdNetworkCache(String kind);

    void AdNetworkShow(String kind);

    void AdsServiceShow(String placement);

    void GamesSignIn();

    void GamesSignOut();

    void GamesReportAchievement(String id, String percent);

    void GamesReportScore(String leaderboard, String score);

    void GamesShowAchievements();

    void GamesShowLeaderboard();
}
