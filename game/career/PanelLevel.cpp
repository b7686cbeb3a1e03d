#include "game/career/PanelLevel.h"

#include "game/core/Audio.h"
#include "game/core/Player.h"

void PanelLevel::Awake() {
    Panel::Awake();
}

void PanelLevel::Show() {
    Player::mInfoLevel = false;
    Panel::Show();
}

void PanelLevel::onClick() {
    if (IsHiding()) return;
    Hide();
    Audio::PlayOneTime(SoundType::Tap);
}
