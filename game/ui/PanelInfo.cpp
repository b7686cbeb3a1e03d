/*
 * Fills the one-button message dialog; closing it can notify the wrench view, and OK runs its
 * callback once the hide has started.
 */
#include "game/ui/PanelInfo.h"

#include "game/core/Audio.h"
#include "game/texts/Localization.h"

std::function<void()> PanelInfo::onWrenchNoticeClosed;

void PanelInfo::Awake() {
    Panel::Awake();
    tv::SceneObject* text = gameObject()->Find("Info");
    mInfo = text ? text->GetComponent<tv::Text>() : nullptr;
}

void PanelInfo::Set(TranslateState info, EventInfo ok) {
    if (tv::Text* t = mInfo.get()) t->SetText(Localization::Get(info));
    onOk = std::move(ok);
}

void PanelInfo::Set(TranslateState info) { Set(info, nullptr); }

void PanelInfo::Set(const std::string& info) {
    if (tv::Text* t = mInfo.get()) t->SetText(info);
}

void PanelInfo::Hide() {
    Panel::Hide();
    // The flag is cleared before the call, so a handler that hides the panel again is not called
    // twice.
    if (!mToolScrew) return;
    mToolScrew = false;
    if (onWrenchNoticeClosed) onWrenchNoticeClosed();
}

void PanelInfo::onClick() {
    if (IsHiding()) return;
    Hide();
    // Runs a copy, so the callback may replace onOk through Set.
    if (EventInfo ok = onOk) ok();
    Audio::PlayOneTime(SoundType::Tap);
}
