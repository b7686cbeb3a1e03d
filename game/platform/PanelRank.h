#pragma once
#include "game/platform/RankConnectionState.h"
#include "game/ui/PanelMain.h"

// The games-service page (a child of the options), shown while the service is connected.
class PanelRank : public PanelMain {
    TV_COMPONENT(PanelRank)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
        b.Handler("OnLeaderboard", &PanelRank::OnLeaderboard);
        b.Handler("OnAchievements", &PanelRank::OnAchievements);
        b.Handler("OnDisconnect", &PanelRank::OnDisconnect);
    }

    static tv::Ref<PanelRank> instance;

    void Awake() override;
    void Back() override;
    void OnLeaderboard();
    void OnAchievements();
    void OnDisconnect();
    void RankDisconnect();

    // Colours the rank buttons of the options pages; works whether or not this page is shown.
    static void SetState(RankConnectionState type);
    // The state the rank buttons show now.
    static RankConnectionState mState;
};
