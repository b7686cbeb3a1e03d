/*
 * Shows interstitials and rewarded videos through the engine's ad network and turns its closing
 * events into payment, log lines and the next caching. Init starts the network once, and
 * SetupDelegates hooks OnClosed to whichever network is current. A show returns false when no
 * advert is cached, which lets the hub try another provider. For a rewarded video, gShowingVideo
 * links the show to its one answer, which OnClosed handles before it tells the hub's listeners how
 * the video ended.
 */
#include "game/platform/KavloNative.h"

#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "game/platform/Native.h"

namespace {

const char* kLocation = "Default";

bool gInitialized = false;
bool gDelegates = false;
int gSubscription = 0;
// Compared by address to notice a replaced network. It may point to one that no longer exists, so
// it is dereferenced only when it equals the current one.
tv::AdNetwork* gSubscribed = nullptr;
// The rewarded video shown by us that has not answered: its first answer counts, later ones
// (and answers to videos we did not show) pay nothing.
bool gShowingVideo = false;

std::string TrueFalse(bool b) { return b ? "True" : "False"; }

void OnClosed(tv::AdKind kind, tv::AdResult result) {
    // Interstitials pay nothing and have no showing flag, so they are settled here and never reach
    // the hub's result event.
    if (kind == tv::AdKind::Interstitial) {
        if (result == tv::AdResult::Failed) KavloNative::didFailToLoadInterstitial(kLocation, "failed to show");
        else KavloNative::didCloseInterstitial(kLocation);
        return;
    }
    if (!gShowingVideo) {
        tv::Log::Info("Kavlo: answer to no shown video dropped");
        return;
    }
    // Cleared before the handlers run, so a second answer is dropped and a video started from
    // inside a handler keeps its own flag.
    gShowingVideo = false;
    switch (result) {
    case tv::AdResult::Finished:
        // A finished video pays first and then closes, which caches the next one. A skipped video
        // only closes, and a failed one is only logged.
        KavloNative::didCompleteRewardedVideo(kLocation, 0);
        KavloNative::didCloseRewardedVideo(kLocation);
        break;
    case tv::AdResult::Skipped: KavloNative::didCloseRewardedVideo(kLocation); break;
    case tv::AdResult::Failed: KavloNative::didFailToLoadRewardedVideo(kLocation, "failed to show"); break;
    }
    // Raised last, so listeners find the gift already paid.
    Native::onRewardedVideoResult(result);
}

} // namespace

bool KavloNative::autocache = true;

void KavloNative::Init() {
    // Activation can happen more than once in a run; the network is started and filled only the
    // first time, until Reset clears the flag.
    if (gInitialized) return;
    gInitialized = true;
    tv::AdNetwork& net = tv::Services::Ads();
    tv::PlatformServices::Record("Kavlo", "Init", {autocache ? "autocache" : "no autocache", "AdMob 1.0"});
    net.Start();
    net.Cache(tv::AdKind::Interstitial);
    net.Cache(tv::AdKind::RewardedVideo);
    tv::Log::Info("Kavlo is Initialized: " + TrueFalse(true));
    SetupDelegates();
}

void KavloNative::SetupDelegates() {
    tv::AdNetwork& net = tv::Services::Ads();
    // A network put in place later (a test, a phone backend) gets the handlers again; the one
    // replaced is gone with its handlers.
    if (gDelegates && gSubscribed == &net) return;
    gSubscription = net.Closed().Add(OnClosed);
    gSubscribed = &net;
    gDelegates = true;
}

bool KavloNative::ShowInterstitial() {
    // Checked at every show and not just in Init, because the network may have been replaced since
    // then and would have no handler from us.
    SetupDelegates();
    tv::AdNetwork& net = tv::Services::Ads();
    const bool has = net.IsCached(tv::AdKind::Interstitial);
    tv::Log::Info("Kavlo hasInterstitial: " + TrueFalse(has));
    // The false makes Native::AdShowInterstitial fall back to the Java side's advert.
    if (!has) return false;
    net.Show(tv::AdKind::Interstitial);
    return true;
}

bool KavloNative::ShowRewardedVideo() {
    SetupDelegates();
    const bool has = IsRewardedVideo();
    tv::Log::Info("Kavlo hasRewardedVideo: " + TrueFalse(has));
    if (!has) return false;
    // Set before the show: the network may answer at once.
    gShowingVideo = true;
    if (!tv::Services::Ads().Show(tv::AdKind::RewardedVideo)) {
        // A refused show takes the flag back; left set, it would let a later stray answer pay the
        // gift.
        gShowingVideo = false;
        return false;
    }
    ++Native::mVideosShown;
    return true;
}

bool KavloNative::IsRewardedVideo() { return tv::Services::Ads().IsCached(tv::AdKind::RewardedVideo); }

bool KavloNative::IsShowingVideo() { return gShowingVideo; }

void KavloNative::Reset() {
    // Unsubscribes only from a network that is still current; a replaced one took its handlers
    // with it, and its pointer must not be used.
    if (gDelegates && gSubscribed == &tv::Services::Ads()) gSubscribed->Closed().Remove(gSubscription);
    gDelegates = false;
    gSubscribed = nullptr;
    gInitialized = false;
    gShowingVideo = false;
}

void KavloNative::didInitialize(bool status) { tv::Log::Info("Kavlo didInitialize: " + TrueFalse(status)); }

void KavloNative::didFailToLoadInterstitial(const std::string& location, const std::string& error) {
    tv::Log::Info("Kavlo didFailToLoadInterstitial: " + error + " at location " + location);
}

void KavloNative::didDismissInterstitial(const std::string& location) {
    tv::Log::Info("Kavlo didDismissInterstitial: " + location);
}

void KavloNative::didCloseInterstitial(const std::string& location) {
    tv::Services::Ads().Cache(tv::AdKind::Interstitial);
    tv::Log::Info("Kavlo didCloseInterstitial: " + location);
}

void KavloNative::didClickInterstitial(const std::string& location) {
    tv::Log::Info("Kavlo didClickInterstitial: " + location);
}

void KavloNative::didCacheInterstitial(const std::string& location) {
    tv::Log::Info("Kavlo didCacheInterstitial: " + location);
}

void KavloNative::didFailToLoadRewardedVideo(const std::string& location, const std::string& error) {
    tv::Log::Info("Kavlo didFailToLoadRewardedVideo: " + error + " at location " + location);
}

void KavloNative::didDismissRewardedVideo(const std::string& location) {
    tv::Log::Info("Kavlo didDismissRewardedVideo: " + location);
}

void KavloNative::didCloseRewardedVideo(const std::string& location) {
    // Reached after finished and skipped videos alike, so a replacement is requested whether or
    // not the player earned the gift.
    tv::Services::Ads().Cache(tv::AdKind::RewardedVideo);
    tv::Log::Info("Kavlo didCloseRewardedVideo: " + location);
}

void KavloNative::didClickRewardedVideo(const std::string& location) {
    tv::Log::Info("Kavlo didClickRewardedVideo: " + location);
}

void KavloNative::didCacheRewardedVideo(const std::string& location) {
    tv::Log::Info("Kavlo didCacheRewardedVideo: " + location);
}

void KavloNative::didCompleteRewardedVideo(const std::string& location, int reward) {
    // The amount comes from the gift the hub holds; reward only appears in the log, and OnClosed
    // passes 0 for it.
    Native::AdRevardedVideoGift();
    tv::Log::Info("Kavlo didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
}

void KavloNative::willDisplayVideo(const std::string& location) {
    tv::Log::Info("Kavlo willDisplayVideo: " + location);
}
