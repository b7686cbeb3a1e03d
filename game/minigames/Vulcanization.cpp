/*
 * Plays the tyre game as a state machine: the player turns the wheel one way to take the tyre off,
 * the other way to put a new one on, sets the pressure and spins the wheel for balancing. Show
 * opens it and Reset returns it to the first state; Update runs the timed states and hands pointer
 * drags to Input, which passes them to Turn or Balance. Air has no per-frame work and waits for
 * AirDone. The component's enabled flag means the game is open, and mAngle and mTime are shared by
 * the states, so they are cleared between uses.
 */
#include "game/minigames/Vulcanization.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/career/Career.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Player.h"
#include "game/core/SharedTypes.h"
#include "game/frame/GameInput.h"
#include "game/jobs/Order.h"
#include "game/minigames/PanelVulcanizationAir.h"
#include "game/minigames/TutorialVulcanization.h"
#include "game/ui/Interface.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/Workshop.h"

float Vulcanization::mRotationSpeed = 1.0f;
const tv::Color Vulcanization::mColorFrom{1.0f, 1.0f, 1.0f, 1.0f};
const tv::Color Vulcanization::mColorTo{1.0f, 1.0f, 1.0f, 0.0f};

namespace {

constexpr float kTurn = 360.0f;
constexpr float kTireTravel = 0.1f;  // metres the tyre slides per full turn
// Degrees per second; with kSpinDrag taken off each second, a spin at the cap lasts 400 / 40 = 10
// seconds and covers about 400 * 400 / (2 * 40) = 2000 degrees, enough for either balancing goal.
constexpr float kMaxSpin = 400.0f;
constexpr float kSpinDrag = 40.0f;
const tv::Vec3 kLightPosition{5.35f, 2.29f, -0.75f};
const tv::Vec3 kLightEuler{66.0f, 29.0f, 0.0f};

tv::SceneObject* Child(tv::SceneObject* parent, const char* name) {
    if (!parent) return nullptr;
    for (const auto& c : parent->children())
        if (c->name == name) return c.get();
    return nullptr;
}

// A name that matches no child hides the whole group.
void ShowOnly(tv::SceneObject* group, const std::string& name) {
    if (!group) return;
    for (const auto& c : group->children()) c->SetActive(c->name == name);
}

void SetActive(const tv::Ref<tv::SceneObject>& o, bool state) {
    if (auto* p = o.get()) p->SetActive(state);
}

void LeftPanel(const char* icon, float progress) {
    if (auto* left = Interface::mPanelLeftRepair.get()) {
        left->Set(Content::GetIcon(icon));
        left->UpdateProgress(progress);
    }
}

void Progress(float count, float max) {
    if (auto* left = Interface::mPanelLeftRepair.get()) left->UpdateProgress(count, max);
}

// Unsigned angle between two screen offsets, degrees; none when either is a point.
float AngleBetween(const tv::Vec2& a, const tv::Vec2& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-5f || lb < 1e-5f) return 0.0f;
    // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN.
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

// Direction turned evenly, length taken linearly, both about the world origin.
tv::Vec3 Slerp(const tv::Vec3& from, const tv::Vec3& to, float t) {
    // From (1, 0, 0) to (0, 3, 0) at t = 0.5 the length is 2 and the direction lies at 45 degrees,
    // giving about (1.41, 1.41, 0).
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return from + (to - from) * t;
    const tv::Vec3 a = from / lf, b = to / lt;
    const float omega = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    const float length = lf + (lt - lf) * t;
    // For nearly equal directions sin(omega) is close to zero and would be divided by below, so
    // the blend is linear here.
    if (omega < 1e-5f) return glm::normalize(a + (b - a) * t) * length;
    const float s = std::sin(omega);
    const tv::Vec3 dir = a * (std::sin((1.0f - t) * omega) / s) + b * (std::sin(t * omega) / s);
    return dir * length;
}

// Holds the station for the two callbacks set in Awake, which capture nothing and look it up each
// time they run.
tv::Ref<Vulcanization>& Registered() {
    static tv::Ref<Vulcanization> game;
    return game;
}

}  // namespace

