#include "game/ui/UiTestSupport.h"

#include "engine/core/Dump.h"
#include "engine/platform/Prefs.h"
#include "game/platform/PanelCredits.h"
#include "game/platform/PanelGameSettings.h"
#include "game/platform/PanelOptions.h"
#include "game/platform/RidePreferences.h"
#include "game/ui/PanelTop.h"
#include "support/TempDir.h"

namespace {

class OptionsTest : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        tv::Prefs::Open(tvtest::TestTempDir("options") + "/prefs.json");
    }
    void TearDown() override {
        tv::Prefs::Close();
        tv::Dump::Unregister("prefs");
        InterfaceFixture::TearDown();
    }
    void OpenSettings() {
        Interface::mPanelTop->OnOptions();
        Settle();
        Tap(Child("PanelOptions/PanelOptionsMain/ButtonGameSettings"));
        Settle();
    }
    tv::Color ImageColor(const std::string& path) const { return Child(path)->GetComponent<tv::Image>()->color; }
};

// The sliders set the player's volumes at once and show the loaded ones; the quality highlight is
// the page's green, the other buttons white; the captions come from the text table.
TEST_F(OptionsTest, SettingsPageSlidersQualityAndCaptions) {
    OpenSettings();
    PanelGameSettings* page = Interface::mPanelGameSettings.get();
    ASSERT_NE(page, nullptr);
    page->mMusic->SetValue(0.8f);
    page->mSounds->SetValue(0.1f);
    EXPECT_FLOAT_EQ(Player::mMusic, 0.8f);
    EXPECT_FLOAT_EQ(Player::mSound, 0.1f);

    Player::mMusic = 0.3f;
    Player::mSound = 0.4f;
    PanelGameSettings::ShowVolumes();
    EXPECT_FLOAT_EQ(page->mMusic->value(), 0.3f);
    EXPECT_FLOAT_EQ(page->mSounds->value(), 0.4f);
    EXPECT_FLOAT_EQ(Player::mMusic, 0.3f); // placing the sliders is no change by the player

    Tap(Child("PanelOptions/PanelGameSettings/ButtonHigh"));
    Frame();
    const tv::Color green{134 / 255.0f, 249 / 255.0f, 130 / 255.0f, 1.0f};
    EXPECT_EQ(ImageColor("PanelOptions/PanelGameSettings/ButtonHigh"), green);
    EXPECT_EQ(ImageColor("PanelOptions/PanelGameSettings/ButtonLow"), (tv::Color{1, 1, 1, 1}));

    const std::pair<const char*, TranslateState> captions[] = {
        {"SliderMusic/Info", TranslateState::Music},
        {"SliderSounds/Info", TranslateState::Sound},
        {"Graphic/Info", TranslateState::GraphicsQuality},
        {"Media/Info", TranslateState::Media},
    };
    for (const auto& [path, text] : captions)
        EXPECT_EQ(Child(std::string("PanelOptions/PanelGameSettings/") + path)->GetComponent<tv::Text>()->text,
                  Localization::Get(text))
            << path;
}

// The credits rise by 50 units a second and start again below the frame once past their height;
// every showing starts them from the opening place.
TEST_F(OptionsTest, CreditsScrollAndStartAgain) {
    Interface::mPanelTop->OnOptions();
    Settle();
    Tap(Child("PanelOptions/PanelOptionsMain/ButtonCredits"));
    Frame();
    auto* page = Child("PanelOptions/PanelCredits")->GetComponent<PanelCredits>();
    ASSERT_NE(page, nullptr);
    const float frame = page->mPanelRect->size().y;
    const float height = page->mInfoRect->size().y;
    page->ShowSilent();
    EXPECT_FLOAT_EQ(page->mInfoRect->anchoredPosition.y, -0.1f * frame);
    page->Scroll(2.0f);
    EXPECT_FLOAT_EQ(page->mInfoRect->anchoredPosition.y, -0.1f * frame + 100.0f);
    page->mInfoRect->anchoredPosition = tv::Vec2(7.0f, height - 1.0f);
    page->Scroll(0.1f);
    EXPECT_EQ(page->mInfoRect->anchoredPosition, tv::Vec2(0.0f, -frame));
}

// The dump key "prefs" shows the option values as they are now.
TEST_F(OptionsTest, PrefsDumpShowsTheOptions) {
    PanelOptions::RegisterDump();
    OpenSettings();
    Tap(Child("PanelOptions/PanelGameSettings/ButtonLow"));
    Interface::mPanelGameSettings->mMusic->SetValue(0.5f);
    Frame();
    const nlohmann::json prefs = tv::Dump::Collect()["prefs"];
    EXPECT_EQ(prefs["quality"], 0);
    EXPECT_FLOAT_EQ(prefs["music"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(prefs["sound"].get<float>(), Player::mSound);
    EXPECT_EQ(prefs["connection"], "Disconnected");
}

// Deleting the ride's preferences deletes its own keys and the bikes' bought marks only: the
// private collection, its capacity and the options stay.
TEST_F(OptionsTest, DeletingTheRidePreferencesKeepsEveryOtherKey) {
    const char* ride[] = {"touchControls", "bestDistance", "coins", "volume", "Bike One"};
    const char* kept[] = {"maxCarsIn", "CarsInGarage", "CarsColors", "CarsValues", "autoconn", "language", "Bike Two"};
    for (const char* k : ride) tv::Prefs::SetInt(k, 1);
    for (const char* k : kept) tv::Prefs::SetInt(k, 3);
    RidePreferences::DeleteRidePreferences({"Bike One", ""});
    for (const char* k : ride) EXPECT_FALSE(tv::Prefs::HasKey(k)) << k;
    for (const char* k : kept) EXPECT_EQ(tv::Prefs::GetInt(k), 3) << k;
}

// The saved language is taken only when the game has its table; anything else keeps the device's.
TEST_F(OptionsTest, TheSavedLanguageIsCheckedWhereItIsRead) {
    const std::string device = tv::Application::systemLanguage;
    const std::pair<std::string, std::string> cases[] = {
        {"pl", "pl"}, {"ja", "ja"}, {"xx", "de_DE"}, {"", "de_DE"}, {"pl;rm -rf", "de_DE"},
    };
    for (const auto& [saved, expected] : cases) {
        SCOPED_TRACE(saved);
        tv::Application::systemLanguage = "de_DE";
        tv::Prefs::SetString(PanelGameSettings::kLanguageKey, saved);
        PanelGameSettings::ApplySavedLanguage();
        EXPECT_EQ(tv::Application::systemLanguage, expected);
    }
    tv::Application::systemLanguage = device;
}

} // namespace
