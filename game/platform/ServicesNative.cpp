/*
 * Shows rewarded videos one waiting answer at a time and passes the result to Native. A show takes
 * a number, and its callback acts only while that number is still the one waiting.
 */
#include "game/platform/ServicesNative.h"

#include "engine/core/Log.h"
#include "game/platform/Native.h"

namespace {

const char* kPlacement = "rewardedVideo";

// Each show gets its own number; only the first answer of the show still waiting counts.
int gShown = 0;
// Zero means no video is waiting; show numbers start at 1.
int gWaiting = 0;

} // namespace

bool ServicesNative::ShowRewardedVideo() {
    if (!IsRewardedVideo()) return false;
    const int show = ++gShown;
    // Set before Show, so an answer given inside that call is still accepted. If show 2 starts
    // while 1 waits, a late answer from 1 is dropped.
    gWaiting = show;
    ++Native::mVideosShown;
    tv::Services::EngineAds().Show(kPlacement, [show](tv::AdResult result) {
        if (gWaiting != show) {
            tv::Log::Info("Vessa ad answer to a video no longer shown dropped");
            return;
        }
        gWaiting = 0;
        HandleShowResult(result);
    });
    return true;
}

bool ServicesNative::IsRewardedVideo() { return tv::Services::EngineAds().IsReady(kPlacement); }

void ServicesNative::HandleShowResult(tv::AdResult result) {
    switch (result) {
    case tv::AdResult::Finished:
        // Only a finished video earns the gift; the result callback below runs for the other
        // results too.
        Native::AdRevardedVideoGift();
        tv::Log::Info("Vessa ad was successfully shown.");
        break;
    case tv::AdResult::Skipped: tv::Log::Info("Vessa ad was skipped before reaching the end."); break;
    case tv::AdResult::Failed: tv::Log::Warning("Vessa ad failed to be shown."); break;
    }
    Native::onRewardedVideoResult(result);
}

bool ServicesNative::IsShowingVideo() { return gWaiting != 0; }

// gShown keeps counting, so an answer from before the reset cannot match a later show.
void ServicesNative::Reset() { gWaiting = 0; }
