#pragma once
#include "game/ui/PanelMain.h"

// The more-games page (a child of the options).
class PanelMoreGames : public PanelMain {
    TV_COMPONENT(PanelMoreGames)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
        b.Handler("OnGame1", &PanelMoreGames::OnGame1);
        b.Handler("OnGame2", &PanelMoreGames::OnGame2);
        b.Handler("OnGame3", &PanelMoreGames::OnGame3);
        b.Handler("OnGame4", &PanelMoreGames::OnGame4);
        b.Handler("OnGame5", &PanelMoreGames::OnGame5);
        b.Handler("OnGame6", &PanelMoreGames::OnGame6);
    }

    void Back() override;
    // The links to the other games lead nowhere.
    void OnGame1() {}
    void OnGame2() {}
    void OnGame3() {}
    void OnGame4() {}
    void OnGame5() {}
    void OnGame6() {}
};
