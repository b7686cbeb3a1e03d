/*
 * Runs a cabinet with two drawers: it eases the drawers and the main camera towards target poses
 * and turns taps into a size value for the wrench game. Awake finds the parts by child name and
 * leaves the component disabled until Show enables it and places the camera. From then on Update
 * moves things, raycasts a tap, and either toggles a drawer through SetDrawer or calls Hide and
 * passes the value to ToolScrew. The drawer methods just write states and targets, apart from
 * SetDrawerDisabled, which also moves the drawer itself.
 */
#include "game/minigames/Toolbox.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/Player.h"
#include "game/core/SharedTypes.h"
#include "game/frame/GameInput.h"
#include "game/minigames/ToolScrew.h"
#include "game/workshop/Workshop.h"

#include <utility>

namespace {

// Travel along x in the space of the drawer's parent: a drawer closed at x = 0.1 gets the target
// 0.7.
constexpr float kSlide = 0.6f;

void SetColliders(tv::SceneObject* o, bool on) {
    if (!o) return;
    for (auto* c : o->GetComponents<tv::Collider>()) c->SetEnabled(on);
}

} // namespace

// Compares whole names, case included, so an object whose name carries an extra suffix counts as
// None.
int Toolbox::WrenchOf(const std::string& name) {
    static const std::pair<const char*, WrenchState> kNames[] = {
        {"KluczPlaski_6", WrenchState::Normal_6},       {"KluczPlaski_8", WrenchState::Normal_8},
        {"KluczPlaski_10", WrenchState::Normal_10},     {"KluczPlaski_12", WrenchState::Normal_12},
        {"KluczPlaski_14", WrenchState::Normal_14},     {"KluczNasadowy_11", WrenchState::Socket_11},
        {"KluczNasadowy_13", WrenchState::Socket_13},   {"KluczNasadowy_15", WrenchState::Socket_15},
        {"KluczNasadowy_17", WrenchState::Socket_17},   {"KluczNasadowy_19", WrenchState::Socket_19},
    };
    for (const auto& [n, v] : kNames)
        if (name == n) return static_cast<int>(v);
    return static_cast<int>(WrenchState::None);
}

void Toolbox::Awake() {
    SetEnabled(false);
    // Sized up front because the children fill these by index, while the three mDrawers lists
    // below grow in child order. The indices agree as long as Szuflada1 comes before Szuflada2.
    Drawers.assign(2, {});
    DrawersPivot.assign(2, {});
    DrawersCollider.assign(2, {});
    for (const auto& child : gameObject()->children()) {
        tv::SceneObject* c = child.get();
        if (c->name == "Pivot") Pivot.Reset(c);
        else if (c->name == "Pivot1") DrawersPivot[0].Reset(c);
        else if (c->name == "Pivot2") DrawersPivot[1].Reset(c);
        else if (c->name == "Szuflada1" || c->name == "Szuflada2") {
            const int index = c->name == "Szuflada1" ? 0 : 1;
            Drawers[index].Reset(c);
            SetDrawer(c, index);
            mDrawersState.push_back(false);
            mDrawersPosition.push_back(c->transform().localPosition);
            mDrawersNewPosition.push_back(c->transform().localPosition);
        }
    }
    if (!Pivot || !Drawers[0] || !Drawers[1]) tv::Log::Warning("Wrench cabinet: missing Pivot or a drawer in " + gameObject()->name);
}

// The three mDrawers lists grow together in Awake, so checking the size of one covers the other
// two.
bool Toolbox::Valid(int index) const {
    return index >= 0 && index < 2 && static_cast<size_t>(index) < mDrawersState.size() && Drawers[index];
}

// Records the child "Kolizja" as the drawer's front and switches off the colliders of all the
// children, so nothing can be hit before Show.
void Toolbox::SetDrawer(tv::SceneObject* obj, int index) {
    if (!obj || index < 0 || index >= 2) return;
    for (const auto& child : obj->children()) {
        if (child->name == "Kolizja") DrawersCollider[index].Reset(child.get());
        SetColliders(child.get(), false);
    }
}

// Skips the front, which has to stay tappable whether the drawer is open or closed.
void Toolbox::SetCollision(tv::SceneObject* drawer, bool set) {
    if (!drawer) return;
    for (const auto& child : drawer->children())
        if (child->name != "Kolizja") SetColliders(child.get(), set);
}

// Arms just the two fronts; the contents of a drawer get their colliders in SetDrawerOn. The
// camera jumps to the pivot here, so Update has nothing left to ease until a drawer is tapped.
void Toolbox::Show() {
    for (const auto& front : DrawersCollider) SetColliders(front.get(), true);
    SetEnabled(true);
    if (Workshop* w = Player::mWorkshop.get()) w->gameObject()->SetActive(true);
    if (tv::SceneObject* pivot = Pivot.get()) {
        mCameraPosition = pivot->transform().position();
        mCameraRotation = pivot->transform().rotation();
        if (tv::Camera* cam = tv::Camera::main()) {
            cam->transform().SetPosition(mCameraPosition);
            cam->transform().SetRotation(mCameraRotation);
        }
    }
}

