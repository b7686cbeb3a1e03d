#pragma once
#include "game/ui/PanelMain.h"

// The more-games page (a child of the options). Each of its six buttons opens its game's store
// page, whose address is a platform setting ("moreGames" "Game1" ... "Game6"); a button with no
// address is greyed out.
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

    static constexpr int kGames = 6;

    void Start() override;
    void Back() override;
    void OnGame1() { OpenGame(1); }
    void OnGame2() { OpenGame(2); }
    void OnGame3() { OpenGame(3); }
    void OnGame4() { OpenGame(4); }
    void OnGame5() { OpenGame(5); }
    void OnGame6() { OpenGame(6); }

    // The store address of game n (1..6) on this platform; empty when there is none.
    static std::string Address(int n);

private:
    void OpenGame(int n);
};
