#include "game/career/PanelEndStatistic.h"

#include "game/core/Audio.h"

void PanelEndStatistic::Awake() {
    Panel::Awake();
}

void PanelEndStatistic::Show() {
    Panel::Show();
}

void PanelEndStatistic::onClick() {
    if (IsHiding()) return;
    Hide();
    Audio::PlayOneTime(SoundType::Tap);
}
