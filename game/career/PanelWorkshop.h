#pragma once
#include "game/ui/PanelMain.h"

// The workshop menu: a top menu page and container.
class PanelWorkshop : public PanelMain {
    TV_COMPONENT(PanelWorkshop)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
        b.Handler("OnClick", &PanelWorkshop::OnClick);
    }

    tv::Ref<PanelMain> mPanelMain; // "PanelWorkshopMain"
    tv::Ref<PanelMain> mPanelWorkshop; // "PanelWorkshopUpgrade"
    tv::Ref<PanelMain> mPanelTools; // "PanelTools"
    tv::Ref<PanelMain> mPanelLicense; // "PanelLicense"
    tv::Ref<PanelMain> mPanelShop; // "PanelShop"
    tv::Ref<PanelMain> mPanelParts; // "PanelParts"

    void Awake() override;
    void Start() override;
    void Show() override;
    void Hide() override;
    void HideSilent() override;
    // The tap sound of the menu's buttons.
    void OnClick();
};
