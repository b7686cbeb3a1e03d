/*
 * Shows a translated loading text, starts the background load of the main scene and turns its
 * progress into a percentage each frame.
 */
#include "game/frame/Loading.h"

#include "game/platform/PanelGameSettings.h"
#include "game/texts/Localization.h"

#include <algorithm>
#include <cmath>

void Loading::Awake() {
    if (tv::SceneObject* o = tv::SceneManager::Find("/Canvas/Panel/Loading")) mLoading = o->GetComponent<tv::Text>();
}

void Loading::Start() {
    // The saved language has to be applied before the table is filled and the text is fetched.
    PanelGameSettings::ApplySavedLanguage();
    Localization::Init();
    if (mLoading) mLoading->SetText(Localization::Get(TranslateState::Loading));
    mAsync = tv::SceneManager::LoadSceneAsync("Main");
}

int Loading::Percent(float progress) {
    // Written as a negated test so that NaN also gives 0.
    if (!(progress > 0.0f)) return 0;
    // In doubles, so 0.9 of a float reaches 100 before the clamp.
    const double p = std::ceil(static_cast<double>(progress) * 100.0 / 0.9 - 1e-9);
    // Progress of 0.45 shows 50; 0.9 works out at 100 and is held at 99.
    return static_cast<int>(std::clamp(p, 0.0, 99.0));
}

void Loading::Update() {
    if (mAsync && ValueText) ValueText->SetText(std::to_string(Percent(mAsync->progress)) + "%");
}
