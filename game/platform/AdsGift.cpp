/*
 * Pays gifts and decides when the gift offer may be on screen. The riding flag joins the two:
 * while it is set, Pay postpones the top bar's refresh and no offer is made, and WorkshopBack
 * clears it and runs the refresh that was postponed.
 */
#include "game/platform/AdsGift.h"

#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/minigames/Tutorial.h"
#include "game/platform/KavloNative.h"
#include "game/platform/PanelLeftGift.h"
#include "game/platform/ServicesNative.h"
#include "game/ui/Interface.h"

#include <utility>

bool AdsGift::mRiding = false;
bool AdsGift::mRefreshPending = false;
int AdsGift::mPaidCount = 0;

void AdsGift::Pay(GiftState type, int count) {
    // Raised first, so the first gift is entered in the ledger cause as 1.
    ++mPaidCount;
    // Held back while riding: the refresh would reach the workshop's top bar.
    auto refresh = mRiding ? std::exchange(Player::onRefreshTop, nullptr) : Player::onRefreshTop;
    Ledger::Cause cause("gift", std::to_string(mPaidCount));
    if (type == GiftState::Cash) Player::SetCash(count);
    else Player::SetCoins(count);
    if (mRiding) {
        // The handler has to go back before leaving, or WorkshopBack would find nothing to call.
        Player::onRefreshTop = std::move(refresh);
        mRefreshPending = true;
    }
}

void AdsGift::WorkshopBack() {
    mRiding = false;
    // Its side panel went with the scene that showed it.
    Native::mGiftShowed = false;
    Native::mGiftTime = 0;
    if (!mRefreshPending) return;
    mRefreshPending = false;
    if (Player::onRefreshTop) Player::onRefreshTop();
}

// Nothing before the workshop has started: an offer of the last one may still be held.
bool AdsGift::CanOffer() { return !mRiding && !AnyTutorialRuns(); }

void AdsGift::FollowTutorial() {
    PanelLeftGift* panel = Interface::mPanelLeftGift.get();
    if (!panel || !Native::mGiftShowed || mRiding) return;
    const tv::Animator* animator = panel->mAnimator.get();
    // Being active is not enough: with an animator and controller the panel counts as shown when
    // its bool "state" is set, otherwise activity alone decides.
    const bool shown = panel->gameObject()->activeSelf() && (!animator || !animator->controller || animator->GetBool("state"));
    const bool show = CanOffer();
    // Acts just on a difference, so repeated calls do not keep calling Show or Hide.
    if (show == shown) return;
    if (show) panel->Show();
    else panel->Hide();
}

nlohmann::json AdsGift::DumpJson() {
    return {
        {"mGiftTime", Native::mGiftTime},
        {"mGiftTimeNoAd", Native::mGiftTimeNoAd},
        {"mGiftShowed", Native::mGiftShowed},
        {"mGiftType", Native::mGiftType == GiftState::Cash ? "Cash" : "Coins"},
        {"mGiftCount", Native::mGiftCount},
        {"doubleRevard", Native::doubleRevard},
        {"pendingAd", ServicesNative::IsShowingVideo()  ? "ServicesNative"
                      : KavloNative::IsShowingVideo() ? "KavloNative"
                                                      : ""},
        {"giftsPaid", mPaidCount},
        {"riding", mRiding},
        {"topRefreshPending", mRefreshPending},
    };
}

void AdsGift::Reset() {
    mRiding = false;
    mRefreshPending = false;
    mPaidCount = 0;
}
