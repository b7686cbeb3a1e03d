/*
 * Holds the child pages of the options and switches between them as a container. Awake collects
 * the children while the page is active, Start hides it, and Show hands the children to the
 * container before showing the page itself.
 */
#include "game/platform/PanelOptions.h"

#include "engine/core/Dump.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "game/core/Player.h"
#include "game/platform/Bridge.h"
#include "game/platform/GamesService.h"
#include "game/platform/RidePreferences.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"

void PanelOptions::Awake() {
    PanelMain::Awake();
    // Awake again, so that the child pages hide themselves now.
    gameObject()->SetActive(true);
    mPanelMain = FindChildPage("PanelOptionsMain");
    mPanelGameSettings = FindChildPage("PanelGameSettings");
    mPanelCredits = FindChildPage("PanelCredits");
    mPanelMoreGames = FindChildPage("PanelMoreGames");
}

void PanelOptions::Start() {
    PanelMain::Start();
    // Hidden only now, since Awake needs the page active for its children.
    gameObject()->SetActive(false);
}

void PanelOptions::Show() {
    ShowContainer({&mPanelMain, &mPanelGameSettings, &mPanelCredits, &mPanelMoreGames}, mPanelMain.get());
    PanelMain::Show();
}

void PanelOptions::Hide() {
    PanelMain::Hide();
    // The top panel is unlocked on this path only; HideSilent leaves its lock alone.
    PanelTop::Unlock();
}

void PanelOptions::HideSilent() {
    PanelMain::HideSilent();
    // The selected child is hidden along with the container; there may be none selected yet.
    if (PanelMain* child = mPanelChildSelected.get()) child->HideSilent();
}

void PanelOptions::RegisterDump() {
    // The callback captures nothing and reads static values when it runs, so a dump needs no
    // options page.
    tv::Dump::Register("prefs", [] {
        return nlohmann::json{{"music", Player::mMusic},
                              {"sound", Player::mSound},
                              {"quality", Player::mQuality},
                              {"language", tv::Application::systemLanguage},
                              {"controls", RidePreferences::TiltControls() ? "tilt" : "touch"},
                              {"rank", Player::mRank},
                              {"autoconn", tv::Prefs::GetInt(GPAchiv::kAutoConnect, 0)},
                              {"connection", RankConnectionName(VessaNative::mRankConnection)}};
    });
}
