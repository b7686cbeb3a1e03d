/*
 * Plays the spot cleaning game. Show opens it for a unit and makes each spot red or blue; the
 * fixed step lets the spots drift, while Update picks up, drags and returns a spray and has Clean
 * fade the spot at the nozzle. When the last spot is clean, Done reports the repair and closes
 * through Hide, which also serves a close without repair. mDirt, mProgress and mVelocity share one
 * index per spot, and colours are matched by object name, so those names are game state.
 */
#include "game/minigames/AirConditioning.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Content.h"
#include "game/core/Player.h"
#include "game/frame/GameInput.h"
#include "game/minigames/TutorialAirConditioning.h"
#include "game/ui/Interface.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/Unit.h"

namespace {

const tv::Vec3 kSprayLift{0.0f, 1.2f, 0.0f};

std::shared_ptr<tv::Material> SpotMaterial(const tv::Collider* spot) {
    auto* r = spot ? spot->GetComponent<tv::MeshRenderer>() : nullptr;
    return r ? r->material() : nullptr;
}

bool IsSpray(const tv::SceneObject* o) { return o && (o->name == "SprayRed" || o->name == "SprayBlue"); }

} // namespace

// Handles box and sphere shapes; another shape, a null or a switched off collider gives false and
// leaves out untouched, so callers test the result first.
bool AirConditioning::WorldBounds(const tv::Collider* c, tv::Bounds& out) {
    if (!c || !c->isActiveAndEnabled()) return false;
    const tv::Mat4 m = c->transform().LocalToWorld();
    if (auto* box = dynamic_cast<const tv::BoxCollider*>(c)) {
        const tv::Vec3 h = box->size * 0.5f;
        out = tv::Bounds::Transformed(m, box->center - h, box->center + h);
        return true;
    }
    if (auto* sphere = dynamic_cast<const tv::SphereCollider*>(c)) {
        const tv::Vec3 s = c->transform().lossyScale();
        // The box must cover the sphere under uneven or mirrored scale, so the largest absolute
        // axis counts: radius 0.5 at scale (1, -2, 1) gives r = 1 and a box 2 wide.
        const float r = sphere->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        out = tv::Bounds(tv::Vec3(m * tv::Vec4(sphere->center, 1.0f)), tv::Vec3(2.0f * r));
        return true;
    }
    return false;
}

void AirConditioning::Awake() {
    Player::mAirConditioning.Reset(this);
    mCameraPivot.Reset(gameObject());
    mDirt.clear();
    if (tv::SceneObject* dirts = gameObject()->Find("dirts"))
        for (const auto& child : dirts->children()) mDirt.emplace_back(child->GetComponent<tv::Collider>());
    if (mDirt.empty()) tv::Log::Warning("Not found dirt spots: dirts");
    mProgress.assign(mDirt.size(), 0.0f);
    // Both callbacks look the game up when called, so they answer closed or do nothing once
    // OnDestroy has cleared the pointer.
    PanelLeftRepair::GameOf("AC") = {
        [] { return Player::mAirConditioning && Player::mAirConditioning->IsOpen(); },
        [] {
            if (AirConditioning* game = Player::mAirConditioning.get()) game->Done();
        }};
    gameObject()->SetActive(false);
}

// Clears the shared pointer only while it still points here, so destroying an older instance
// leaves a newer one registered.
void AirConditioning::OnDestroy() {
    if (Player::mAirConditioning.get() == this) Player::mAirConditioning.Reset();
}

bool AirConditioning::IsOpen() const { return enabled() && gameObject()->activeSelf(); }

void AirConditioning::Show(Unit* unit) {
    if (!Player::mCar) return;
    mUnit.Reset(unit);
    gameObject()->SetActive(true);
    std::fill(mProgress.begin(), mProgress.end(), 0.0f);
    Player::mMiniGame = true;
    MiniGame::ShowCar(false);
    // Saved before MoveCamera and SetProjection change the view, since Hide restores it.
    mCameraBack = MiniGame::SaveView();
    MiniGame::MoveCamera(mCameraPivot.get());
    MiniGame::SetProjection(true, 4.5f);
    SetEnabled(true);
    for (auto& ref : mDirt) {
        tv::Collider* spot = ref.get();
        if (!spot) continue;
        // One draw sets both texture and name, so the name Clean tests agrees with the colour on
        // screen.
        const bool blue = tv::Random::Range(0, 2) == 0;
        if (auto m = SpotMaterial(spot)) m->mainTexture = blue ? Content::mBacteriaBlue : Content::mBacteriaRed;
        spot->gameObject()->name = blue ? "DirtBlue" : "DirtRed";
    }
    MiniGame::OpenPanels("UseSpray", [] {
        if (AirConditioning* game = Player::mAirConditioning.get()) game->Hide();
    });
    TutorialAirConditioning::Start();
}

