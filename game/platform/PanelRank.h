#pragma once
#include "game/platform/Bridge.h"
#include "game/ui/PanelMain.h"

// The games-service page (a child of the options).
class PanelRank : public PanelMain {
    TV_COMPONENT(PanelRank)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Back() override;
    void SetState(RankConnectionState state) { mState = state; }
    RankConnectionState mState = RankConnectionState::Disconnected;
};
