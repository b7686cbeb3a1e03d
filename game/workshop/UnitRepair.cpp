/*
 * Runs the repair bench, where the player taps or drags on a copy of a damaged part until its
 * status reaches 100. Set either hands the part to a dedicated game or puts the bike away, moves
 * the camera and builds the copy. Update then raises a private status, and Done writes the result
 * to the real part. Hide undoes what Set changed, both after a repair and when the player goes
 * back early, so a change to one usually needs its match in the other.
 */
#include "game/workshop/UnitRepair.h"

#include <algorithm>
#include <iterator>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/frame/GameInput.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/minigames/AirConditioning.h"
#include "game/minigames/ComputerGame.h"
#include "game/minigames/FanBeltGame.h"
#include "game/minigames/TutorialRepair.h"
#include "game/minigames/Vulcanization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelTop.h"
#include "game/vehicles/RepairLoader.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/Workshop.h"

// The bench in use, reachable from callbacks that hold no object.
tv::Ref<UnitRepair> UnitRepair::mBody;

void UnitRepair::Awake() {
    mBody.Reset(this);
    mCameraPivot.Reset(gameObject()->Find("CameraPivot"));
    mParts.Reset(gameObject()->Find("Parts"));
    Player::mUnitRepair.Reset(this);
    if (auto* smoke = gameObject()->Find("Smoke")) mSmoke.Reset(smoke->GetComponent<tv::ParticleSystem>());
    // Stays off until Set has a part to work on.
    SetEnabled(false);
}

void UnitRepair::OnDestroy() {
    // Clears the reference only if it still points here, so a bench that goes away late does not
    // erase its successor.
    if (mBody.get() == this) mBody.Reset();
}

void UnitRepair::Set(Unit* unit) {
    SetEnabled(false);
    // The bench needs both the row, for the model, and the job entry, for the status. Without them
    // it stays off.
    if (!unit || !unit->mData || !unit->mOrderUnit) return;
    // The dedicated repair games take their parts once they are in the scene.
    const std::string& row = unit->mData->mName;
    // When a row belongs to a dedicated game but that game is not in the scene, the code falls
    // through to the ordinary bench below.
    auto has = [&row](const char* s) { return row.find(s) != std::string::npos; };
    if (has("Kolo")) {
        if (Vulcanization* game = Player::mVulcanization.get()) return game->Show(unit);
    } else if (has("Rolki") || has("Pasek")) {
        if (FanBeltGame* game = Player::mFanBelt.get()) return game->Show(unit);
    } else if (has("Komputer")) {
        if (ComputerGame* game = Player::mComputer.get()) return game->Show(unit);
    } else if (has("Klimatyzator")) {
        if (AirConditioning* game = Player::mAirConditioning.get()) return game->Show(unit);
    }

    SetEnabled(true);
    PanelLeftRepair* left = Interface::mPanelLeftRepair.get();
    if (left) left->Show();
    // 1 means tapping and anything else means dragging. The icon below and Update both follow this
    // value.
    mRepairType = tv::Random::Range(0, 2);
    if (auto* smoke = mSmoke.get()) smoke->gameObject()->SetActive(true);
    if (left) left->Set(Content::GetIcon(mRepairType == 1 ? "RepairTouch" : "RepairDrag"));
    mUnit.Reset(unit);
    if (left) left->UpdateProgress(static_cast<float>(unit->mOrderUnit->mStatus));
    Player::mMiniGame = true;
    if (Workshop* w = Player::mWorkshop.get()) w->SetShown(true, false);
    if (SingleCar* car = Player::mCar.get()) car->gameObject()->SetActive(false);
    if (tv::Camera* cam = tv::Camera::main()) {
        // Hide puts the camera back to this pose, so it has to be saved before the move to the
        // pivot.
        mCameraBackPos = cam->transform().position();
        mCameraBackRot = cam->transform().rotation();
        if (auto* pivot = mCameraPivot.get()) {
            cam->transform().SetPosition(pivot->transform().position());
            cam->transform().SetRotation(pivot->transform().rotation());
        }
    }
    // This may leave mPart empty, for example when no model is found; the check further down then
    // skips the colouring.
    CreatePart(unit->mData->mPart);
    if (auto* p = Interface::mPanelLeft.get()) p->HideSilent();
    if (auto* p = Interface::mPanelRight.get()) p->HideSilent();
    if (auto* top = Interface::mPanelTop.get()) top->SetButtons(false, 2);
    Interface::HideTextDown();
    // The bench is looked up at the moment of the click, so the callback holds no pointer that
    // could outlive it.
    PanelRightSingle::onClick = [] {
        if (UnitRepair* bench = mBody.get()) bench->Hide();
    };
    TutorialRepair::Start();
    if (auto* single = Interface::mPanelRightSingle.get()) {
        single->SetBack(true);
        single->Show();
    }
    mObjects.clear();
    // The starting status is kept because SetColor measures progress from it. The entry's own
    // number stays unchanged until Done.
    mUnitStatus = mStartStatus = unit->mOrderUnit->mStatus;
    mTime = 0.0f;
    tv::SceneObject* part = mPart.get();
    // These parts keep their own colours, so no renderers are collected for them. SetColor makes
    // the same test.
    if (unit->gameObject()->name.find("Swiatla") != std::string::npos || !part) return;
    AddRenderer(part->GetComponent<tv::MeshRenderer>());
    for (const auto& child : part->children())
        if (child->tag == "Untagged" || child->tag.empty()) AddRenderer(child->GetComponent<tv::MeshRenderer>());
    // The copy starts in the broken colour and moves towards the good one as the work goes on.
    for (auto& o : mObjects) o.SetCustomColor(mBrokenColor);
}

