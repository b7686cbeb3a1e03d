#pragma once
#include "game/ui/PanelMain.h"

// The options: a top menu page and container.
class PanelOptions : public PanelMain {
    TV_COMPONENT(PanelOptions)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    tv::Ref<PanelMain> mPanelMain; // "PanelOptionsMain"
    tv::Ref<PanelMain> mPanelGameSettings; // "PanelGameSettings"
    tv::Ref<PanelMain> mPanelCredits; // "PanelCredits"
    tv::Ref<PanelMain> mPanelMoreGames; // "PanelMoreGames"

    void Awake() override;
    void Start() override;
    void Show() override;
    void Hide() override;
    void HideSilent() override;

    // The dump key "prefs": the option values.
    static void RegisterDump();
};
