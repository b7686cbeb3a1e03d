/*
 * Runs the unscrewing game, in which the player picks a wrench for a part and turns it until the
 * part comes off. Show saves the camera, takes over the view and panels and puts up a size model
 * with its number. A press on that model makes Update open the Toolbox, and ShowWithWrench
 * receives the choice. With the right wrench in view, Update sums the pointer's turning in mAngle
 * until Done detaches the part through Hide(true). mOpen marks the whole time from Show to Hide,
 * including the visit to the Toolbox.
 */
#include "game/minigames/ToolScrew.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/career/Career.h"
#include "game/core/Audio.h"
#include "game/core/Player.h"
#include "game/core/SharedTypes.h"
#include "game/frame/GameInput.h"
#include "game/minigames/Toolbox.h"
#include "game/minigames/TutorialToolbox.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelInfo.h"
#include "game/ui/PanelTop.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

#include <cmath>

namespace {

constexpr float kViewSize = 0.5f;

// Searches direct children only. A missing one costs a warning, not the game: Awake stores null,
// and the uses of these references test for it.
tv::SceneObject* Child(tv::SceneObject* parent, const char* name) {
    for (const auto& c : parent->children())
        if (c->name == name) return c.get();
    tv::Log::Warning(std::string("Wrench view: no child ") + name);
    return nullptr;
}

void Activate(const tv::Ref<tv::SceneObject>& o, bool active) {
    if (tv::SceneObject* p = o.get()) p->SetActive(active);
}

// A texture that fails to load leaves a null number, and Show then keeps the picture the sign
// already has.
std::shared_ptr<tv::Texture> Sign(const char* path) {
    auto t = tv::Resources::Load<tv::Texture>(path);
    if (!t) tv::Log::Warning(std::string("Not found texture: ") + path);
    return t;
}


} // namespace

void ToolScrew::Awake() {
    Player::mToolScrew.Reset(this);
    // The callbacks below stay registered after Awake, so they hold a Ref and do nothing when the
    // component is gone.
    tv::Ref<ToolScrew> self(this);
    PanelLeftRepair::GameOf("S") = {[self] { return self && self->mOpen; },
                                    [self] { if (ToolScrew* g = self.get()) g->Done(); }};
    PanelInfo::onWrenchNoticeClosed = [self] {
        if (ToolScrew* g = self.get()) g->ShowedInfoWrenchNotCorrect();
    };
    // Stays off until Show, so that Update does not react to the pointer while no game is open.
    SetEnabled(false);
    tv::SceneObject* o = gameObject();
    mPivot.Reset(Child(o, "Pivot"));
    mWrench.Reset(Child(o, "KluczPlaski"));
    mWrenchSet.Reset(Child(o, "KluczPlaskiRozmiar"));
    mWrenchSocket.Reset(Child(o, "KluczNasadowy"));
    mWrenchSocketSet.Reset(Child(o, "KluczNasadowyRozmiar"));
    mWrenchNumber.Reset(Child(o, "KluczNumer"));
    // Turning the wrench rotates this object, so the starting pose is taken once here and put back
    // by each Show.
    mStartRotation = transform().localRotation;
    o->SetActive(false);
    Activate(mWrench, false);
    Activate(mWrenchSocket, false);
    Activate(mWrenchSocketSet, false);
    Activate(mWrenchNumber, false);
    mNumberNormal_6 = Sign("Textures/Wrench/KluczPlaski_06");
    mNumberNormal_8 = Sign("Textures/Wrench/KluczPlaski_08");
    mNumberNormal_10 = Sign("Textures/Wrench/KluczPlaski_10");
    mNumberNormal_12 = Sign("Textures/Wrench/KluczPlaski_12");
    mNumberNormal_14 = Sign("Textures/Wrench/KluczPlaski_14");
    mNumberSocket_11 = Sign("Textures/Wrench/KluczNasadowy_11");
    mNumberSocket_13 = Sign("Textures/Wrench/KluczNasadowy_13");
    mNumberSocket_15 = Sign("Textures/Wrench/KluczNasadowy_15");
    mNumberSocket_17 = Sign("Textures/Wrench/KluczNasadowy_17");
    mNumberSocket_19 = Sign("Textures/Wrench/KluczNasadowy_19");
}

