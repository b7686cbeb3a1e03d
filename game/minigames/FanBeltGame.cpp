/*
 * Plays the pulley game: each roll must be dragged onto an axle whose name ends in the same
 * character. Show picks the pulley set for the ordered car and records where its rolls lie; Update
 * then sends a press to Pick and a release to Drop, which asks CheckCorrect for a match. mRolls
 * holds just the rolls not yet placed, so it shrinks as the game goes on, and when it is empty
 * Done reports the repair. Hide puts the rolls back where Show found them.
 */
#include "game/minigames/FanBeltGame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Player.h"
#include "game/core/SharedTypes.h"
#include "game/frame/GameInput.h"
#include "game/jobs/Order.h"
#include "game/minigames/TutorialFanBelt.h"
#include "game/ui/Interface.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

namespace {

constexpr tv::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The world box of a collider's shape.
tv::Bounds WorldBounds(tv::Collider* c) {
    const tv::Transform& t = c->transform();
    const tv::Mat4 m = t.LocalToWorld();
    if (auto* box = tv::ComponentCast<tv::BoxCollider>(c))
        return tv::Bounds::Transformed(m, box->center - box->size * 0.5f, box->center + box->size * 0.5f);
    if (auto* sphere = tv::ComponentCast<tv::SphereCollider>(c)) {
        const tv::Vec3 s = glm::abs(t.lossyScale());
        const float r = sphere->radius * std::max({s.x, s.y, s.z});
        return tv::Bounds(t.TransformPoint(sphere->center), tv::Vec3(2.0f * r));
    }
    if (auto* capsule = tv::ComponentCast<tv::CapsuleCollider>(c)) {
        tv::Vec3 half(capsule->radius);
        // Half the height along the capsule's axis, but not less than the radius: radius 0.1 with
        // height 0.5 gives 0.25, with height 0.1 it gives 0.1.
        half[capsule->direction] = std::max(capsule->radius, capsule->height * 0.5f);
        return tv::Bounds::Transformed(m, capsule->center - half, capsule->center + half);
    }
    if (auto* mc = tv::ComponentCast<tv::MeshCollider>(c))
        if (auto mesh = mc->EffectiveMesh()) return tv::Bounds::Transformed(m, mesh->boundsMin, mesh->boundsMax);
    // Another shape, or a mesh collider without a mesh, shrinks to a point: it still gives a roll
    // its centre, but as an axle it has no room to catch one.
    return tv::Bounds(t.position(), tv::Vec3(0.0f));
}

// An empty name gives the null character, because back() on an empty string is undefined.
char LastOf(const std::string& s) { return s.empty() ? '\0' : s.back(); }

tv::Collider* ColliderOf(tv::SceneObject* o) { return o ? o->GetComponent<tv::Collider>() : nullptr; }

nlohmann::json Point(const tv::Vec3& v) { return {v.x, v.y, v.z}; }

} // namespace

void FanBeltGame::Awake() {
    Player::mFanBelt.Reset(this);
    mCameraPivot.Reset(gameObject());
    // The callbacks hold a Ref and test it on each call, so they do nothing once the game is gone.
    tv::Ref<FanBeltGame> self(this);
    PanelLeftRepair::GameOf("F") = {[self] {
                                        FanBeltGame* g = self.get();
                                        return g && g->IsOpen();
                                    },
                                    [self] {
                                        if (FanBeltGame* g = self.get()) g->Done();
                                    }};
    gameObject()->SetActive(false);
}

void FanBeltGame::OnDestroy() {
    if (Player::mFanBelt.get() == this) Player::mFanBelt.Reset();
}

// Needs a unit as well as an active object, so a game shown with a null unit counts as closed and
// Done does nothing for it.
bool FanBeltGame::IsOpen() const { return mUnit.get() && gameObject()->activeInHierarchy(); }