void Vulcanization::Awake() {
    // IsOpen reads the enabled flag, so the station has to start disabled or it would count as a
    // running game.
    SetEnabled(false);
    PivotUp.Reset(Child(gameObject(), "PivotUp"));
    PivotSide.Reset(Child(gameObject(), "PivotSide"));
    WheelUp.Reset(Child(gameObject(), "WheelUp"));
    WheelSide.Reset(Child(gameObject(), "WheelSide"));
    if (!PivotUp || !PivotSide || !WheelUp || !WheelSide)
        tv::Log::Warning("Not found tyre station child: PivotUp, PivotSide, WheelUp or WheelSide in " + gameObject()->name);
    Registered().Reset(this);
    PanelLeftRepair::Game& game = PanelLeftRepair::GameOf("V");
    game.running = [] {
        Vulcanization* v = Registered().get();
        return v && v->IsOpen();
    };
    game.done = [] {
        if (Vulcanization* v = Registered().get()) v->Done();
    };
}

void Vulcanization::OnDestroy() {
    // Another station may have registered since, and its entry must survive this one's end.
    if (Registered().get() == this) Registered().Reset();
}

// Opens the game for a unit; without a car nothing changes. The wheel is chosen by the order's
// car, and a missing model leaves Tire empty, in which case turning still counts but nothing
// slides.
void Vulcanization::Show(Unit* unit) {
    SingleCar* car = Player::mCar.get();
    if (!car) return;
    mUnit.Reset(unit);
    if (!mLight) {
        if (tv::SceneObject* light = tv::SceneManager::Find("/VulcanizationLight")) mLight.Reset(light->GetComponent<tv::Light>());
        if (!mLight) tv::Log::Warning("Not found tyre station light: /VulcanizationLight");
    }
    const std::string model = "Kolo" + (car->mOrder ? ToString(car->mOrder->mCar) : std::string());
    Tire.Reset();
    if (tv::SceneObject* wheel = WheelUp ? WheelUp->Find(model) : nullptr) {
        Tire.Reset(Child(wheel, "Tire"));
        // After an earlier game Hide has put the tyre back through Reset, so this reads the
        // resting place and not a slid one.
        if (Tire) mTirePosition = Tire->transform().localPosition;
    }
    tv::Log::Info(std::string("Vulcanization wheel: ") + (WheelUp ? WheelUp->name : std::string("?")) + "/" + model);
    ShowOnly(WheelUp.get(), model);
    ShowOnly(WheelSide.get(), model);

    mFromList = Interface::mPanelDetached && Interface::mActivePanel.get() == Interface::mPanelDetached.get();
    SetEnabled(true);
    Player::mMiniGame = true;
    MiniGame::SetWorkshop(true, false);
    MiniGame::ShowCar(false);
    // Saved before the camera moves, because Hide restores exactly this view.
    mCameraView = MiniGame::SaveView();
    MiniGame::MoveCamera(PivotUp.get());
    SetActive(WheelUp, true);
    SetActive(WheelSide, false);
    Reset();
    tv::Ref<Vulcanization> self(this);
    MiniGame::OpenPanels("RotateLeft", [self] {
        if (Vulcanization* v = self.get()) v->Hide();
    });
    // Started last: TutorialVulcanization::GameOpen requires both mMiniGame and the enabled flag
    // set above.
    TutorialVulcanization::Start();
}

void Vulcanization::Reset() {
    mRotating = false;
    mAngle = mAngleProcess = mRotation = mRotationProcess = 0.0f;
    // Five full turns for set 1, two and a half for the others.
    mBalancingAngle = Career::mVulcanizationSet == 1 ? 1800.0f : 900.0f;
    mTime = 0.0f;
    mState = TireOff;
    if (auto* side = WheelSide.get()) side->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    if (auto* up = WheelUp.get()) up->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    if (auto* tire = Tire.get()) tire->transform().localPosition = mTirePosition;
    if (auto* air = Interface::mPanelVulcanizationAir.get()) air->Hide();
}

