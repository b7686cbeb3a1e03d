#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

#include <memory>

#include <nlohmann/json.hpp>

class Order;
class AuctionItem;

// The bidding dialog of one auction job: the player against two rivals whose hidden maxima are
// drawn in Set. Every bid restarts the timer; when it runs out the top bidder wins. Set, then
// Show. The rivals answer only while the panel is open.
class PanelAuction : public Panel {
    TV_COMPONENT(PanelAuction)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onBidUp", &PanelAuction::onBidUp);
        b.Handler("onCoins", &PanelAuction::onCoins);
        b.Handler("onCancel", &PanelAuction::onCancel);
    }

    std::shared_ptr<Order> mOrder;
    tv::Ref<AuctionItem> mAuctionItem;
    tv::Ref<tv::Image> mClient1;
    tv::Ref<tv::Image> mClient2;
    tv::Ref<tv::RectTransform> mCarRect;
    tv::Ref<tv::Text> mPriceBaseInfo;
    tv::Ref<tv::Text> mPriceActualInfo;
    tv::Ref<tv::Text> mPriceProfitInfo;
    tv::Ref<tv::Text> mPriceBase;
    tv::Ref<tv::Text> mPriceActual;
    tv::Ref<tv::Text> mPriceProfit;
    tv::Ref<tv::Text> mPlayerPriceInfo;
    tv::Ref<tv::Text> mClient1PriceInfo;
    tv::Ref<tv::Text> mClient2PriceInfo;
    tv::Ref<tv::Text> mBidUpPriceInfo;
    tv::Ref<tv::Text> mCoins;
    tv::Ref<tv::Image> mTimer;
    tv::Ref<tv::Button> mBidUp;
    tv::Ref<tv::Button> mBuyCoins;
    tv::Ref<tv::Button> mCancel;
    int mPrice = 0;
    int mPlayerPrice = 0;
    int mClient1MaxPrice = 0;
    int mClient2MaxPrice = 0;
    int mBitUpPlayerPrice = 0;
    int mBitUpClientPrice = 0;
    int mWhoBitUp = 0;
    float mTime = 0.0f;
    float mTimeToBit = 5.0f;
    tv::Color mColorNormal{1.0f, 1.0f, 1.0f, 1.0f};
    tv::Color mColorDisabled{1.0f, 1.0f, 1.0f, 0.3f};
    static const tv::Color mPriceColor;
    bool mStopped = false;
    bool mBuyByCoins = false;

    // The dialog as the script driver's dump shows it (null while it is closed).
    static nlohmann::json DumpState();

    void Awake() override;
    void Start() override;
    // Opens the dialog and lets the rivals answer the opening bid at once.
    void Show() override;
    // Closing stops the rivals' pending answer.
    void Hide() override;
    void HideSilent() override;
    void Update() override;

    void Set(const std::shared_ptr<Order>& order, AuctionItem* item);
    // The opening figures from the rivals' maxima (as Set draws them).
    void SetPrices(int price, int client1Max, int client2Max);
    void ClientBidUp(float waitTime);
    void StopClientBidUp();
    bool ClientBidPending() const { return mBidRoutine != 0; }
    void SetBitUp(int who);
    void EnableBitUpPlayer();

    void onBidUp();
    void onCoins();
    void onCancel();
    void SetCar();
    void onNo();
    void onReplace();
    void onCoinsYes();
    void onCoinsNo();

private:
    tv::Routine ClientBidUpRoutine(float waitTime, int gen);
    void RivalAnswers();
    void TimeIsUp();
    void PutOnLift();
    // Marks the job won and parks it, off the board.
    void Win();
    // The won job still waits in the parking for the answer to the question after the win.
    bool WonParked() const;
    // The won auction job, once; none when it was already taken or left the parking.
    std::shared_ptr<Order> TakeWon();
    void SetEntryTiming(bool timing);
    void RemoveFromBoard(const std::shared_ptr<Order>& order);
    int mBidRoutine = 0;
    int mBidGen = 0;
    int mBidWaiting = 0;
    bool mWon = false;
};
