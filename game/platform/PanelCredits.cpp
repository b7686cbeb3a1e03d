/*
 * Fills the credits page with localized texts and scrolls them upwards in an endless loop. Awake
 * looks up the parts by path, Start sets the texts, ShowSilent puts the block at its starting
 * height and Update moves it each frame. A part that is not found is left out.
 */
#include "game/platform/PanelCredits.h"

#include "engine/core/Time.h"
#include "game/platform/PanelOptions.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"

namespace {
template <class T>
T* At(tv::SceneObject* root, const char* path) {
    // A null root, a wrong path and a missing component all give nullptr, so lookups can be
    // chained unchecked.
    tv::SceneObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}
} // namespace

void PanelCredits::Awake() {
    tv::SceneObject* page = gameObject();
    mPanelRect = At<tv::RectTransform>(page, "PanelRect");
    mInfoRect = At<tv::RectTransform>(page, "PanelRect/ScrollRect");
    tv::SceneObject* block = mInfoRect ? mInfoRect->gameObject() : nullptr;
    mPublisher = At<tv::Text>(block, "Publisher");
    mTeam = At<tv::Text>(block, "Team");
    mMusic = At<tv::Text>(block, "Music");
    mSpecial = At<tv::Text>(block, "Special");
    PanelMain::Awake();
}

void PanelCredits::Start() {
    PanelMain::Start();
    if (tv::Text* t = mPublisher.get()) t->SetText(Localization::Get(TranslateState::Publisher));
    if (tv::Text* t = mTeam.get()) t->SetText(Localization::Get(TranslateState::Team));
    if (tv::Text* t = mMusic.get()) t->SetText(Localization::Get(TranslateState::Music));
    if (tv::Text* t = mSpecial.get()) t->SetText(Localization::Get(TranslateState::CreditsSpecial));
}

void PanelCredits::ShowSilent() {
    // Starts a tenth of the page height down: -100 for a page 1000 high.
    if (mInfoRect && mPanelRect) mInfoRect->anchoredPosition = tv::Vec2(0.0f, -0.1f * mPanelRect->size().y);
    PanelMain::ShowSilent();
}

void PanelCredits::Back() {
    if (PanelOptions* c = Interface::mPanelOptions.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}

void PanelCredits::Update() { Scroll(tv::Time::deltaTime); }

void PanelCredits::Scroll(float dt) {
    if (!mInfoRect || !mPanelRect) return;
    tv::Vec2& pos = mInfoRect->anchoredPosition;
    pos += mMovement * dt * 50.0f;
    // Once the block has moved past its own height it restarts one page height below: 2000 high on
    // a page of 1000, it jumps from just over 2000 to -1000.
    if (pos.y > mInfoRect->size().y) pos = tv::Vec2(0.0f, -mPanelRect->size().y);
}