void FanBeltGame::Show(Unit* unit) {
    SingleCar* car = Player::mCar.get();
    if (!car) return;
    mUnit.Reset(unit);
    gameObject()->SetActive(true);
    SetEnabled(true);
    mRolls.clear();
    mAxes.clear();
    mSelectedRoll.Reset();

    // The set is named after the ordered car. Without an order the name stays empty, no child
    // matches and every child is switched off.
    const std::string wanted = car->mOrder ? "Rolki" + ToString(car->mOrder->mCar) : std::string();
    tv::SceneObject* chosen = nullptr;
    for (const auto& child : gameObject()->children()) {
        const bool mine = !wanted.empty() && child->name == wanted;
        child->SetActive(mine);
        if (mine && !chosen) chosen = child.get();
    }
    // The set sits one level down, in a child with the same name as its parent; there Rolki holds
    // the rolls and Os the axles.
    tv::SceneObject* set = chosen ? chosen->Find(chosen->name) : nullptr;
    mRollsHandler.Reset(set ? set->Find("Rolki") : nullptr);
    mAxesHandler.Reset(set ? set->Find("Os") : nullptr);
    if (!mRollsHandler || !mAxesHandler) tv::Log::Warning("Fan belt: no pulley set " + wanted);

    mBasePositions.clear();
    if (tv::SceneObject* rolls = mRollsHandler.get())
        for (const auto& roll : rolls->children()) {
            mRolls.emplace_back(roll.get());
            // Recorded in child order, which Hide relies on to put each roll back by index.
            mBasePositions.push_back(roll->transform().localPosition);
            // Drop switches off the collider of a placed roll and Hide leaves it off, so it must
            // come back on here for the new round.
            if (tv::Collider* c = ColliderOf(roll.get())) c->SetEnabled(true);
        }
    if (tv::SceneObject* axes = mAxesHandler.get())
        for (const auto& axle : axes->children())
            if (tv::Collider* c = ColliderOf(axle.get())) mAxes.emplace_back(c);

    MiniGame::SetWorkshop(false, false);
    mCameraBack = MiniGame::SaveView();
    MiniGame::MoveCamera(mCameraPivot.get());
    MiniGame::SetProjection(true, 0.25f);
    Player::mMiniGame = true;
    MiniGame::ShowCar(false);
    tv::Ref<FanBeltGame> self(this);
    MiniGame::OpenPanels("SetRolls", [self] {
        if (FanBeltGame* g = self.get()) g->Hide();
    });
    TutorialFanBelt::Start();
}

void FanBeltGame::Update() {
    if (!mCanUse || GameInput::GetOverUI()) return;
    if (GameInput::GetDown()) {
        Pick();
    } else if (GameInput::IsDown() && GameInput::IsDeltaPosition() && mSelectedRoll) {
        tv::Transform& t = mSelectedRoll->transform();
        t.SetPosition(GameInput::GetDragPosition(&t) + tv::Vec3(0.0f, kLift, 0.0f));
    } else if (GameInput::GetUp() && mSelectedRoll) {
        Drop();
    }
}

void FanBeltGame::Pick() {
    tv::Camera* cam = tv::Camera::main();
    if (!cam) return;
    tv::RaycastHit hit;
    if (!tv::Physics::Raycast(cam->ScreenPointToRay(GameInput::GetPosition()), hit)) return;
    tv::SceneObject* target = hit.gameObject();
    for (const auto& roll : mRolls)
        if (roll.get() == target && target) {
            mSelectedRoll.Reset(target);
            Paint(target, kSelectedColor);
            // World position before the drag, where Drop returns a roll that finds no axle.
            mBackPosition = target->transform().position();
            return;
        }
}

void FanBeltGame::Drop() {
    tv::SceneObject* roll = mSelectedRoll.get();
    if (!roll) return;
    Paint(roll, kWhite);
    // Must run before mSelectedRoll is cleared, because CheckCorrect reads the roll from it; on a
    // match it also moves the roll.
    const bool placed = CheckCorrect();
    mSelectedRoll.Reset();
    if (!placed) {
        roll->transform().SetPosition(mBackPosition);
        return;
    }
    if (tv::Collider* c = ColliderOf(roll)) c->SetEnabled(false);
    // Takes out the placed roll and any entry whose object is gone, so a lost roll can't keep the
    // game from finishing.
    std::erase_if(mRolls, [roll](const tv::Ref<tv::SceneObject>& r) { return r.get() == roll || !r; });
    const size_t total = mRollsHandler ? mRollsHandler->childCount() : 0;
    // With five rolls in the set and three still loose this gives 2 of 5. The comparison keeps the
    // unsigned subtraction from wrapping around.
    const size_t done = total > mRolls.size() ? total - mRolls.size() : 0;
    if (auto* left = Interface::mPanelLeftRepair.get())
        left->UpdateProgress(static_cast<float>(done), static_cast<float>(total));
    if (!mRolls.empty()) return;
    Done();
    if (TutorialFanBelt::mActive) TutorialFanBelt::SetNext("FanBeltComplete");
}