// Draws a new random velocity for each live spot about every 0.3 s and moves it by that each fixed
// step. mRandomTime starts at 3, so the very first step already draws. At up to 2 units per second
// per axis, a spot drifts about 0.6 units at most between draws.
void AirConditioning::UpdateMove() {
    const float dt = tv::Time::fixedDeltaTime;
    mRandomTime += dt;
    mVelocity.resize(mDirt.size(), tv::Vec2(0.0f));
    if (mRandomTime > 0.3f) {
        for (size_t i = 0; i < mDirt.size(); ++i) {
            if (!mDirt[i]) continue;
            const float x = tv::Random::Range(-2.0f, 2.0f);
            const float y = tv::Random::Range(-2.0f, 2.0f);
            mVelocity[i] = tv::Vec2(x, y);
        }
        mRandomTime = 0.0f;
    }
    // The spots drift flat on their group by their own step: no physics body carries them.
    for (size_t i = 0; i < mDirt.size(); ++i)
        if (tv::Collider* spot = mDirt[i].get())
            spot->transform().localPosition += tv::Vec3(mVelocity[i] * dt, 0.0f);
    KeepSpotsInBox();
}

void AirConditioning::KeepSpotsInBox() {
    for (auto& ref : mDirt) {
        if (!ref) continue;
        tv::Vec3& p = ref->transform().localPosition;
        p = tv::Vec3(std::clamp(p.x, -3.0f, 1.0f), std::clamp(p.y, -1.5f, 2.0f), 0.0f);
    }
}

void AirConditioning::Update() {
    // the physics step after the last clamp may have carried a spot over the edge
    KeepSpotsInBox();
    if (!mCanUse || GameInput::GetOverUI()) return;
    if (GameInput::GetDown()) {
        tv::Camera* cam = tv::Camera::main();
        tv::RaycastHit hit;
        if (!cam || !tv::Physics::Raycast(cam->ScreenPointToRay(GameInput::GetPosition()), hit)) return;
        tv::SceneObject* spray = hit.gameObject();
        if (!IsSpray(spray)) return;
        mSpraySelected.Reset(spray);
        tv::SceneObject* smoke = spray->Find("Smoke");
        mParticle.Reset(smoke ? smoke->GetComponent<tv::ParticleSystem>() : nullptr);
        if (auto* p = mParticle.get()) p->Stop();
        // The resting place, taken before the first drag; release and Hide put the spray back
        // here.
        mBackPosition = spray->transform().position();
        tv::SceneObject* tip = spray->Find("Rurka");
        mTip.Reset(tip ? tip->GetComponent<tv::MeshRenderer>() : nullptr);
    } else if (GameInput::IsDown()) {
        // Moving the spray needs pointer movement, but Clean below runs while the pointer is
        // merely held, so a spray kept still goes on working on the spot under it.
        if (GameInput::IsDeltaPosition()) {
            tv::SceneObject* spray = mSpraySelected.get();
            if (!spray) return;
            spray->transform().SetPosition(GameInput::GetDragPosition(&spray->transform()) + kSprayLift);
            if (TutorialAirConditioning::mActive) TutorialAirConditioning::SetNext("DragSpray");
        }
        Clean();
    } else if (GameInput::GetUp() && mSpraySelected) {
        if (auto* p = mParticle.get()) p->Stop();
        mSpraySelected->transform().SetPosition(mBackPosition);
        mSpraySelected.Reset();
    }
}

