#pragma once
#include <string>

// The interstitial and rewarded-video ad network, at its default location. First choice for
// interstitials, second for rewarded videos.
class KavloNative {
public:
    static bool autocache; // the network caches ads by itself

    // Once per run, from the hub's activation when adverts are on.
    static void Init();
    // Subscribes the event handlers; each once, however often it is called.
    static void SetupDelegates();
    static bool ShowInterstitial();
    static bool ShowRewardedVideo();
    static bool IsRewardedVideo();

    // The network's events.
    static void didInitialize(bool status);
    static void didFailToLoadInterstitial(const std::string& location, const std::string& error);
    static void didDismissInterstitial(const std::string& location);
    static void didCloseInterstitial(const std::string& location);
    static void didClickInterstitial(const std::string& location);
    static void didCacheInterstitial(const std::string& location);
    static void didFailToLoadRewardedVideo(const std::string& location, const std::string& error);
    static void didDismissRewardedVideo(const std::string& location);
    static void didCloseRewardedVideo(const std::string& location);
    static void didClickRewardedVideo(const std::string& location);
    static void didCacheRewardedVideo(const std::string& location);
    static void didCompleteRewardedVideo(const std::string& location, int reward);
    static void willDisplayVideo(const std::string& location);

    // A rewarded video shown by this network has not answered yet.
    static bool IsShowingVideo();
    // Forgets the run: no delegates, no video showing (tests, a new run).
    static void Reset();
};
