#pragma once
#include "engine/ui/Graphic.h"
#include "game/ui/PanelMain.h"

// The game settings page (a child of the options): the graphics quality buttons.
class PanelGameSettings : public PanelMain {
    TV_COMPONENT(PanelGameSettings)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
        b.Field("mButtonLow", &PanelGameSettings::mButtonLow);
        b.Field("mButtonMedium", &PanelGameSettings::mButtonMedium);
        b.Field("mButtonHigh", &PanelGameSettings::mButtonHigh);
        b.Handler("SetLow", &PanelGameSettings::SetLow);
        b.Handler("SetMedium", &PanelGameSettings::SetMedium);
        b.Handler("SetHigh", &PanelGameSettings::SetHigh);
    }

    tv::Ref<tv::Image> mButtonLow;
    tv::Ref<tv::Image> mButtonMedium;
    tv::Ref<tv::Image> mButtonHigh;

    void Awake() override;
    void Start() override;
    void Back() override;
    void SetLow() { ApplyQuality(0); }
    void SetMedium() { ApplyQuality(1); }
    void SetHigh() { ApplyQuality(2); }

    // Sets the player's and the engine's quality (0..2) and the post-processing that follows it;
    // with a settings page in the scene its chosen button is marked too.
    static void ApplyQuality(int quality);

private:
    void MarkButtons();
};