void Vulcanization::Done() {
    if (!IsOpen()) return;  // once per opening
    if (Unit* unit = mUnit.get()) {
        unit->SetStatus(100);
        unit->SetRepaired();
    }
    Hide();
    // Set after Hide, whose Reset would put the state back to TireOff.
    mState = Finished;
    Player::SetVulcanized();
    if (TutorialVulcanization::mActive) TutorialVulcanization::SetNext("VulcanizationComplete");
}

// Serves both the back action and Done, so it does not touch the unit: leaving early keeps its
// status as it was.
void Vulcanization::Hide() {
    TutorialVulcanization::Abort();
    Reset();
    SetEnabled(false);
    SetLight(false);
    Player::mMiniGame = false;
    if (Workshop* w = Player::mWorkshop.get()) w->SetShown(false, w->enabled());
    MiniGame::ShowCar(true);
    SetActive(WheelUp, false);
    SetActive(WheelSide, false);
    MiniGame::RestoreView(mCameraView);
    MiniGame::ClosePanels(true);
    if (auto* detached = Interface::mPanelDetached.get(); detached && mFromList) {
        // The list is back on screen: nothing is left to show again later.
        if (Interface::mActivePanel.get() == detached) Interface::mActivePanel.Reset();
        detached->Show();
        detached->Select(detached->mSelected.get());
    }
    mFromList = false;
}

// Ends the pressure phase. With set 3 the Done call closes the game at once, so ToSide and
// Balancing are not played.
void Vulcanization::AirDone() {
    mState = ToSide;
    if (TutorialVulcanization::mActive) TutorialVulcanization::SetNext("AirCorrect");
    if (Career::mVulcanizationSet == 3) Done();
}

void Vulcanization::SetLight(bool enabled) {
    Workshop* w = Player::mWorkshop.get();
    tv::Light* light = mLight.get();
    if (!w || !light) return;
    // Whichever marker comes first among the children decides: W1 places and switches the lamp, W2
    // leaves it untouched.
    for (const auto& c : w->gameObject()->children()) {
        if (c->name.find("W1") != std::string::npos) {
            light->SetEnabled(enabled);
            light->transform().SetPosition(kLightPosition);
            light->transform().SetEulerAngles(kLightEuler);
            return;
        }
        if (c->name.find("W2") != std::string::npos) return;
    }
}

void Vulcanization::SetTireShader(tv::MeshRenderer* tire, bool transparent) {
    if (!tire) return;
    if (transparent) {
        // Works on a copy, so other renderers that share the material keep their look.
        auto m = tire->sharedMaterial() ? tire->sharedMaterial()->Clone() : tv::Material::Default()->Clone();
        m->SetTransparent(true);
        tire->SetMaterial(m);
    } else {
        tire->SetMaterial(TireMat);
    }
}

void Vulcanization::Timed(int next) {
    // At double rate the wait for 1.0 takes half a second of game time.
    mTime += tv::Time::deltaTime * 2.0f;
    if (mTime < 1.0f) return;
    mTime = 0.0f;
    mState = next;
}

