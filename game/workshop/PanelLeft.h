#pragma once
#include "engine/ui/Text.h"
#include "game/ui/PanelSide.h"

// The left side panel of the service: the selected part's condition and its detach button.
class PanelLeft : public PanelSide {
    TV_COMPONENT(PanelLeft)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
        b.Handler("onDetach", &PanelLeft::onDetach);
    }

    tv::Ref<tv::Text> mPercent;

    void Awake() override;
    // The condition text of the registered panel.
    static void SetPercent(int count);
    // Detaches the selected part, or explains which part is in the way.
    void onDetach();
};
