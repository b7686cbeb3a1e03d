#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelMain.h"

#include <functional>

// The game settings page (a child of the options): music and sound volume, graphics quality and
// the games-service button.
class PanelGameSettings : public PanelMain {
    TV_COMPONENT(PanelGameSettings)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
        b.Field("mButtonLow", &PanelGameSettings::mButtonLow);
        b.Field("mButtonMedium", &PanelGameSettings::mButtonMedium);
        b.Field("mButtonHigh", &PanelGameSettings::mButtonHigh);
        b.Handler("SetLow", &PanelGameSettings::SetLow);
        b.Handler("SetMedium", &PanelGameSettings::SetMedium);
        b.Handler("SetHigh", &PanelGameSettings::SetHigh);
        b.Handler("onChangeMusic", &PanelGameSettings::onChangeMusic);
        b.Handler("onChangeSounds", &PanelGameSettings::onChangeSounds);
        b.Handler("OnRank", &PanelGameSettings::OnRank);
        b.Handler("OnFacebook", &PanelGameSettings::OnFacebook);
        b.Handler("OnLanguage", &PanelGameSettings::OnLanguage);
        b.Handler("SetTouch", &PanelGameSettings::SetTouch);
        b.Handler("SetTilt", &PanelGameSettings::SetTilt);
    }

    tv::Ref<tv::Slider> mMusic;
    tv::Ref<tv::Slider> mSounds;
    tv::Ref<tv::Image> mButtonLow;
    tv::Ref<tv::Image> mButtonMedium;
    tv::Ref<tv::Image> mButtonHigh;
    tv::Ref<tv::Image> mFacebook;
    tv::Ref<tv::Image> mFacebookIcon;
    tv::Ref<tv::Image> mRank;
    tv::Ref<tv::Image> mRankIcon;
    tv::Color mColorGreen{1, 1, 1, 1};
    tv::Ref<tv::Text> mMusicInfo;
    tv::Ref<tv::Text> mSoundsInfo;
    tv::Ref<tv::Text> mGraphicInfo;
    tv::Ref<tv::Text> mMediaInfo;
    tv::Ref<tv::Text> mLanguage; // the chosen language's own name
    tv::Ref<tv::Image> mButtonTouch;
    tv::Ref<tv::Image> mButtonTilt;

    void Awake() override;
    void Start() override;
    void Back() override;
    void SetLow() { ApplyQuality(0); }
    void SetMedium() { ApplyQuality(1); }
    void SetHigh() { ApplyQuality(2); }
    void onChangeMusic();
    void onChangeSounds();
    void OnRank();
    void ChangeRank();
    void OnFacebook() {}
    void ChangeFacebook() {}
    // The next language of the game's tables; every text follows at once.
    void OnLanguage();
    // The ride's steering: touch buttons or tilting the device.
    void SetTouch();
    void SetTilt();

    // Sets the game's language by its code ("en", "pl", ...), keeps the choice and builds the
    // workshop again in it; unknown codes change nothing.
    static void SetLanguage(const std::string& code);
    // At start: the language the player chose before, over the device's.
    static void ApplySavedLanguage();
    static constexpr const char* kLanguageKey = "language";

    // Sets the player's and the engine's quality (0..2) and the post-processing that follows it;
    // with a settings page in the scene its chosen button is marked too.
    static void ApplyQuality(int quality);
    // The bike on the lift takes the materials of the quality (reflections above low).
    static std::function<void(bool reflection)> onCarMaterial;
    // Places the sliders at the player's volumes without raising their handlers.
    static void ShowVolumes();

private:
    void MarkButtons();
};
