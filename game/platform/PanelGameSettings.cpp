/*
 * Runs the settings page: it finds its widgets in Awake, fills them in Start, and turns button and
 * slider events into changes of the player's values, the preferences and the engine settings. The
 * static functions also work with no page in the scene: they reach it through Interface and skip
 * its part when it is null. Button colours are always worked out from the stored quality and
 * steering, so a setter stores its value first and repaints afterwards. A language change is
 * stored, then applied to the texts, and ends in a scene load.
 */
#include "game/platform/PanelGameSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Data.h"
#include "game/core/Audio.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/platform/Bridge.h"
#include "game/platform/GamesService.h"
#include "game/platform/PanelOptions.h"
#include "game/platform/RidePreferences.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PostProcesManager.h"

#include <algorithm>

std::function<void(bool)> PanelGameSettings::onCarMaterial;

namespace {
// The code is what the preferences keep. The name is shown as written, in its own language, so it
// never goes through Localization.
struct LanguageChoice {
    const char* code;
    const char* name;
};
// The language button steps through this order. Entry 0 is also the fallback of LanguageIndex, so
// putting another language first changes what an unmatched system language shows.
const LanguageChoice kLanguages[] = {
    {"en", "English"}, {"pl", "Polski"},   {"de", "Deutsch"}, {"fr", "Français"}, {"es", "Español"},
    {"it", "Italiano"}, {"ru", "Русский"}, {"ja", "日本語"},  {"zh", "中文"},
};
// The choice that the game's current language reads.
int LanguageIndex() {
    const std::string code = tv::Application::systemLanguage;
    // Both sides go through FromCode, so codes that it maps to the same value count as one
    // language; SetLanguage compares the text exactly.
    for (int i = 0; i < static_cast<int>(std::size(kLanguages)); ++i)
        if (FromCode(code) == FromCode(kLanguages[i].code)) return i;
    return 0;
}
// Gives null when the object or its component is absent. The page's methods test each widget
// before use, so a scene may leave some out.
template <class T>
T* At(tv::SceneObject* page, const char* path) {
    tv::SceneObject* o = page->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}
} // namespace

void PanelGameSettings::Awake() {
    PanelMain::Awake();
    tv::SceneObject* page = gameObject();
    mMusic = At<tv::Slider>(page, "SliderMusic");
    mSounds = At<tv::Slider>(page, "SliderSounds");
    // The quality buttons are reflected fields and may already be set by the scene, so the path
    // lookup fills only the empty ones.
    if (!mButtonLow) mButtonLow = At<tv::Image>(page, "Graphic/ButtonLow");
    if (!mButtonMedium) mButtonMedium = At<tv::Image>(page, "Graphic/ButtonMedium");
    if (!mButtonHigh) mButtonHigh = At<tv::Image>(page, "Graphic/ButtonHigh");
    mFacebook = At<tv::Image>(page, "Media/Facebook");
    mFacebookIcon = At<tv::Image>(page, "Media/Facebook/Icon");
    mRank = At<tv::Image>(page, "Media/Rank");
    mRankIcon = At<tv::Image>(page, "Media/Rank/Icon");
    // Until this runs the mark colour is the header's white, and a chosen button would look like
    // the others.
    mColorGreen = tv::Color{134 / 255.0f, 249 / 255.0f, 130 / 255.0f, 1.0f};
    mMusicInfo = At<tv::Text>(page, "SliderMusic/Info");
    mSoundsInfo = At<tv::Text>(page, "SliderSounds/Info");
    mGraphicInfo = At<tv::Text>(page, "Graphic/Info");
    mMediaInfo = At<tv::Text>(page, "Media/Info");
    mLanguage = At<tv::Text>(page, "Language/Text");
    mButtonTouch = At<tv::Image>(page, "Controls/ButtonTouch");
    mButtonTilt = At<tv::Image>(page, "Controls/ButtonTilt");
}

void PanelGameSettings::Start() {
    PanelMain::Start();
    if (tv::Text* t = mMusicInfo.get()) t->SetText(Localization::Get(TranslateState::Music));
    if (tv::Text* t = mSoundsInfo.get()) t->SetText(Localization::Get(TranslateState::Sound));
    if (tv::Text* t = mGraphicInfo.get()) t->SetText(Localization::Get(TranslateState::GraphicsQuality));
    if (tv::Text* t = mMediaInfo.get()) t->SetText(Localization::Get(TranslateState::Media));
    if (tv::Text* t = mLanguage.get()) t->SetText(kLanguages[LanguageIndex()].name);
    MarkButtons();
    // Places the sliders through Interface's reference to the page, not through this object.
    ShowVolumes();
}

