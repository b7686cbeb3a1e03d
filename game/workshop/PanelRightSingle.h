#pragma once
#include <functional>

#include "engine/ui/Selectable.h"
#include "game/ui/PanelSide.h"

// The single-button side panel: whoever shows it binds what the button does.
class PanelRightSingle : public PanelSide {
    TV_COMPONENT(PanelRightSingle)
public:
    using EventClick = std::function<void()>;

    template <class B>
    static void Reflect(B& b) {
        PanelSide::Reflect(b);
        b.Handler("OnClick", &PanelRightSingle::OnClick);
        b.Handler("ToParking", &PanelRightSingle::ToParking);
        b.Handler("HideTutorial", &PanelRightSingle::HideTutorial);
    }

    tv::Ref<tv::Button> mButton;

    // What the single button does now: the action bound last.
    static EventClick onClick;
    void OnClick();

    void Awake() override;
    // Asks whether to move the bike on the lift to the parking.
    void ToParking();
    void onYes();
    void onNo() {}
    void HideTutorial() { Hide(); }
    void SetInteractable(bool interactable);
    // The next Show draws the button as a back arrow (a repair game) instead of the parking.
    void SetBack(bool back) { mBack = back; }
    void Show() override;

private:
    bool mBack = false;
    void ApplyLook(bool back);
};
