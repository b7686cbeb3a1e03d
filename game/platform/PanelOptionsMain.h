/*
 * Declares the options' first page, whose reflected handlers let the scene's buttons call it by
 * name.
 */
#pragma once
#include "engine/ui/Graphic.h"
#include "game/ui/PanelMain.h"

// The options' first page: the games-service rank button and the links to the other pages.
class PanelOptionsMain : public PanelMain {
    TV_COMPONENT(PanelOptionsMain)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
        b.Handler("OnRank", &PanelOptionsMain::OnRank);
        b.Handler("OnFacebook", &PanelOptionsMain::OnFacebook);
        b.Handler("OnClick", &PanelOptionsMain::OnClick);
    }

    // Awake fills these from the scene, and they stay null where an object is absent.
    // PanelRank::SetState colours mRank and mRankIcon from outside.
    tv::Ref<tv::Image> mRank;
    tv::Ref<tv::Image> mRankIcon;
    tv::Ref<tv::Image> mFacebook;
    tv::Ref<tv::Image> mFacebookIcon;
    tv::Ref<tv::Image> mMoreGames;

    void Awake() override;
    void Back() override;
    void OnRank();
    void RankYes();
    void OnFacebook();
    void FacebookYes() {}
    void OnClick();
};
