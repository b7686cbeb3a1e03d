/*
 * Turns a gauge needle while a button is held and reports to the tyre game when it is let go
 * inside the window. The down handlers only set a flag, Update moves the angle by that flag and
 * the frame time, and the up handlers clear the flag and test the angle. Pumping lowers the angle,
 * from mAngleBase towards kEnd.
 */
#include "game/minigames/PanelVulcanizationAir.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Audio.h"
#include "game/core/Player.h"
#include "game/minigames/Vulcanization.h"

namespace {

constexpr float kPumpSpeed = 50.0f;   // degrees per second, clockwise
constexpr float kLetOutSpeed = 100.0f;

void TurnNeedle(tv::Image* arrow, float angle) {
    if (arrow) arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

}  // namespace

void PanelVulcanizationAir::Awake() {
    Panel::Awake();
    tv::SceneObject* arrow = gameObject()->Find("Bar/Arrow");
    mArrow = arrow ? arrow->GetComponent<tv::Image>() : nullptr;
    if (!mArrow) tv::Log::Warning("Not found gauge needle: Bar/Arrow");
    mAngle = mAngleBase;
    TurnNeedle(mArrow.get(), mAngleBase);
}

// Not listed among the modal panels and no blocker: the tyre game stays playable around it.
void PanelVulcanizationAir::Show() {
    gameObject()->SetActive(true);
    if (mAnimator && mAnimator->controller) mAnimator->SetBool("state", true);
    mAngle = mAngleBase;
    TurnNeedle(mArrow.get(), mAngle);
    mPlus = mMinus = false;
}

void PanelVulcanizationAir::Hide() {
    if (mAnimator && mAnimator->controller) mAnimator->SetBool("state", false);
}

void PanelVulcanizationAir::Update() {
    const float dt = tv::Time::deltaTime;
    // Plus wins when both flags are set. From 135 degrees to the window's upper edge at -25 is 160
    // degrees, which takes 3.2 seconds at 50 a second.
    if (mPlus) ChangeAngle(-kPumpSpeed * dt);
    else if (mMinus) ChangeAngle(kLetOutSpeed * dt);
    TurnNeedle(mArrow.get(), mAngle);
}

void PanelVulcanizationAir::onUpPlus() {
    mPlus = false;
    CheckAngle();
}

void PanelVulcanizationAir::onUpMinus() {
    mMinus = false;
    CheckAngle();
}

void PanelVulcanizationAir::ChangeAngle(float angle) {
    mAngle = std::clamp(mAngle + angle, kEnd, mAngleBase);
    Audio::Play(SoundType::Vulcanization_Air);
}

void PanelVulcanizationAir::CheckAngle() {
    // Both edges are outside: -30 passes, -25 does not. After a miss the needle stays put and the
    // player goes on from there.
    if (mAngle <= kWindowLow || mAngle >= kWindowHigh) return;
    Hide();
    if (Vulcanization* game = Player::mVulcanization.get()) game->AirDone();
}
