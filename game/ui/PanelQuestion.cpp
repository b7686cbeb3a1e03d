/*
 * Fills a yes/no dialog with a localized question and two callbacks, then runs the callback that
 * matches the answer. Both answers hide the dialog before calling back, so a callback that shows
 * it again with a new question does not have that showing hidden straight after.
 */
#include "game/ui/PanelQuestion.h"

#include "game/core/Audio.h"
#include "game/minigames/Tutorial.h"
#include "game/texts/Localization.h"

void PanelQuestion::Awake() {
    Panel::Awake();
    tv::SceneObject* text = gameObject()->Find("Question");
    mQuestion = text ? text->GetComponent<tv::Text>() : nullptr;
}

void PanelQuestion::Set(TranslateState state, EventQuestion yes, EventQuestion no) {
    if (tv::Text* t = mQuestion.get()) t->SetText(Localization::Get(state));
    onYes = std::move(yes);
    onNo = std::move(no);
}

void PanelQuestion::Set(TranslateState state, EventQuestion yes, EventQuestion no, int val) {
    if (tv::Text* t = mQuestion.get()) t->SetText(Localization::Get(state, val));
    onYes = std::move(yes);
    onNo = std::move(no);
}

void PanelQuestion::OnYes() {
    // A second tap during the hide is dropped, so yes and no cannot both run.
    if (IsHiding()) return;
    Hide();
    // A copy: the callback may set the dialog again.
    if (EventQuestion yes = onYes) yes();
    Audio::PlayOneTime(SoundType::Tap);
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

void PanelQuestion::OnNo() {
    if (IsHiding()) return;
    Hide();
    if (EventQuestion no = onNo) no();
    Audio::PlayOneTime(SoundType::Tap);
}
