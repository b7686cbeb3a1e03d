#include "game/platform/PanelGameSettings.h"

#include "engine/render/RenderSettings.h"
#include "game/core/Player.h"
#include "game/platform/PanelOptions.h"
#include "game/ui/Interface.h"
#include "game/ui/PostProcesManager.h"

namespace {
const tv::Color kChosen{1.0f, 0.62f, 0.16f, 1.0f};
const tv::Color kOther{0.42f, 0.45f, 0.5f, 1.0f};
} // namespace

void PanelGameSettings::Awake() {
    PanelMain::Awake();
}

void PanelGameSettings::Start() {
    PanelMain::Start();
    MarkButtons();
}

void PanelGameSettings::Back() {
    if (PanelOptions* c = Interface::mPanelOptions.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}

void PanelGameSettings::ApplyQuality(int quality) {
    if (quality < 0 || quality > 2) return;
    Player::mQuality = quality;
    tv::QualitySettings::SetLevel(quality);
    if (PanelGameSettings* page = Interface::mPanelGameSettings.get()) page->MarkButtons();
    if (PostProcesManager* post = PostProcesManager::instance.get()) post->SetQuality();
}

void PanelGameSettings::MarkButtons() {
    const tv::Ref<tv::Image>* buttons[] = {&mButtonLow, &mButtonMedium, &mButtonHigh};
    for (int i = 0; i < 3; ++i)
        if (tv::Image* image = buttons[i]->get()) image->color = i == Player::mQuality ? kChosen : kOther;
}
