#pragma once
#include "engine/ui/Selectable.h"
#include "game/ui/PanelMain.h"

// The bar under the menu pages, with Back and Home.
class PanelBottom : public PanelMain {
    TV_COMPONENT(PanelBottom)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
        b.Handler("BottomBack", &PanelBottom::BottomBack);
    }

    tv::Ref<tv::Button> mBack;
    tv::Ref<tv::Button> mHome;

    void Awake() override;
    void Show() override;
    void Hide() override;
    void HideSilent() override;
    // The Home button's action.
    void Home() override;
    // The Back button's action: the open child page's Back, else the open page's.
    void BottomBack();
    void SetHomeActive(bool state);
};
