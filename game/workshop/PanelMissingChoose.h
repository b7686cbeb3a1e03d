#pragma once
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

class Unit;
class UnitData;

// One offer for a missing part: new (green) or used (yellow), with its price in cash and coins.
class ChooseItem : public tv::Component {
    TV_COMPONENT(ChooseItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &ChooseItem::OnClick);
    }

    tv::Ref<tv::RectTransform> mRect;
    const UnitData* mUnit = nullptr;
    int mCashValue = 0;
    int mCoinsValue = 0;
    bool mOld = false;
    tv::Ref<tv::Image> mImage;
    tv::Ref<tv::Text> mName;
    tv::Ref<tv::Text> mPrice;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Text> mCoins;
    static const tv::Color mYellowDark, mYellowSelected;
    static const tv::Color mGreenDark, mGreenSelected;

    void Awake() override;
    void FindChildren();
    void Set(const UnitData* unit, bool old);
    void SetColor(bool selected);
    void OnClick();

private:
    bool mFound = false;
};

// Buys a part the bike came without, new or used, for cash or coins.
class PanelMissingChoose : public Panel {
    TV_COMPONENT(PanelMissingChoose)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onCash", &PanelMissingChoose::onCash);
        b.Handler("onCoins", &PanelMissingChoose::onCoins);
        b.Handler("onCancel", &PanelMissingChoose::onCancel);
    }

    tv::Ref<ChooseItem> mItemGreen;
    tv::Ref<ChooseItem> mItemYellow;
    tv::Ref<tv::Button> mCashButton;
    tv::Ref<tv::Button> mCoinsButton;
    tv::Ref<ChooseItem> mSelected;

    void Awake() override;
    void Show() override;
    void Hide() override;
    void Set(const UnitData* unit);
    void Select(ChooseItem* item);
    void SetCashButton(ChooseItem* item);
    void SetCoinsButton(bool enabled);
    // Marks the selected offer's part bought; false (logged) when the job has no such part.
    bool Buy();
    void onCash();
    void onCoins();
    void onYes();
    void CoinsEvent();
    void onCancel();

private:
    // The bike's part the selected offer is for, when the job lists it.
    Unit* Target() const;
    void FindChildren();
    bool mFound = false;
};
