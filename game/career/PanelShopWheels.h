/*
 * Declares a page that refills its grid from OnEnable through Set, using the transform that Awake
 * has stored in mItems.
 */
#pragma once
#include "engine/ui/RectTransform.h"
#include "game/ui/PanelMain.h"

// A grid page of wheels part cards.
class PanelShopWheels : public PanelMain {
    TV_COMPONENT(PanelShopWheels)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    tv::Ref<tv::RectTransform> mItems; // "ScrollView/Items"

    void Awake() override;
    void OnEnable() override;
    void Back() override;
    void Set();
};
