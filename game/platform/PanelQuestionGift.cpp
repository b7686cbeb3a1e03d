/*
 * Offers the gift held in Native and passes the answer back there. Show rebuilds the text, the
 * visible gift group and the count from Native's current values, so the gift must be set before
 * the panel is shown. Both answers hide the panel and the offer; only yes asks for a video.
 */
#include "game/platform/PanelQuestionGift.h"

#include "game/core/Audio.h"
#include "game/platform/Native.h"
#include "game/texts/Localization.h"

#include <string>

namespace {

// An absent object gives an empty reference, which the later steps skip.
template <class T>
tv::Ref<T> Child(tv::SceneObject* root, const char* path) {
    tv::SceneObject* o = root->Find(path);
    return o ? tv::Ref<T>(o->GetComponent<T>()) : tv::Ref<T>();
}

void SetActive(const tv::Ref<tv::RectTransform>& group, bool active) {
    if (tv::RectTransform* r = group.get()) r->gameObject()->SetActive(active);
}

} // namespace

void PanelQuestionGift::Awake() {
    Panel::Awake();
    tv::SceneObject* root = gameObject();
    mQuestion = Child<tv::Text>(root, "Question");
    mGiftCoins = Child<tv::RectTransform>(root, "GiftCoins");
    mGiftCoinsCount = Child<tv::Text>(root, "GiftCoins/Count");
    mGiftCash = Child<tv::RectTransform>(root, "GiftCash");
    mGiftCashCount = Child<tv::Text>(root, "GiftCash/Count");
}

void PanelQuestionGift::Start() {
    Panel::Start();
    SetQuestion();
}

void PanelQuestionGift::SetQuestion() {
    if (tv::Text* t = mQuestion.get()) t->SetText(Localization::Get(TranslateState::AdvertisingMore));
}

void PanelQuestionGift::Show() {
    Panel::Show();
    // Again at every showing: the language may have changed since the start.
    SetQuestion();
    // Both groups go off first, so the one from an earlier showing cannot stay beside the new one.
    SetActive(mGiftCoins, false);
    SetActive(mGiftCash, false);
    // Any type other than Cash is shown as coins. A Cash gift of 50 turns on GiftCash and writes
    // "50" there.
    const bool cash = Native::mGiftType == GiftState::Cash;
    SetActive(cash ? mGiftCash : mGiftCoins, true);
    if (tv::Text* t = (cash ? mGiftCashCount : mGiftCoinsCount).get()) t->SetText(std::to_string(Native::mGiftCount));
}

void PanelQuestionGift::OnYes() {
    // A second tap while the panel is hiding would otherwise ask for another video.
    if (IsHiding()) return;
    Hide();
    Audio::PlayOneTime(SoundType::Tap);
    Native::AdShowRevardedVideo();
    Native::AdRevardedVideoGiftHide();
}

void PanelQuestionGift::OnNo() {
    if (IsHiding()) return;
    Hide();
    Native::AdRevardedVideoGiftHide();
    Audio::PlayOneTime(SoundType::Tap);
}
