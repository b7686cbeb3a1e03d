/*
 * Ties numbered buttons to store addresses kept in the platform settings. The address is read both
 * when Start enables or greys a button and when it is pressed.
 */
#include "game/platform/PanelMoreGames.h"

#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/ui/Selectable.h"
#include "game/core/Audio.h"
#include "game/core/Helper.h"
#include "game/platform/PanelOptions.h"
#include "game/ui/Interface.h"

std::string PanelMoreGames::Address(int n) {
    // Devices that are neither iPhone nor Android use the "common" section, where game 2 is
    // "moreGames" "Game2".
    const char* platform = Helper::IsIphone() ? "iphone" : Helper::IsAndroid() ? "android" : "common";
    return tv::PlatformServices::Setting(platform, "moreGames", "Game" + std::to_string(n));
}

void PanelMoreGames::Start() {
    PanelMain::Start();
    for (int n = 1; n <= kGames; ++n) {
        tv::SceneObject* game = gameObject()->Find("Game" + std::to_string(n));
        tv::Button* button = game ? game->GetComponent<tv::Button>() : nullptr;
        // A scene may hold fewer buttons than kGames; the missing ones are passed over.
        if (!button) continue;
        const bool open = !Address(n).empty();
        tv::Image* icon = nullptr;
        if (tv::SceneObject* i = game->Find("Icon")) icon = i->GetComponent<tv::Image>();
        Interface::SetButton(button, icon, open);
    }
}

void PanelMoreGames::OpenGame(int n) {
    Audio::PlayOneTime(SoundType::Tap);
    const std::string address = Address(n);
    // Without an address a press only plays the tap.
    if (!address.empty()) tv::Application::OpenURL(address);
}

void PanelMoreGames::Back() {
    if (PanelOptions* c = Interface::mPanelOptions.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
