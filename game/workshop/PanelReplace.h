#pragma once
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

class DetachedItem;
class UnitData;

// One part offered as the replacement of a red part.
class UnitItem : public tv::Component {
    TV_COMPONENT(UnitItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &UnitItem::OnClick);
    }

    const UnitData* mUnitData = nullptr;
    tv::Ref<tv::Text> mName;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Button> mButton;

    void Awake() override;
    void Set(const UnitData* unit);
    // The player's pick: right marks the part new, wrong says so; both go back to the list.
    void OnClick();
    static void ShowDetached();

private:
    void FindChildren();
    bool mFound = false;
};

// The catalogue parts of the red part's category; the premium variants when the job asks for one.
class PanelReplace : public Panel {
    TV_COMPONENT(PanelReplace)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("OnCancel", &PanelReplace::OnCancel);
    }

    std::vector<tv::Ref<UnitItem>> mItems;
    tv::Ref<tv::RectTransform> mItemsContent;

    void Awake() override;
    void Hide() override;
    void Set(DetachedItem* selected);
    void Add(const UnitData* unit, const UnitData* premiumPart, DetachedItem* selected);
    void OnCancel();
};
