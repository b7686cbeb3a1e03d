/*
 * Declares a dialog that one offer at a time occupies: its price and callback are members, so a
 * new offer replaces the previous one.
 */
#pragma once
#include <functional>
#include <memory>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

class BuildingData;
class BuildingElementData;
class LicenceData;
class ToolData;

// The buy dialog of the career menus: an offer paid in cash or coins, or a thing shown without one.
class PanelBuy : public Panel {
    TV_COMPONENT(PanelBuy)
public:
    using EventBuy = std::function<void()>;

    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("OnBuyCash", &PanelBuy::OnBuyCash);
        b.Handler("OnCoins", &PanelBuy::OnCoins);
        b.Handler("OnCancel", &PanelBuy::OnCancel);
    }

    tv::Ref<tv::Text> mTitle;
    tv::Ref<tv::Text> mInfo;
    tv::Ref<tv::Button> mCashButton;
    tv::Ref<tv::Button> mCoinsButton;
    tv::Ref<tv::Text> mCashCount;
    tv::Ref<tv::Text> mCoinsCount;
    // Delivers the bought item, whether paid in cash or coins. The Set overloads without a
    // callback leave it unchanged and hide the buttons that lead to it.
    EventBuy onBuy;
    // Cash price of the current offer; the coin amount is computed from it on each use, not
    // stored.
    int mCash = 0;

    void Awake() override;

    void Set(const BuildingData& data, EventBuy buy);
    void Set(const BuildingData& data);
    void Set(const BuildingElementData& data, EventBuy buy);
    void Set(const BuildingElementData& data);
    void Set(const LicenceData& data, EventBuy buy);
    void Set(const LicenceData& data);
    void Set(const ToolData& data, EventBuy buy);
    void Set(const ToolData& data);

    // Replaces the info text, so it has to come after SetTexts.
    void SetInfo(int requiredLevel, int bonus);
    // With false it only hides the two buy buttons; prices and button states are left as they
    // were.
    void SetButtons(bool active);

    void OnBuyCash();
    void OnCoins();
    void onYesCoins();
    void CoinsEvent();
    void OnCancel();

private:
    void SetTexts(const std::string& title, const std::string& info);
};