void Vulcanization::Update() {
    if (!mCanUse) return;
    switch (mState) {
    case Pause:
        Timed(NewTire);
        // True just on the frame in which Timed switched the state, so the tutorial is told once.
        if (mState == NewTire && TutorialVulcanization::mActive) TutorialVulcanization::SetNext("TireAttach");
        return;
    case NewTire:
        LeftPanel("RotateRight", 0.0f);
        Timed(TireOn);
        // The removal left at least 360 here; kept, it would complete the fitting on the first
        // move.
        if (mState == TireOn) mAngle = 0.0f;
        return;
    case ToSide: {
        SetLight(true);
        mTime += tv::Time::deltaTime * 2.0f;
        tv::Camera* cam = tv::Camera::main();
        if (cam && PivotUp && PivotSide) {
            cam->transform().SetPosition(
                Slerp(PivotUp->transform().position(), PivotSide->transform().position(), std::min(mTime, 1.0f)));
            cam->transform().SetRotation(PivotUp->transform().rotation());
        }
        SetActive(WheelUp, false);
        SetActive(WheelSide, true);
        LeftPanel("RollWheel", 0.0f);
        if (mTime >= 1.0f) {
            mTime = 0.0f;
            mState = Balancing;
            mAngle = 0.0f;
        }
        return;
    }
    case Balancing:
        // The spin runs on without the pointer: at 400 degrees per second a 0.02 second frame adds
        // 8 degrees and takes 0.8 off the speed.
        if (mRotation > 0.0f) {
            const float dt = tv::Time::deltaTime;
            mAngle += mRotation * dt;
            mRotation = std::max(0.0f, mRotation - kSpinDrag * dt);
            if (auto* side = WheelSide.get()) side->transform().SetLocalEulerAngles({mAngle, 90.0f, 0.0f});
        }
        Progress(mAngle, mBalancingAngle);
        if (mAngle >= mBalancingAngle) {
            Done();
            return;
        }
        break;
    default: break;
    }
    Input();
}

// Turns pointer movement into a drag. The first moving frame must hit a collider and just records
// the wheel's screen centre and the starting offset; later frames compare the new offset with the
// previous one.
void Vulcanization::Input() {
    if (GameInput::GetOverUI()) return;
    if (!GameInput::IsDown() || !GameInput::IsDeltaPosition()) {
        mRotating = false;
        return;
    }
    const tv::Vec3 pointer = GameInput::GetPosition();
    if (!mRotating) {
        tv::Camera* cam = tv::Camera::main();
        if (!cam || !tv::Physics::Raycast(cam->ScreenPointToRay(pointer), mHit)) return;
        mCenter = WheelUp ? cam->WorldToScreenPoint(WheelUp->transform().position()) : tv::Vec3(0.0f);
        mBegin = tv::Vec2(pointer) - tv::Vec2(mCenter);
        mPrevPos = tv::Input::mousePosition();
        mRotating = true;
        mRotationProcess = 0.0f;
        return;
    }
    mEnd = tv::Vec2(pointer) - tv::Vec2(mCenter);
    switch (mState) {
    case TireOff: Turn(false); break;
    case TireOn: Turn(true); break;
    case Balancing: Balance(); break;
    default: break;
    }
    // Moved on even when Turn rejected the direction, so going backwards costs nothing and the
    // next move is measured from here.
    mBegin = mEnd;
}

// Tyre off: clockwise on screen; tyre on: counter-clockwise. Screen y points up.
void Vulcanization::Turn(bool on) {
    // The cross product's sign gives the sense: from (1, 0) to (0, -1) z is -1, clockwise, so it
    // counts for removal as 90 degrees and slides the tyre 90 / 360 * 0.1 = 0.025 metres.
    const float z = mBegin.x * mEnd.y - mBegin.y * mEnd.x;
    if (on ? z >= 0.0f : z <= 0.0f) {
        mAngleProcess = AngleBetween(mBegin, mEnd);
        const float sense = on ? -1.0f : 1.0f;
        if (auto* up = WheelUp.get()) up->transform().Rotate({sense * mAngleProcess, 0.0f, 0.0f});
        if (auto* tire = Tire.get()) {
            tv::Transform& t = tire->transform();
            t.Translate(t.TransformDirection({sense * mAngleProcess / kTurn * kTireTravel, 0.0f, 0.0f}));
        }
        mAngle += mAngleProcess;
        if (!on) {
            if (mAngle >= kTurn) {
                mTime = 0.0f;
                mState = Pause;
                Progress(0.0f, kTurn);
            }
            Progress(mAngle, kTurn);
        } else if (mAngle >= kTurn) {
            mTime = 0.0f;
            mState = Air;
            if (auto* air = Interface::mPanelVulcanizationAir.get()) air->Show();
            if (auto* left = Interface::mPanelLeftRepair.get()) left->Set(Content::GetIcon("AddAir"));
            if (TutorialVulcanization::mActive) TutorialVulcanization::SetNext("TireAttached");
        }
        Audio::Play(SoundType::Vulcanization_Tire);
    }
    if (on) Progress(mAngle, kTurn);
}

