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

// The settlement of the job on the lift: its figures count up one after the other, then a way
// out pays it (or keeps the bike), takes the bike off the lift and saves. Set, then Show.
class PanelEndOrder : public Panel {
    TV_COMPONENT(PanelEndOrder)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onAccept", &PanelEndOrder::onAccept);
        b.Handler("onAcceptPremium", &PanelEndOrder::onAcceptPremium);
        b.Handler("onAddToColection", &PanelEndOrder::onAddToColection);
    }

    tv::Ref<tv::Button> mButton;
    tv::Ref<tv::RectTransform> mCarRect;
    tv::Ref<tv::Text> mTitle;
    tv::Ref<tv::Text> mPointsCount;
    tv::Ref<tv::Text> mService;
    tv::Ref<tv::Text> mServiceCount;
    tv::Ref<tv::Text> mTotalTitle;
    tv::Ref<tv::Text> mTotalCount;
    tv::Ref<tv::Text> mCosts;
    tv::Ref<tv::Text> mCostsCount;
    tv::Ref<tv::Text> mSale;
    tv::Ref<tv::Text> mSaleCount;
    tv::Ref<tv::Text> mProfit;
    tv::Ref<tv::Text> mProfitCount;
    tv::Ref<tv::Text> mBonus;
    tv::Ref<tv::Text> mBonusWorkshop;
    tv::Ref<tv::Text> mBonusWorkshopCount;
    tv::Ref<tv::Text> mBonusTime;
    tv::Ref<tv::Text> mBonusTimeCount;
    int mPointsValue = 0;
    int mServiceValue = -1;
    int mCostsValue = -1;
    int mSaleValue = -1;
    int mSaleTotal = 0;
    int mProfitValue = -1;
    int mProfitTotal = 0;
    int mTimeValue = -1;
    int mTimeTotal = 0;
    int mWorkshopValue = -1;
    int mWorkshopTotal = 0;
    int mTotalValue = -1;
    int mTotal = 0;
    float mTimer = 0.02f;
    tv::Ref<tv::SceneObject> AdsButton;
    tv::Ref<tv::Button> AddToCollectionButton;
    tv::Ref<tv::Animator> mTotalAnimator;

    // The job being settled; none once a way out has taken it.
    std::shared_ptr<Order> mOrder;


    // The dialog as the script driver's dump shows it (null while it is closed).
    static nlohmann::json DumpState();

    void Awake() override;
    void Start() override;
    void Show() override;
    void HideSilent() override;
    void Update() override;

    // Fills the dialog for the job on the lift.
    void Set();
    // One counting step of one figure; the new figure.
    int SetCounter(int counter, int value, tv::Text* ui);
    // x × rank ÷ 100, rounded down as the settlement pays it.
    static int Bonus(int x, int rank);

    // The ways out; each acts once per settlement.
    void onAccept();
    // Pays the single settlement at once and starts the rewarded video; the second earnings
    // (positive ones only) follow when the video was watched to the end.
    void onAcceptPremium();
    // The double pay's video has not answered yet.
    static bool DoublePayWaiting();
    void onAddToColection();

    // What the accept pays and what the double pay adds on a watched video.
    int Pay() const;
    int PayNoAchievement() const;
    int Earnings() const;

private:
    enum class WayOut { Accept, Premium, Collection };
    bool Settle(WayOut way);
    tv::Routine CzeckNetwork();
    bool Counting();
    void SetButtonTint(bool usable);
    void LayOutRows();
    float mFirstRowY = 0.0f;
    int mNetwork = 0;
};