void AirConditioning::Clean() {
    tv::SceneObject* spray = mSpraySelected.get();
    tv::MeshRenderer* tip = mTip.get();
    if (!spray || !tip) return;
    // The test point is the minimum corner of the tip's world box, not its centre.
    const tv::Vec3 nozzle = tip->bounds().min();
    for (auto& ref : mDirt) {
        tv::Bounds b;
        // There is no early exit: where spots overlap, the last one in mDirt wins. Finished spots
        // are inactive, so WorldBounds turns them down.
        if (WorldBounds(ref.get(), b) && b.Contains(nozzle)) mCleanedDirt = ref;
    }
    tv::Collider* spot = mCleanedDirt.get();
    if (!spot) return;
    const std::string& kind = spot->gameObject()->name;
    if ((kind == "DirtBlue" && spray->name == "SprayRed") || (kind == "DirtRed" && spray->name == "SprayBlue")) return;
    if (auto* p = mParticle.get(); p && !p->isPlaying()) p->Play();
    size_t index = 0;
    while (index < mDirt.size() && mDirt[index].get() != spot) ++index;
    if (index >= mDirt.size()) return;
    if (auto m = SpotMaterial(spot)) {
        // Fades 0.6 alpha per second down to 0.2: a 0.02 s frame takes 1.0 to 0.988, and a full
        // spot needs about 1.33 s. The floor of 0.2 lets the progress end at kClean, 0.8.
        const float alpha = std::clamp(m->color.a - 0.6f * tv::Time::deltaTime, 0.2f, 1.0f);
        m->color = tv::Color(1.0f, 1.0f, 1.0f, alpha);
        mProgress[index] = std::min(std::clamp(1.0f - alpha, 0.0f, 1.0f), kClean);
    }
    float sum = 0.0f;
    bool all = true;
    for (float p : mProgress) {
        sum += p;
        all = all && p >= kClean;
    }
    // The full mark is 0.8 per spot: with five spots, three clean ones read 2.4 of 4.0.
    if (auto* left = Interface::mPanelLeftRepair.get()) left->UpdateProgress(sum, kClean * static_cast<float>(mProgress.size()));
    if (mProgress[index] >= kClean) {
        // Switched off, the spot fails WorldBounds and can't be chosen again before Hide turns it
        // back on.
        spot->gameObject()->SetActive(false);
        mCleanedDirt.Reset();
        if (auto* p = mParticle.get()) p->Stop();
        if (all) {
            Done();
            return;
        }
    }
    tv::Bounds b;
    if (mCleanedDirt && !(WorldBounds(mCleanedDirt.get(), b) && b.Contains(nozzle))) {
        mCleanedDirt.Reset();
        if (auto* p = mParticle.get()) p->Stop();
    }
}

void AirConditioning::Done() {
    if (!IsOpen()) return;  // once per opening
    // Read before Hide clears mUnit. The air repair below is reported even without a unit.
    Unit* unit = mUnit.get();
    if (unit) {
        unit->SetRepaired();
        Player::SetRepaired(unit);
    }
    Player::SetAirRepair();
    Hide();
}

void AirConditioning::Hide() {
    TutorialAirConditioning::Abort();
    MiniGame::RestoreView(mCameraBack);
    mCameraBack = MiniGame::View();
    Player::mMiniGame = false;
    MiniGame::ShowCar(true);
    MiniGame::ShowActivePanel();
    mUnit.Reset();
    SetEnabled(false);
    gameObject()->SetActive(false);
    // Show resets progress but not visibility or alpha, so cleaned spots must come back here at
    // full alpha for the next opening.
    for (auto& ref : mDirt) {
        if (!ref) continue;
        ref->gameObject()->SetActive(true);
        if (auto m = SpotMaterial(ref.get())) m->color = tv::Color(1, 1, 1, 1);
    }
    // Closing can come in the middle of a drag, so a spray still in hand goes back to its resting
    // place.
    if (tv::SceneObject* spray = mSpraySelected.get()) {
        if (auto* p = mParticle.get()) p->Stop();
        spray->transform().SetPosition(mBackPosition);
    }
    mSpraySelected.Reset();
    mCleanedDirt.Reset();
    MiniGame::ClosePanels(false);
    MiniGame::SelectDetached();
}

nlohmann::json DumpAirConditioning() {
    AirConditioning* g = Player::mAirConditioning.get();
    if (!g) return nullptr;
    nlohmann::json j;
    j["open"] = g->IsOpen();
    j["mCanUse"] = g->mCanUse;
    j["mUnit"] = g->mUnit ? nlohmann::json(g->mUnit->gameObject()->name) : nlohmann::json(nullptr);
    j["mProgress"] = g->mProgress;
    nlohmann::json spots = nlohmann::json::array();
    for (const auto& ref : g->mDirt) {
        const tv::Collider* c = ref.get();
        if (!c) {
            spots.push_back(nullptr);
            continue;
        }
        const tv::Vec3 p = c->transform().localPosition;
        auto m = SpotMaterial(c);
        spots.push_back({{"name", c->gameObject()->name},
                         {"active", c->gameObject()->activeSelf()},
                         {"alpha", m ? m->color.a : 1.0f},
                         {"pos", {p.x, p.y, p.z}}});
    }
    j["spots"] = spots;
    j["mSpraySelected"] = g->mSpraySelected ? nlohmann::json(g->mSpraySelected->name) : nlohmann::json(nullptr);
    j["mCleanedDirt"] = g->mCleanedDirt ? nlohmann::json(g->mCleanedDirt->gameObject()->name) : nlohmann::json(nullptr);
    return j;
}
