/*
 * Fills and shows the pop-up for a reached statistic: Set binds the texts and trophy picture, Show
 * adds the sound, and a tap closes it.
 */
#include "game/career/PanelEndStatistic.h"

#include "game/career/Achievement.h"
#include "game/career/CareerCards.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/texts/Localization.h"

using namespace career_cards;

void PanelEndStatistic::Awake() {
    Panel::Awake();
    tv::SceneObject* root = gameObject();
    mTitle.Reset(ChildComponent<tv::Text>(root, "Title"));
    mInfo.Reset(ChildComponent<tv::Text>(root, "Info"));
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
}

void PanelEndStatistic::Set(const std::shared_ptr<Achievement>& statistic) {
    mStatistic = statistic;
    SetText(mTitle.get(), Localization::Get(TranslateState::CongratulationsStatistic));
    // Without a statistic or its row only the title changes; the info and picture keep their
    // former content.
    if (!statistic || !statistic->mData) return;
    SetText(mInfo.get(), Localization::Get(statistic->mData->mName, statistic->mCount));
    if (tv::Image* icon = mIcon.get()) {
        icon->sprite = Content::GetIcon("Statistics_" + ToString(statistic->mData->mType));
        icon->SetNativeSize();
    }
}

void PanelEndStatistic::Show() {
    ShowSilent();
    Audio::PlayOneTime(SoundType::Popup);
}

void PanelEndStatistic::onClick() {
    // Ignores taps while the pop-up is closing or not listed, so one showing plays one tap sound.
    if (IsHiding() || !IsListed()) return;
    Hide();
    Audio::PlayOneTime(SoundType::Tap);
}
