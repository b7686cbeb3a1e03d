#pragma once
#include "game/platform/Native.h"

#include <nlohmann/json.hpp>

// Pays rewarded-video gifts. While the player rides the workshop's top bar is not there: the gift
// is paid and counted at once, the top bar is refreshed when the workshop is back.
class AdsGift {
public:
    // The player rides: the workshop scene was left (set when it goes, cleared by its start).
    static bool mRiding;
    static bool mRefreshPending; // a gift was paid while riding

    static void Pay(GiftState type, int count);
    // The workshop scene has started again: an offer left open with the last one is gone.
    static void WorkshopBack();
    // No offer is made while a tutorial runs; an open one steps aside until it ends.
    static bool CanOffer();
    static void FollowTutorial();
    // The gift offer, the videos waiting for an answer and the paid gifts, for `dump`.
    static nlohmann::json DumpJson();
    static void Reset();

    static int mPaidCount; // gifts paid this run
};