// The model depends on the car of the current order, so without a car or an order nothing is
// built.
void UnitRepair::CreatePart(const std::string& name) {
    SingleCar* car = Player::mCar.get();
    if (!car || !car->mOrder) return;
    auto tmpl = Content::GetPart(name, car->mOrder->mCar);
    if (!tmpl) {
        tv::Log::Warning("Repair bench: no part model " + name);
        return;
    }
    tv::SceneObject* part = tv::SceneLoader::Instantiate(tmpl, mParts.get());
    if (!part) return;
    // This also turns off the renderers of the collision shapes, which keeps them out of the
    // measuring in SeatOnPin.
    AddPickColliders(part);
    part->transform().localPosition = RepairLoader::GetPosition(name);
    part->transform().SetLocalEulerAngles(RepairLoader::GetRotationEuler(name));
    part->transform().localScale = RepairLoader::GetScale(name);
    // Comes last because it measures the part in the world, after the table's position, rotation
    // and scale are applied.
    SeatOnPin(part);
    mPart.Reset(part);
}

void UnitRepair::AddPickColliders(tv::SceneObject* part) {
    for (const auto& child : part->children()) {
        // Only direct children named as collision shapes are used, and one that already has a
        // collider is passed over. HitsPart needs something for its ray to meet.
        if (child->name.find("Kolizja") == std::string::npos || child->GetComponent<tv::Collider>()) continue;
        child->AddComponent<tv::MeshCollider>();
        if (auto* r = child->GetComponent<tv::MeshRenderer>()) r->SetEnabled(false);
    }
}

void UnitRepair::SetGroups() {
    for (CarState car : {CarState::C_1, CarState::Car_2, CarState::Car_3, CarState::Car_4, CarState::Car_5, CarState::Car_6})
        InitUnits(car);
}

