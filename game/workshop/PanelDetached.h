#pragma once
#include <vector>

#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

class GameInput;
class Unit;
class UnitData;

// One row of the detached-parts list: a part off the bike, coloured by its status.
class DetachedItem : public tv::Component {
    TV_COMPONENT(DetachedItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &DetachedItem::OnClick);
    }

    tv::Ref<Unit> mUnit;
    tv::Ref<tv::RectTransform> mRect;
    tv::Ref<tv::Image> mImage;
    tv::Ref<tv::Text> mName;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Button> mButton;
    static const tv::Color mRedDark, mRedSelected;
    static const tv::Color mYellowDark, mYellowSelected;
    static const tv::Color mGreenDark, mGreenSelected;
    static const tv::Color mMissing;

    void Awake() override;
    void Set(Unit* unit);
    void Set(const UnitData* data);
    void SetColor(bool selected);
    void OnClick();

private:
    void FindChildren();
    bool mFound = false;
};

// The parts off the bike on the lift, one row each, with the actions the selected row allows.
class PanelDetached : public Panel {
    TV_COMPONENT(PanelDetached)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("OnReplace", &PanelDetached::OnReplace);
        b.Handler("OnRepair", &PanelDetached::OnRepair);
        b.Handler("OnAttach", &PanelDetached::OnAttach);
        b.Handler("onCoins", &PanelDetached::onCoins);
        b.Handler("OnCancel", &PanelDetached::OnCancel);
    }

    std::vector<tv::Ref<DetachedItem>> mItems;
    tv::Ref<DetachedItem> mSelected;
    tv::Ref<GameInput> inp;
    tv::Ref<tv::RectTransform> mItemsContent;
    tv::Ref<tv::Button> mReplace, mRepair, mAttach, mAttachAll;
    tv::Ref<tv::Image> mIconReplace, mIconRepair, mIconAttach, mIconAttachAll;

    void Awake() override;
    void Start() override;
    void Show() override;

    // The rows of the interface's list (nothing without one). A part has one row at most.
    static void Add(Unit* unit);
    static void Remove(Unit* unit);
    static void RemoveAll();
    void AddRow(Unit* unit);
    void RemoveRow(Unit* unit);
    void RemoveRows();
    void RefreshItems();
    void Select(DetachedItem* item);
    DetachedItem* Get(const Unit* unit) const;
    void Replace(Unit* unitOld, Unit* unitNew);

    void OnReplace();
    void OnRepair();
    void OnAttach();
    void onCoins();
    void OnCancel();
    void SetReplaceButton(bool state);
    void SetRepairButton(bool state);
    void SetAttachButton(bool state);
    void SetAttachAllButton();
    void onYes();
    void CoinsEvent();

private:
    void FindChildren();
    void SetInput(bool state);
    // Drops the row from the list and parks it in the pool.
    void Release(DetachedItem* item);
    bool mFound = false;
};