// Speeds up the wheel by a drag towards negative y. mRotationProcess holds the last accepted
// amount, so just the difference is added: with a height of 1280 and mRotationSpeed 1, deltas of
// -20 and then -50 give a = -10 and -25, adding 10 and then 15.
void Vulcanization::Balance() {
    const float v = GameInput::GetDeltaPos(tv::Vec3(mPrevPos, 0.0f)).y;
    const int height = std::max(1, tv::Input::screenHeight());
    // Scaled to a 640-pixel height, so the same share of the screen gives the same push on
    // different resolutions.
    const float a = mRotationSpeed * v * 640.0f / static_cast<float>(height);
    if (a >= 0.0f) return;
    mRotation = std::min(kMaxSpin, mRotation + (mRotationProcess - a));
    mRotationProcess = a;
    Audio::Play(SoundType::Vulcanization_Balansing);
}

namespace {

// The main camera as the game leaves it: pose and projection.
nlohmann::json View() {
    tv::Camera* cam = tv::Camera::main();
    if (!cam) return nullptr;
    const tv::Vec3 p = cam->transform().position();
    const tv::Quat q = cam->transform().rotation();
    const tv::Mat4 m = cam->projectionMatrix();
    nlohmann::json projection = nlohmann::json::array();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) projection.push_back(m[c][r]);
    return {{"position", {p.x, p.y, p.z}},
            {"rotation", {q.w, q.x, q.y, q.z}},
            {"orthographic", cam->orthographic},
            {"customProjection", cam->hasCustomProjection()},
            {"projection", projection}};
}

}  // namespace

// Takes a snapshot without changing the game. wheelScreen is worked out from the camera now, while
// mCenter is the centre kept from the last drag's start, so the two can differ.
nlohmann::json DumpVulcanization() {
    Vulcanization* v = Player::mVulcanization.get();
    if (!v) return nullptr;
    auto vec2 = [](const tv::Vec2& p) { return nlohmann::json{p.x, p.y}; };
    tv::Vec3 wheel{0.0f};
    tv::Camera* cam = tv::Camera::main();
    if (cam && v->WheelUp) wheel = cam->WorldToScreenPoint(v->WheelUp->transform().position());
    const auto* tire = v->Tire.get();
    const auto* up = v->WheelUp.get();
    const auto* side = v->WheelSide.get();
    return {{"open", v->IsOpen()},
            {"station", v->gameObject()->name},
            {"mCanUse", v->mCanUse},
            {"mState", v->mState},
            {"mAngle", v->mAngle},
            {"mRotation", v->mRotation},
            {"mBalancingAngle", v->mBalancingAngle},
            {"mTime", v->mTime},
            {"mRotating", v->mRotating},
            {"mCenter", vec2(tv::Vec2(v->mCenter))},
            {"wheelScreen", vec2(tv::Vec2(wheel))},
            {"wheel", tire && tire->parent() ? tire->parent()->name : std::string()},
            {"tireOffset", tire ? glm::length(tire->transform().localPosition - v->mTirePosition) : 0.0f},
            {"wheelUpShown", up && up->activeSelf()},
            {"wheelSideShown", side && side->activeSelf()},
            {"light", v->mLight && v->mLight->enabled()},
            {"unit", v->mUnit ? v->mUnit->gameObject()->name : std::string()},
            {"view", View()}};
}