// Fills the stand with hidden copies of a car's part models.
void UnitRepair::InitUnits(CarState car) {
    if (!mParts) mParts.Reset(gameObject()->Find("Parts"));
    tv::SceneObject* parts = mParts.get();
    if (!parts) return;
    static const char* const kSkipped[] = {"_C_", "_N_", "_W_", "_D_", "Szyba", "Pasek", "Rolki", "Kolo"};
    for (const auto& tmpl : tv::Resources::LoadAll<tv::Template>("Parts/" + ToString(car))) {
        const std::string& name = tmpl->name;
        // A name already on the stand is not added again, so repeated calls are harmless, and a
        // name shared by two cars gives one copy.
        if (parts->Find(name)) continue;
        if (std::any_of(std::begin(kSkipped), std::end(kSkipped),
                        [&name](const char* s) { return name.find(s) != std::string::npos; }))
            continue;
        tv::SceneObject* copy = tv::SceneLoader::Instantiate(tmpl, parts);
        if (!copy) continue;
        // The copy keeps the template's exact name, which the search above relies on.
        copy->name = name;
        AddPickColliders(copy);
        copy->SetActive(false);
        tv::Log::Info("Added " + name + " to unit repair ");
    }
}

// Moves the part so that its lowest point rests on top of the post and its middle is above the
// post's middle.
void UnitRepair::SeatOnPin(tv::SceneObject* part) {
    tv::SceneObject* pin = gameObject()->Find("StandPost");
    const tv::MeshRenderer* pinShape = pin ? pin->GetComponent<tv::MeshRenderer>() : nullptr;
    if (!part || !pinShape) return;
    // The mesh points themselves: a turned part's bounds reach below its lowest point.
    bool any = false;
    tv::Bounds box;
    for (const tv::MeshRenderer* r : part->GetComponentsInChildren<tv::MeshRenderer>(false)) {
        // Switched-off renderers do not count, so the hidden collision shapes cannot lift the
        // part.
        if (!r->enabled() || !r->sharedMesh()) continue;
        const tv::Mat4 m = r->transform().LocalToWorld();
        for (const tv::Vec3& v : r->sharedMesh()->vertices) {
            const tv::Vec3 p(m * tv::Vec4(v, 1.0f));
            // The first point starts the box. Growing a default box instead could draw in a place
            // the part never touches.
            if (!any) box = tv::Bounds(p, tv::Vec3(0.0f));
            box.Encapsulate(p);
            any = true;
        }
    }
    // With no points, or all of them in one spot, there is nothing to seat and the table's
    // position stands.
    if (!any || box.size() == tv::Vec3(0.0f)) return;
    const tv::Bounds top = pinShape->bounds();
    // Sideways the centres are matched; upwards the part's bottom meets the post's top. With the
    // top at 1.0 and the bottom at 0.9, the part rises by 0.1.
    const tv::Vec3 shift(top.center.x - box.center.x, top.max().y - box.min().y, top.center.z - box.center.z);
    part->transform().SetPosition(part->transform().position() + shift);
}

void UnitRepair::AddRenderer(tv::MeshRenderer* renderer) {
    if (renderer) mObjects.emplace_back(renderer);
}

void UnitRepair::SetColor(int status) {
    Unit* unit = mUnit.get();
    if (unit && unit->gameObject()->name.find("Swiatla") != std::string::npos) return;
    const float span = static_cast<float>(100 - mStartStatus);
    // Progress is counted from the starting status: from 40, a status of 70 gives 30 / 60, halfway
    // between the colours. A part that starts at 100 has no span and gets the good colour
    // directly.
    const float k = span > 0.0f ? static_cast<float>(status - mStartStatus) / span : 1.0f;
    const tv::Color c{mBrokenColor.r + (mGoodColor.r - mBrokenColor.r) * k,
                      mBrokenColor.g + (mGoodColor.g - mBrokenColor.g) * k,
                      mBrokenColor.b + (mGoodColor.b - mBrokenColor.b) * k, 1.0f};
    for (auto& o : mObjects) o.SetCustomColor(c);
}

// Leaves the hit in mHit, and Progress puts the smoke there, so Progress should follow only a
// successful call.
bool UnitRepair::HitsPart() {
    tv::Camera* cam = tv::Camera::main();
    tv::SceneObject* part = mPart.get();
    if (!cam || !part) return false;
    if (!tv::Physics::Raycast(cam->ScreenPointToRay(GameInput::GetPosition()), mHit)) return false;
    // Only the part on the stand counts, never the bench or the room behind it.
    for (tv::SceneObject* o = mHit.gameObject(); o; o = o->parent())
        if (o == part) return true;
    return false;
}

