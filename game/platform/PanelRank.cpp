/*
 * Opens the service's leaderboard and achievements, and disconnects after a confirming question.
 * Apart from the page's own buttons, the static SetState records the connection state and paints
 * the rank images of two other pages, so it does not need this page to exist.
 */
#include "game/platform/PanelRank.h"

#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/platform/Bridge.h"
#include "game/platform/PanelGameSettings.h"
#include "game/platform/PanelOptions.h"
#include "game/platform/PanelOptionsMain.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"

tv::Ref<PanelRank> PanelRank::instance;

void PanelRank::Awake() {
    // Its own creation step: the page starts hidden, without the base page's set-up.
    instance = this;
    gameObject()->SetActive(false);
}

void PanelRank::Back() {
    if (PanelOptions* c = Interface::mPanelOptions.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}

void PanelRank::OnLeaderboard() {
    VessaNative::ShowLeaderboard();
    Audio::Play(SoundType::Tap);
}

void PanelRank::OnAchievements() {
    VessaNative::ShowAchievements();
    Audio::Play(SoundType::Tap);
}

void PanelRank::OnDisconnect() {
    if (PanelQuestion* question = Interface::mPanelQuestion.get()) {
        // The callbacks capture nothing: yes reaches the page through the static instance, and
        // does nothing if it is gone.
        question->Set(Helper::IsAndroid() ? TranslateState::QuestionGooglePlayDisable
                                          : TranslateState::QuestionGameCenterDisable,
                      [] {
                          if (PanelRank* page = instance.get()) page->RankDisconnect();
                      },
                      [] {});
        question->Show();
    }
    Audio::Play(SoundType::Tap);
}

void PanelRank::RankDisconnect() {
    // The connection may have ended while the question was open; then only the return to the
    // options remains.
    if (VessaNative::IsRankConnected()) {
        Player::mRank = false;
        VessaNative::RankDisconnect();
    }
    Back();
}

RankConnectionState PanelRank::mState = RankConnectionState::Disconnected;

void PanelRank::SetState(RankConnectionState type) {
    // Recorded even when neither page exists, so the options dump and other readers are not tied
    // to the pages.
    mState = type;
    // White stays only for a value outside the three named states.
    tv::Color color{1, 1, 1, 1};
    if (type == RankConnectionState::Connecting) color = Content::mColorYellow;
    else if (type == RankConnectionState::Connected) color = Content::mColorGreen;
    else if (type == RankConnectionState::Disconnected) color = Content::mColorRed;
    // Slots start null and stay so for an absent page. With only the settings page present,
    // Connected paints slots 2 and 3 green and skips 0 and 1.
    tv::Image* images[4] = {};
    if (PanelOptionsMain* main = Interface::mPanelOptionsMain.get()) {
        images[0] = main->mRank.get();
        images[1] = main->mRankIcon.get();
    }
    if (PanelGameSettings* settings = Interface::mPanelGameSettings.get()) {
        images[2] = settings->mRank.get();
        images[3] = settings->mRankIcon.get();
    }
    for (tv::Image* image : images)
        if (image) image->color = color;
}
