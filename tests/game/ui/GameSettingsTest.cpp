/*
 * Drives the game settings page with real taps and checks that the player's stored quality, the
 * engine's quality level and the button colours agree. The first half runs from a tap to the
 * engine, the second from a stored value through the player's hook. The hook and the engine level
 * are static and outlive a test, so the fixture resets both before the shared teardown.
 */
#include "UiTestSupport.h"

#include "engine/render/RenderSettings.h"
#include "game/platform/PanelGameSettings.h"
#include "game/ui/PanelTop.h"

namespace {

class GameSettingsTest : public InterfaceFixture {
protected:
    void TearDown() override {
        Player::onApplyQuality = nullptr;
        tv::QualitySettings::SetLevel(1);
        InterfaceFixture::TearDown();
    }
    tv::Color ButtonColor(const char* name) const {
        auto* o = Child(std::string("PanelOptions/PanelGameSettings/") + name);
        auto* image = o ? o->GetComponent<tv::Image>() : nullptr;
        // A missing button or image gives the default colour, so two missing buttons compare equal
        // and fail the inequality checks instead of passing unnoticed.
        return image ? image->color : tv::Color{};
    }
};

// The settings page's buttons set the player's and the engine's quality and mark the choice; the
// saved quality goes the same way when the game applies it.
TEST_F(GameSettingsTest, QualityButtonsAndTheSavedQualityDriveTheEngine) {
    Interface::mPanelTop->OnOptions();
    Frame();
    Tap(Child("PanelOptions/PanelOptionsMain/ButtonGameSettings"));
    Settle();
    const char* buttons[] = {"ButtonLow", "ButtonMedium", "ButtonHigh"};
    for (int q : {2, 0, 1}) {
        SCOPED_TRACE(q);
        Tap(Child(std::string("PanelOptions/PanelGameSettings/") + buttons[q]));
        Frame();
        EXPECT_EQ(Player::mQuality, q);
        EXPECT_EQ(tv::QualitySettings::GetLevel(), q);
        for (int k = 0; k < 3; ++k) {
            if (k == q) continue;
            EXPECT_NE(ButtonColor(buttons[q]), ButtonColor(buttons[k])) << buttons[k];
        }
    }

    Player::onApplyQuality = [](int q) { PanelGameSettings::ApplyQuality(q); };
    Player::mQuality = 2;
    Player::SetQuality();
    EXPECT_EQ(tv::QualitySettings::GetLevel(), 2);
    EXPECT_NE(ButtonColor("ButtonHigh"), ButtonColor("ButtonLow"));
    // Only 0 to 2 have a button; a call with 3 has to leave both the player's and the engine's
    // value at 2.
    PanelGameSettings::ApplyQuality(3);
    EXPECT_EQ(Player::mQuality, 2);
    EXPECT_EQ(tv::QualitySettings::GetLevel(), 2);
}

} // namespace
