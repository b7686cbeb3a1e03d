/*
 * Handles the first options page. The rank button either opens the rank page or, when the service
 * is not connected, asks first and connects only after a yes, through RankYes.
 */
#include "game/platform/PanelOptionsMain.h"

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/core/Helper.h"
#include "game/platform/Bridge.h"
#include "game/platform/GamesService.h"
#include "game/platform/PanelRank.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"

namespace {
// Null when the path or the image is absent; PanelRank::SetState tests the rank images before
// colouring them.
tv::Image* ImageAt(tv::SceneObject* page, const char* path) {
    tv::SceneObject* o = page->Find(path);
    return o ? o->GetComponent<tv::Image>() : nullptr;
}
} // namespace

void PanelOptionsMain::Awake() {
    PanelMain::Awake();
    mRank = ImageAt(gameObject(), "Rank");
    mRankIcon = ImageAt(gameObject(), "Rank/Icon");
    mFacebook = ImageAt(gameObject(), "Facebook");
    mFacebookIcon = ImageAt(gameObject(), "Facebook/Icon");
    mMoreGames = ImageAt(gameObject(), "ButtonMoreGames");
}

void PanelOptionsMain::Back() {
    // This is the page that the sibling pages go back to, so going back from here leaves through
    // Home.
    Home();
}

void PanelOptionsMain::OnRank() {
    Audio::Play(SoundType::Tap);
    tv::Log::Info("OnRank");
    if (VessaNative::IsRankConnected()) {
        SelectChildPanel(Interface::mPanelRank.get());
        return;
    }
    if (PanelQuestion* question = Interface::mPanelQuestion.get()) {
        // The yes callback finds the page again through Interface, as it runs only once the player
        // answers. A no changes nothing.
        question->Set(Helper::IsAndroid() ? TranslateState::QuestionGooglePlayEnable
                                          : TranslateState::QuestionGameCenterEnable,
                      [] {
                          if (PanelOptionsMain* page = Interface::mPanelOptionsMain.get()) page->RankYes();
                      },
                      [] {});
        question->Show();
    }
}

void PanelOptionsMain::RankYes() {
    tv::Log::Info("RankYes");
    GPAchiv::instance.ConnectToGP();
}

void PanelOptionsMain::OnFacebook() {
    Audio::Play(SoundType::Tap);
}

void PanelOptionsMain::OnClick() {
    Audio::PlayOneTime(SoundType::Tap);
}