void UnitRepair::Progress() {
    if (auto* left = Interface::mPanelLeftRepair.get()) left->UpdateProgress(static_cast<float>(mUnitStatus));
    if (auto* smoke = mSmoke.get()) {
        smoke->transform().SetPosition(mHit.point);
        if (!smoke->isPlaying()) smoke->Play();
    }
    SetColor(mUnitStatus);
}

void UnitRepair::Update() {
    if (!mUnit || !mCanUse || GameInput::GetOverUI()) return;
    if (mRepairType == 1) {
        // The ray is cast only on the frame of the press, so holding the pointer down adds
        // nothing.
        if (GameInput::GetDown() && HitsPart()) {
            mUnitStatus += 2;
            Progress();
            Audio::PlayOneTime(SoundType::Repair_2);
        } else if (auto* smoke = mSmoke.get()) {
            smoke->Stop();
        }
    } else {
        // Dragging needs a held pointer that is also moving over the part.
        if (GameInput::IsDown() && GameInput::IsDeltaPosition() && HitsPart()) {
            mTime += tv::Time::deltaTime;
            // One point is given each time more than 0.05 seconds of rubbing has built up, and the
            // rest is dropped. With frames of 0.02 seconds, every third frame counts.
            if (mTime > 0.05f) {
                ++mUnitStatus;
                mTime = 0.0f;
            }
            Progress();
            Audio::Play(SoundType::Repair_1);
        } else if (auto* smoke = mSmoke.get()) {
            smoke->Stop();
        }
    }
    // A tap adds 2, so the status can go from 99 to 101 and a test for exactly 100 would miss it.
    if (mUnitStatus >= 100) {
        if (auto* smoke = mSmoke.get()) {
            smoke->Stop();
            smoke->gameObject()->SetActive(false);
        }
        // Sets the exact end colour, since a status of 101 goes slightly past it.
        SetColor(100);
        tv::Log::Info("naprawione");
        // Done ends in Hide, which drops the part and the unit, so neither may be used after this
        // call.
        Done();
        if (TutorialRepair::mActive) TutorialRepair::SetNext("UnitRepaired");
    }
}

// The result has to be written before Hide, because Hide forgets the unit and refreshes the list
// from its new status.
void UnitRepair::Done() {
    Unit* unit = mUnit.get();
    if (unit && unit->mOrderUnit) {
        unit->mOrderUnit->mStatus = 100;
        Player::SetRepaired(unit);
        unit->SetRepaired();
    }
    Hide();
}

// Closes the bench without touching the job entry, so going back early loses the progress made and
// the part keeps its old status.
void UnitRepair::Hide() {
    SetEnabled(false);
    TutorialRepair::Abort();
    if (auto* p = Interface::mPanelRightSingle.get()) p->Hide();
    if (auto* p = Interface::mPanelLeftRepair.get()) p->Hide();
    if (auto* p = Interface::mPanelRight.get()) p->Show();
    Player::mMiniGame = false;
    if (Workshop* w = Player::mWorkshop.get()) w->SetShown(false, true);
    if (SingleCar* car = Player::mCar.get()) car->gameObject()->SetActive(true);
    if (tv::Camera* cam = tv::Camera::main()) {
        cam->transform().SetPosition(mCameraBackPos);
        cam->transform().SetRotation(mCameraBackRot);
    }
    if (Panel* back = Interface::mActivePanel.get()) {
        Interface::mActivePanel.Reset();
        back->Show();
        // The list offers the actions of the repaired part's new status.
        if (auto* detached = dynamic_cast<PanelDetached*>(back)) detached->Select(detached->mSelected.get());
    }
    // The copy belongs to the bench and goes with it. The real part was only referenced, so its
    // reference is just cleared.
    if (auto* part = mPart.get()) tv::SceneObject::Destroy(part);
    mPart.Reset();
    mUnit.Reset();
    if (auto* top = Interface::mPanelTop.get()) top->SetButtons(true, 2);
    Interface::ShowTextDown();
}