// A higher set needs less turning: two full turns with set 1, one and a half with set 2, one with
// set 3. For another number the value passed in is kept.
float ToolScrew::AngleCompleteFor(int toolboxSet, float current) {
    switch (toolboxSet) {
    case 1: return 720.0f;
    case 2: return 540.0f;
    case 3: return 360.0f;
    default: return current;
    }
}

// Measures the turn between two offsets from the centre, in degrees, and counts only the
// counter-clockwise sense with y pointing up. From (1, 0) to (0, 1) the cross product is 1 and the
// result 90; the other way round it is -1 and the result 0. A swing of more than half a turn
// between two calls reads as the opposite direction and also gives 0.
float ToolScrew::CounterClockwiseAngle(const tv::Vec2& begin, const tv::Vec2& end) {
    const float lb = glm::length(begin), le = glm::length(end);
    if (lb < 1e-5f || le < 1e-5f) return 0.0f;  // no direction at the centre itself
    if (begin.x * end.y - begin.y * end.x < 0.0f) return 0.0f;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN and spoil
    // the running sum.
    const float c = tv::math::Clamp(glm::dot(begin, end) / (lb * le), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

std::shared_ptr<tv::Texture> ToolScrew::NumberOf(int wrench) const {
    switch (static_cast<WrenchState>(wrench)) {
    case WrenchState::Normal_6: return mNumberNormal_6;
    case WrenchState::Normal_8: return mNumberNormal_8;
    case WrenchState::Normal_10: return mNumberNormal_10;
    case WrenchState::Normal_12: return mNumberNormal_12;
    case WrenchState::Normal_14: return mNumberNormal_14;
    case WrenchState::Socket_11: return mNumberSocket_11;
    case WrenchState::Socket_13: return mNumberSocket_13;
    case WrenchState::Socket_15: return mNumberSocket_15;
    case WrenchState::Socket_17: return mNumberSocket_17;
    case WrenchState::Socket_19: return mNumberSocket_19;
    default: return nullptr;
    }
}

// Gives 0 when there is no part or no data. ShowWithWrench refuses 0, so two unknown wrenches
// never count as a match.
int ToolScrew::PartWrench() const {
    const Unit* u = mUnit.get();
    return u && u->mData ? static_cast<int>(u->mData->mWrench) : 0;
}

void ToolScrew::Show(Unit* unit) {
    if (!unit) return;
    SetEnabled(true);
    mUnit.Reset(unit);
    mOpen = true;
    // Must come before MoveCamera and SetProjection, or Hide would restore the game's own view
    // instead of the workshop's.
    mView = MiniGame::SaveView();
    mCameraPosition = mView.position;
    mCameraRotation = mView.rotation;
    transform().localRotation = mStartRotation;
    MiniGame::MoveCamera(mPivot.get());
    Player::mMiniGame = true;
    MiniGame::ShowCar(false);
    MiniGame::SetWorkshop(true, false);
    MiniGame::SetProjection(true, kViewSize);
    if (auto texture = NumberOf(PartWrench()))
        if (tv::SceneObject* sign = mWrenchNumber.get())
            if (auto* r = sign->GetComponent<tv::MeshRenderer>()) r->material()->mainTexture = texture;
    // No wrench is chosen yet, so the size model and its number are shown; this call also
    // activates the object, which Awake left inactive.
    ShowWrench(false);
    mAngle = 0.0f;
    mUnscrew = false;
    mAngleComplete = AngleCompleteFor(Career::mToolboxSet, mAngleComplete);
    tv::Ref<ToolScrew> self(this);
    // The back button ends the game through Hide(false), so the part stays attached and its
    // mDetachByWrench flag is left alone.
    MiniGame::OpenPanels("RotateRight", [self] {
        if (ToolScrew* g = self.get()) g->Hide();
    });
    TutorialToolbox::Start();
}

void ToolScrew::ShowWrench(bool correct) {
    MiniGame::MoveCamera(mPivot.get());
    gameObject()->SetActive(true);
    Activate(mWrench, false);
    Activate(mWrenchSet, false);
    Activate(mWrenchSocket, false);
    Activate(mWrenchSocketSet, false);
    // Wrench kinds numbered above 5 use the socket models, so this test depends on the order of
    // the enum's values.
    const bool socket = PartWrench() > 5;
    const tv::Ref<tv::SceneObject>& wrench = socket ? mWrenchSocket : mWrench;
    if (tv::SceneObject* w = wrench.get()) {
        // The children of a wrench stand for the toolbox sets in order, counted from 1: with set 2
        // only the second child is active. A set number beyond the children leaves them all
        // hidden.
        int number = 1;
        for (const auto& model : w->children()) model->SetActive(number++ == Career::mToolboxSet);
    }
    Activate(correct ? wrench : (socket ? mWrenchSocketSet : mWrenchSet), true);
    Activate(mWrenchNumber, !correct);
}

void ToolScrew::ShowWithWrench(int wrench) {
    if (!mOpen) return;
    // Any other choice, 0 included, puts the size model back, so the player can press it and open
    // the cabinet again.
    if (wrench != 0 && wrench == PartWrench()) {
        ShowWrench(true);
        if (TutorialToolbox::mActive) TutorialToolbox::SetNext("WrenchCorrected");
    } else {
        ShowWrench(false);
        if (PanelInfo* info = Interface::mPanelInfo.get()) {
            info->Set(TranslateState::InfoWrenchNotCorrect);
            info->SetToolScrew();
            info->Show();
        }
        Audio::PlayOneTime(SoundType::Incorrect);
    }
    // Opening the cabinet switched the camera to a non-orthographic view; both outcomes return to
    // the wrench view.
    MiniGame::SetProjection(true, kViewSize);
}

void ToolScrew::ShowedInfoWrenchNotCorrect() {
    if (!mOpen) return;
    // Locks the top bar again as OpenPanels did, but only while the game is still open when the
    // notice closes.
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(false, 2);
}

void ToolScrew::Update() {
    if (GameInput::GetOverUI()) return;
    tv::Camera* cam = tv::Camera::main();
    if (!cam) return;
    const tv::Vec3 pointer = GameInput::GetPosition();
    if (GameInput::GetDown() && tv::Physics::Raycast(cam->ScreenPointToRay(pointer), mHit)) {
        tv::Log::Info(mHit.collider ? mHit.collider->name() : std::string());
        tv::SceneObject* hit = mHit.gameObject();
        if (hit && (hit == mWrenchSet.get() || hit == mWrenchSocketSet.get())) {
            Toolbox* box = Player::mToolbox.get();
            if (!box) {
                tv::Log::Warning("Wrench view: no wrench cabinet in the workshop");
                return;
            }
            // The object is hidden while the cabinet is in view, and ShowWrench brings it back.
            // mOpen stays true, which lets ShowWithWrench accept the choice.
            gameObject()->SetActive(false);
            box->Show();
            // The cabinet is viewed without the orthographic projection, though the size from the
            // saved view is set as well.
            MiniGame::SetProjection(false, mView.size);
            if (TutorialToolbox::mActive) TutorialToolbox::SetNext("SelectWrench");
            return;
        }
    }
    if (!GameInput::IsDown()) {
        mUnscrew = false;
        return;
    }
    // A turn can begin only with the pointer on one of the two wrenches, not on the size models.
    // Once begun, the ray is not cast again, so the pointer may slide off the wrench while the
    // button is held.
    if (!mUnscrew) {
        if (!tv::Physics::Raycast(cam->ScreenPointToRay(pointer), mHit)) return;
        tv::SceneObject* hit = mHit.gameObject();
        if (!hit || (hit != mWrench.get() && hit != mWrenchSocket.get())) return;
        mUnscrew = true;
        // The object's position on the screen is the centre of the turn; mBegin and mEnd are
        // offsets from it, so only their direction matters.
        mCenter = cam->WorldToScreenPoint(transform().position());
        mBegin = tv::Vec2(pointer.x - mCenter.x, pointer.y - mCenter.y);
    }
    mEnd = tv::Vec2(pointer.x - mCenter.x, pointer.y - mCenter.y);
    const float a = CounterClockwiseAngle(mBegin, mEnd);
    // A step the other way gives 0 and takes nothing off the sum. With set 3, four steps of 90
    // degrees reach 360 and finish the game.
    if (a > 0.0f) {
        transform().Rotate(tv::Vec3(0.0f, -a, 0.0f));
        mAngle += a;
        if (mAngle >= mAngleComplete) {
            Done();
            if (TutorialToolbox::mActive) TutorialToolbox::SetNext("ScrewDone");
        }
        if (auto* left = Interface::mPanelLeftRepair.get()) left->UpdateProgress(mAngle, mAngleComplete);
    }
    // The next frame measures from this point, so no step is added twice.
    mBegin = mEnd;
}

void ToolScrew::Done() {
    if (!mOpen) return;
    // Cleared before Hide(true), which calls Detach, so the part is no longer marked as held by
    // the wrench at that moment.
    if (Unit* u = mUnit.get()) u->mDetachByWrench = false;
    Hide(true);
}

void ToolScrew::Hide() { Hide(false); }

void ToolScrew::Hide(bool detached) {
    if (!mOpen) return;
    // Cleared first, so a call below that leads back to Hide or Done returns at once and the
    // closing steps run once.
    mOpen = false;
    TutorialToolbox::Abort();
    mUnscrew = false;
    SetEnabled(false);
    gameObject()->SetActive(false);
    Player::mMiniGame = false;
    if (Toolbox* box = Player::mToolbox.get()) box->Hide();
    MiniGame::ShowCar(true);
    MiniGame::SetWorkshop(false, true);
    MiniGame::RestoreView(mView);
    SingleCar* car = Player::mCar.get();
    Unit* unit = mUnit.get();
    if (detached && car && unit) {
        // The detach works on the selected part: make sure it is this one.
        if (car->mSelectedUnit.get() != unit) car->SelectUnit(unit);
        car->Detach();
    }
    MiniGame::ClosePanels(false);
    // Without a detach the part is selected again, after ClosePanels has brought the right panel
    // back.
    if (!detached && car && unit) car->SelectUnit(unit);
}

nlohmann::json DumpToolScrew() {
    ToolScrew* g = Player::mToolScrew.get();
    if (!g) return nullptr;
    auto shown = [](const tv::Ref<tv::SceneObject>& o) { return o && o->activeSelf(); };
    // Gives the number of the active child, counted from 1 like the toolbox sets, or 0 when none
    // is active; with several, the last one counts.
    auto model = [](const tv::Ref<tv::SceneObject>& o) {
        int number = 1, active = 0;
        if (o)
            for (const auto& c : o->children()) {
                if (c->activeSelf()) active = number;
                ++number;
            }
        return active;
    };
    std::string sign;
    if (g->mWrenchNumber)
        if (auto* r = g->mWrenchNumber->GetComponent<tv::MeshRenderer>())
            if (auto m = r->sharedMaterial(); m && m->mainTexture) sign = m->mainTexture->name;
    // The part may be gone or never set, so each figure taken from it below has an empty, false or
    // default value to fall back on.
    const Unit* u = g->mUnit.get();
    nlohmann::json camera = nullptr;
    if (tv::Camera* cam = tv::Camera::main()) {
        const tv::Vec3 p = cam->transform().position();
        const tv::Quat q = cam->transform().rotation();
        camera = {{"position", {p.x, p.y, p.z}},
                  {"rotation", {q.w, q.x, q.y, q.z}},
                  {"orthographic", cam->orthographic},
                  {"orthographicSize", cam->orthographicSize},
                  {"customProjection", cam->hasCustomProjection()}};
    }
    return {{"open", g->mOpen},
            {"enabled", g->enabled()},
            {"visible", g->gameObject()->activeInHierarchy()},
            {"mAngle", g->mAngle},
            {"mAngleComplete", g->mAngleComplete},
            {"mUnscrew", g->mUnscrew},
            {"unit", u ? u->gameObject()->name : std::string()},
            {"wrench", u && u->mData ? ToString(u->mData->mWrench) : std::string()},
            {"mDetachByWrench", u && u->mDetachByWrench},
            {"wrenchShown", shown(g->mWrench)},
            {"wrenchSocketShown", shown(g->mWrenchSocket)},
            {"wrenchSetShown", shown(g->mWrenchSet)},
            {"wrenchSocketSetShown", shown(g->mWrenchSocketSet)},
            {"numberShown", shown(g->mWrenchNumber)},
            {"number", sign},
            {"model", u && u->mData && static_cast<int>(u->mData->mWrench) > 5 ? model(g->mWrenchSocket) : model(g->mWrench)},
            {"camera", camera}};
}