void Toolbox::Hide() {
    for (const auto& front : DrawersCollider) SetColliders(front.get(), false);
    // Snaps the drawers shut instead of easing them, since the next line disables the component.
    for (int i = 0; i < 2; ++i) SetDrawerDisabled(i);
    SetEnabled(false);
}

// A toggle that keeps at most one drawer open: opening one first closes both. The camera target
// becomes the opened drawer's pivot, or the main pivot on closing; without that pivot it stays as
// it was.
void Toolbox::SetDrawer(int index) {
    if (!Valid(index)) return;
    const tv::SceneObject* target = nullptr;
    if (mDrawersState[index]) {
        SetDrawerOff(index);
        target = Pivot.get();
    } else {
        for (int i = 0; i < 2; ++i) SetDrawerOff(i);
        SetDrawerOn(index);
        target = DrawersPivot[index].get();
    }
    if (target) {
        mCameraPosition = target->transform().position();
        mCameraRotation = target->transform().rotation();
    }
}

void Toolbox::SetDrawerOn(int index) {
    if (!Valid(index)) return;
    mDrawersState[index] = true;
    mDrawersNewPosition[index] = mDrawersPosition[index] + tv::Vec3(kSlide, 0.0f, 0.0f);
    SetCollision(Drawers[index].get(), true);
}

void Toolbox::SetDrawerOff(int index) {
    if (!Valid(index)) return;
    mDrawersState[index] = false;
    mDrawersNewPosition[index] = mDrawersPosition[index];
    SetCollision(Drawers[index].get(), false);
}

void Toolbox::SetDrawerDisabled(int index) {
    if (!Valid(index)) return;
    Drawers[index]->transform().localPosition = mDrawersPosition[index];
    mDrawersNewPosition[index] = mDrawersPosition[index];
    mDrawersState[index] = false;
    SetCollision(Drawers[index].get(), false);
}

void Toolbox::Update() {
    if (!mCanUse) return;
    // With mSmooth = 10 a frame of 0.016 s covers 0.16 of the remaining way. The clamp makes a
    // frame longer than 0.1 s land on the target instead of overshooting it.
    const float t = tv::math::Clamp01(mSmooth * tv::Time::deltaTime);
    for (size_t i = 0; i < mDrawersState.size() && i < Drawers.size(); ++i) {
        if (tv::SceneObject* d = Drawers[i].get()) {
            tv::Vec3& p = d->transform().localPosition;
            p += (mDrawersNewPosition[i] - p) * t;
        }
    }
    tv::Camera* cam = tv::Camera::main();
    if (!cam) return;
    const tv::Vec3 p = cam->transform().position();
    cam->transform().SetPosition(p + (mCameraPosition - p) * t);
    cam->transform().SetRotation(glm::normalize(glm::slerp(cam->transform().rotation(), mCameraRotation, t)));
    if (GameInput::GetOverUI() || !GameInput::GetDown()) return;
    if (!tv::Physics::Raycast(cam->ScreenPointToRay(GameInput::GetPosition()), mHit)) return;
    tv::SceneObject* hit = mHit.gameObject();
    for (int i = 0; i < 2; ++i) {
        // The null test matters: without it a hit with no object would match a front that was not
        // found in Awake.
        if (hit && hit == DrawersCollider[i].get()) {
            SetDrawer(i);
            return;
        }
    }
    // A tap that hits some other object also closes the cabinet and passes None on, while a tap
    // that hits nothing has already returned above.
    const int value = WrenchOf(hit ? hit->name : std::string());
    Hide();
    if (ToolScrew* game = Player::mToolScrew.get()) game->ShowWithWrench(value);
}

nlohmann::json DumpToolbox() {
    Toolbox* box = Player::mToolbox.get();
    if (!box) return nullptr;
    nlohmann::json drawers = nlohmann::json::array();
    for (size_t i = 0; i < box->mDrawersState.size(); ++i) {
        tv::SceneObject* d = i < box->Drawers.size() ? box->Drawers[i].get() : nullptr;
        // The offset from the closed position, running from 0 to 0.6 as the drawer eases open.
        const float x = d ? d->transform().localPosition.x - box->mDrawersPosition[i].x : 0.0f;
        drawers.push_back({{"open", static_cast<bool>(box->mDrawersState[i])}, {"slide", x}});
    }
    return {{"open", box->enabled()},
            {"name", box->gameObject()->name},
            {"mCanUse", box->mCanUse},
            {"mDrawersState", drawers}};
}