void PanelGameSettings::SetTouch() {
    // Stored first, because MarkButtons reads the preference back.
    RidePreferences::SetTiltControls(false);
    MarkButtons();
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelGameSettings::SetTilt() {
    RidePreferences::SetTiltControls(true);
    MarkButtons();
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelGameSettings::OnLanguage() {
    Audio::PlayOneTime(SoundType::Tap);
    // Wraps after the last of the nine entries: from index 8 (zh), (8 + 1) % 9 = 0 gives en.
    SetLanguage(kLanguages[(LanguageIndex() + 1) % std::size(kLanguages)].code);
}

void PanelGameSettings::SetLanguage(const std::string& code) {
    bool known = false;
    // The match is exact, so "en" passes, while a longer form such as "en-US" is refused before
    // anything is stored.
    for (const LanguageChoice& l : kLanguages) known = known || code == l.code;
    if (!known) {
        tv::Log::Warning("Unknown language: " + code);
        return;
    }
    // ApplySavedLanguage reads this key back at the next start; LanguageIndex looks only at
    // systemLanguage, so both are set.
    tv::Prefs::SetString(kLanguageKey, code);
    tv::Application::systemLanguage = code;
    Localization::Init();
    // Every page sets its texts when it is built: save, then build the workshop again.
    Data::SaveGame();
    tv::SceneManager::LoadScene("Loading");
}

void PanelGameSettings::ApplySavedLanguage() {
    if (!tv::Prefs::HasKey(kLanguageKey)) return;
    const std::string code = tv::Prefs::GetString(kLanguageKey);
    for (const LanguageChoice& l : kLanguages)
        if (code == l.code) {
            // Unlike SetLanguage, this neither calls Localization::Init nor loads a scene.
            tv::Application::systemLanguage = code;
            return;
        }
    tv::Log::Warning("Preferences: unknown language " + code + ", using the device's");
}

void PanelGameSettings::Back() {
    if (PanelOptions* c = Interface::mPanelOptions.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}

void PanelGameSettings::ApplyQuality(int quality) {
    // A level outside 0..2 changes nothing at all, not even the sound plays.
    if (quality < 0 || quality > 2) return;
    // Stored before the steps below, because MarkButtons takes no level and compares the buttons
    // with this value.
    Player::mQuality = quality;
    tv::QualitySettings::SetLevel(quality);
    if (PostProcesManager* post = PostProcesManager::instance.get()) post->SetQuality();
    PanelGameSettings* page = Interface::mPanelGameSettings.get();
    if (page) page->MarkButtons();
    // Level 0 passes false, levels 1 and 2 pass true. The hook may be unset, and calling an empty
    // std::function throws.
    if (onCarMaterial) onCarMaterial(quality != 0);
    // The tap is heard only with the page on screen, so setting the quality from elsewhere stays
    // silent.
    if (page && page->gameObject()->activeInHierarchy()) Audio::PlayOneTime(SoundType::Tap);
}

void PanelGameSettings::ShowVolumes() {
    PanelGameSettings* page = Interface::mPanelGameSettings.get();
    if (!page) return;
    if (tv::Slider* s = page->mMusic.get()) s->SetValueWithoutNotify(Player::mMusic);
    if (tv::Slider* s = page->mSounds.get()) s->SetValueWithoutNotify(Player::mSound);
}

void PanelGameSettings::onChangeMusic() {
    // A slider value of 1.3 would be stored as 1. With no slider, the stored volume is simply sent
    // to Audio again.
    if (tv::Slider* s = mMusic.get()) Player::mMusic = std::clamp(s->value(), 0.0f, 1.0f);
    Audio::SetMusicVolume(Player::mMusic);
}

void PanelGameSettings::onChangeSounds() {
    if (tv::Slider* s = mSounds.get()) Player::mSound = std::clamp(s->value(), 0.0f, 1.0f);
    Audio::SetSoundVolume(Player::mSound);
}

void PanelGameSettings::OnRank() {
    PanelQuestion* question = Interface::mPanelQuestion.get();
    if (!question) return;
    const bool connected = VessaNative::IsRankConnected();
    TranslateState text = connected ? TranslateState::QuestionGameCenterDisable : TranslateState::QuestionGameCenterEnable;
    if (Helper::IsAndroid())
        text = connected ? TranslateState::QuestionGooglePlayDisable : TranslateState::QuestionGooglePlayEnable;
    // The answer comes later, so the callback looks the page up again instead of capturing this
    // one; if it is gone, nothing happens.
    question->Set(
        text,
        [] {
            if (PanelGameSettings* page = Interface::mPanelGameSettings.get()) page->ChangeRank();
        },
        [] {});
    question->Show();
}

void PanelGameSettings::ChangeRank() {
    // The connection is read again when the answer arrives, so the action follows the state at
    // that moment.
    if (!VessaNative::IsRankConnected()) {
        GPAchiv::instance.ConnectToGP();
        return;
    }
    Player::mRank = false;
    VessaNative::RankDisconnect();
}

void PanelGameSettings::MarkButtons() {
    // The array index is the quality level, so this order must match SetLow, SetMedium and
    // SetHigh. With quality 1, medium turns green and the other two white.
    const tv::Ref<tv::Image>* buttons[] = {&mButtonLow, &mButtonMedium, &mButtonHigh};
    for (int i = 0; i < 3; ++i)
        if (tv::Image* image = buttons[i]->get()) image->color = i == Player::mQuality ? mColorGreen : tv::Color{1, 1, 1, 1};
    const bool tilt = RidePreferences::TiltControls();
    if (tv::Image* image = mButtonTouch.get()) image->color = tilt ? tv::Color{1, 1, 1, 1} : mColorGreen;
    if (tv::Image* image = mButtonTilt.get()) image->color = tilt ? mColorGreen : tv::Color{1, 1, 1, 1};
}
