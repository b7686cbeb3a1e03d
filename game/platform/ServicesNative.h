#pragma once
#include "engine/platform/Services.h"

// The engine's rewarded-video ads service, placement "rewardedVideo". First choice for rewarded
// videos.
class ServicesNative {
public:
    static bool ShowRewardedVideo();
    static bool IsRewardedVideo();
    // The result of a shown video.
    static void HandleShowResult(tv::AdResult result);

    // A shown video has not answered yet.
    static bool IsShowingVideo();
    static void Reset();
};