// Looks for an axle that ends in the roll's last character and whose box holds the centre of the
// roll's box, then snaps the roll to it. Just one character is compared, so names ending in 2 and
// 12 count as a pair, and marks within a set must differ in that character.
bool FanBeltGame::CheckCorrect() {
    tv::SceneObject* roll = mSelectedRoll.get();
    tv::Collider* rollCollider = ColliderOf(roll);
    if (!rollCollider) return false;
    const tv::Vec3 centre = WorldBounds(rollCollider).center;
    const char mark = LastOf(roll->name);
    for (const auto& ref : mAxes) {
        tv::Collider* axle = ref.get();
        if (!axle || LastOf(axle->gameObject()->name) != mark || !WorldBounds(axle).Contains(centre)) continue;
        roll->transform().SetPosition(axle->transform().position());
        return true;
    }
    return false;
}

void FanBeltGame::Done() {
    if (!IsOpen()) return;  // once per opening
    if (Unit* unit = mUnit.get()) {
        unit->SetRepaired();
        Player::SetRepaired(unit);
    }
    // Comes after the unit has been reported, because Hide clears mUnit; the rolls repair follows
    // even without one.
    Hide();
    Player::SetRollsRepair();
}

void FanBeltGame::Hide() {
    TutorialFanBelt::Abort();
    // The held roll needs only its colour reset here; the loop below puts back its position along
    // with the others.
    if (tv::SceneObject* held = mSelectedRoll.get()) Paint(held, kWhite);
    mSelectedRoll.Reset();
    // Local positions go back by child index, so the order of the children must not change between
    // Show and Hide.
    if (tv::SceneObject* rolls = mRollsHandler.get())
        for (size_t i = 0; i < rolls->childCount() && i < mBasePositions.size(); ++i)
            rolls->GetChild(i)->transform().localPosition = mBasePositions[i];
    Player::mMiniGame = false;
    MiniGame::ShowCar(true);
    MiniGame::RestoreView(mCameraBack);
    MiniGame::SetWorkshop(false, true);
    MiniGame::ShowActivePanel();
    mUnit.Reset();
    gameObject()->SetActive(false);
    MiniGame::ClosePanels(false);
    MiniGame::SelectDetached();
}

void FanBeltGame::Paint(tv::SceneObject* roll, const tv::Color& color) {
    if (auto* r = roll ? roll->GetComponent<tv::MeshRenderer>() : nullptr)
        if (auto m = r->material()) m->color = color;
}

nlohmann::json DumpFanBeltGame() {
    FanBeltGame* g = Player::mFanBelt.get();
    if (!g) return nullptr;
    nlohmann::json rolls = nlohmann::json::array();
    if (tv::SceneObject* handler = g->mRollsHandler.get())
        for (const auto& roll : handler->children()) {
            // Loose means still in mRolls; a roll missing from it has been placed.
            const bool loose = std::any_of(g->mRolls.begin(), g->mRolls.end(),
                                           [&roll](const tv::Ref<tv::SceneObject>& r) { return r.get() == roll.get(); });
            tv::Collider* c = ColliderOf(roll.get());
            rolls.push_back({{"name", roll->name},
                             {"position", Point(roll->transform().position())},
                             {"loose", loose},
                             {"collider", c && c->enabled()}});
        }
    nlohmann::json axes = nlohmann::json::array();
    for (const auto& ref : g->mAxes)
        if (tv::Collider* c = ref.get())
            axes.push_back({{"name", c->gameObject()->name}, {"position", Point(c->transform().position())}});
    const size_t total = g->mRollsHandler ? g->mRollsHandler->childCount() : 0;
    tv::SceneObject* set = g->mRollsHandler ? g->mRollsHandler->parent() : nullptr;
    tv::SceneObject* selected = g->mSelectedRoll.get();
    nlohmann::json camera = nullptr;
    if (tv::Camera* cam = tv::Camera::main()) {
        const tv::Mat4 m = cam->projectionMatrix();
        // Sixteen numbers, column by column: entry 4 * c + r is row r of column c.
        nlohmann::json projection = nlohmann::json::array();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) projection.push_back(m[c][r]);
        camera = {{"position", Point(cam->transform().position())},
                  {"rotation", Point(cam->transform().eulerAngles())},
                  {"orthographic", cam->orthographic},
                  {"orthographicSize", cam->orthographicSize},
                  {"projection", projection}};
    }
    return {{"open", g->IsOpen()},
            {"mCanUse", g->mCanUse},
            {"set", set ? nlohmann::json(set->name) : nlohmann::json(nullptr)},
            {"mRolls", rolls},
            {"mAxes", axes},
            {"placed", total > g->mRolls.size() ? total - g->mRolls.size() : 0},
            {"total", total},
            {"mSelectedRoll", selected ? nlohmann::json(selected->name) : nlohmann::json(nullptr)},
            {"mBackPosition", Point(g->mBackPosition)},
            {"mCameraPivot", Point(g->transform().position())},
            {"camera", camera}};
}
