/*
 * Runs one bike in the workshop: it loads a job onto the bike's parts, switches between the
 * whole-bike view and a single part group, and drives the orbiting camera. SetOrder prepares the
 * parts, then StartOrder enables the component and opens the whole-bike view. From there a tap
 * goes through OnTouchUp to SelectGroup or SelectUnit, and ShowBody leads back. The camera follows
 * a pivot: selections set target positions and a zoom, and UpdateCamera moves both towards them.
 * The right panel's back action is rebound on each change of view, so the order of the select and
 * deselect calls matters.
 */
#include "game/workshop/SingleCar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/frame/GameInput.h"
#include "game/core/Helper.h"
#include "game/ui/Panel.h"
#include "game/workshop/Door.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Player.h"
#include "game/minigames/ToolScrew.h"
#include "game/jobs/Order.h"
#include "game/minigames/Tutorial.h"
#include "game/ui/Interface.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/PanelService.h"
#include "game/core/Audio.h"
#include "game/jobs/OrderBoard.h"
#include "game/texts/Localization.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"
#include "game/jobs/PanelEndOrder.h"
#include "game/workshop/Unit.h"

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Compares by object identity, so two parts with the same name or data are still told apart.
bool InDetached(const Order& order, const Unit* u) {
    return std::any_of(order.mUnitsDetached.begin(), order.mUnitsDetached.end(),
                       [u](const tv::Ref<Unit>& r) { return r.get() == u; });
}

}  // namespace

// The component stays disabled until StartOrder, so a bike that is merely present doesn't move the
// camera or react to taps.
void SingleCar::Awake() {
    mBody.Reset(gameObject()->Find("Body"));
    if (auto* body = mBody.get()) {
        mEngine.Reset(body->Find("S"));
        mChassis.Reset(body->Find("P"));
    }
    SetEnabled(false);
    if (auto* pivot = tv::SceneManager::Find("/CarPivot")) {
        mPivot.Reset(pivot);
        pivot->transform().SetPosition(mBodyPivotPos);
    }
    mPivotTargetPos = mBodyPivotPos;
    if (auto* cam = tv::Camera::main()) mCamera.Reset(cam->gameObject());
}

// Prepares the parts in passes: first the catalogue rows, then the job's entries, then the
// detached parts. Later passes look parts up by their row, so the rows must be in place first. An
// empty order only clears mOrder and leaves the parts as they are.
void SingleCar::SetOrder(const std::shared_ptr<Order>& order) {
    mOrder = order;
    if (!order) return;
    order->mStatus = OrderStatusState::Workshop;
    mSelectedUnit.Reset();
    mSelectedGroup.Reset();
    // A pooled bike comes back with its doors shut.
    for (Door* door : gameObject()->GetComponentsInChildren<Door>(true)) door->SetBaseValues();
    CarData* car = CarData::Get(gameObject()->name);
    for (auto& ref : mUnits) {
        Unit* u = ref.get();
        if (!u) continue;
        const UnitData* row = car ? car->GetUnit(u->gameObject()->name) : nullptr;
        // A bike may come back still wearing a premium part from an earlier job. Each such part
        // returns to its base row here, and the job's own premium parts are put on further down.
        if (row && row->mPremium == PremiumState::Part && row->mPremiumBase) {
            u->ChangeTo(row->mPremiumBase);
            row = row->mPremiumBase;
        }
        u->Set(row);
    }
    // A second loop, so that every part already has its row from the loop above when Set() runs on
    // the first one.
    for (auto& ref : mUnits) {
        Unit* u = ref.get();
        if (!u) continue;
        u->Set();
        if (u->NameContains("KlocekA") || u->NameContains("Drazek") || u->NameContains("Wahacz"))
            u->gameObject()->SetActive(false);
    }
    for (auto& ref : mConstructions)
        if (auto* c = ref.get())
            if (Contains(c->name, "Piasta") || Contains(c->name, "Zwrotnica")) c->SetActive(false);
    for (const auto& entry : order->mUnits) {
        if (!entry || !entry->mData) continue;
        const UnitData* row = entry->mData;
        // A premium entry is first placed on the base part that is found under the group name.
        // Only then does the lookup by the row's own name run and attach the job entry.
        if (row->mPremium == PremiumState::Part && row->mPremiumGroup)
            if (Unit* base = GetUnitByName(*row->mPremiumGroup)) base->ChangeTo(row);
        if (Unit* u = GetUnitByName(row->mName)) u->Set(entry);
    }
    // Codes are resolved into part references once. Clearing the list afterwards keeps a later
    // SetOrder with the same job from resolving them again; a code that matches no part is logged
    // and dropped.
    for (const auto& code : order->mUnitsDetachedCode) {
        Unit* u = GetUnitByCode(code);
        if (!u) {
            tv::Log::Warning("Detached part code " + code + " matches no part of " + gameObject()->name);
            continue;
        }
        order->AddDetached(u);
    }
    order->mUnitsDetachedCode.clear();
    // Covers the parts resolved just above as well as those the order already held. Wheels and
    // discs ("Kolo", "Tarcza") stay in view at their base position with a detached look, while
    // other detached parts are made invisible.
    for (auto& ref : order->mUnitsDetached) {
        Unit* u = ref.get();
        if (!u) continue;
        PanelDetached::Add(u);
        u->mAttached = false;
        u->SetCanBeAttached();
        u->SetDetachedChilds();
        if (u->NameContains("Kolo") || u->NameContains("Tarcza")) {
            u->transform().localPosition = u->mBasePosition;
            u->SetVisibility(true);
            u->SetCollider(true);
            u->SetObjectDetached();
        } else {
            u->SetVisibility(false);
        }
    }
    // onClick is static, so the button serves the bike that was given an order last. The callback
    // holds a Ref and checks it, because the click may come after the bike is gone.
    PanelRightSingle::onClick = [ref = tv::Ref<SingleCar>(this)] {
        if (SingleCar* car = ref.get()) car->BackToParking();
    };
    if (auto* single = Interface::mPanelRightSingle.get()) single->Show();
    SetCarMaterial(false);
}

// Paints the job's colour on the renderers gathered in mMaterialsNeutral. The colour is written to
// the shared material, so other renderers that use the same material change with it. Without an
// order the colours stay as they are.
void SingleCar::SetCarMaterial(bool) {
    if (!mOrder) return;
    for (auto& ref : mMaterialsNeutral) {
        auto* obj = ref.get();
        if (!obj) continue;
        auto* r = obj->GetComponent<tv::MeshRenderer>();
        if (!r) continue;
        if (auto m = r->sharedMaterial()) m->color = mOrder->mColor;
    }
}

// Shows the body with engine, chassis and wheel parts and hides lights and windows. Parts of other
// types, or without data, keep their current state.
void SingleCar::ShowUnitsEngineWheelChassis() {
    for (tv::SceneObject* o : {mBody.get(), mEngine.get(), mChassis.get()})
        if (o) o->SetActive(true);
    for (auto& ref : mUnits) {
        Unit* u = ref.get();
        if (!u || !u->mData) continue;
        switch (u->mData->mType) {
            case UnitState::Engine:
            case UnitState::Chassis:
            case UnitState::Wheel: u->gameObject()->SetActive(true); break;
            case UnitState::Light:
            case UnitState::Window: u->gameObject()->SetActive(false); break;
            default: break;
        }
    }
    for (auto& ref : mConstructions)
        if (auto* c = ref.get()) c->SetActive(true);
}

// Returns to the whole-bike view from any selection: selections are dropped, part visibility is
// rebuilt from the attached and missing states, and the saved camera is put back. It can also be
// called with nothing selected, as StartOrder does.
void SingleCar::ShowBody() {
    // Ends a press in progress, so that its release isn't taken as a tap on the view that appears.
    mTouch = false;
    if (Tutorial::mActive) Tutorial::PanelRight(false, false, false);
    DeselectUnit();
    DeselectGroup();
    if (auto* body = mBody.get())
        for (const auto& g : body->children()) g->SetActive(true);
    for (auto& ref : mNeutrals)
        if (auto* n = ref.get()) n->SetActive(true);
    for (auto& ref : mConstructions)
        if (auto* c = ref.get()) c->SetActive(false);
    for (auto& ref : mUnits) {
        Unit* u = ref.get();
        if (!u) continue;
        if (u->mAttached) u->SetAttached();
        else u->SetDetached();
        auto* col = u->mCollision.get();
        // A part whose collider is tagged "Collision" is hidden in this view unless its name is
        // one of the four listed. A disc with that tag therefore stays visible, while another
        // tagged part is switched off even when it is attached.
        const bool hidden = col && col->tag == "Collision" && !u->NameContains("Tarcza") && !u->NameContains("Szczeki") &&
                            !u->NameContains("KlocekA") && !u->NameContains("Kolo");
        if (!hidden && u->mAttached) u->gameObject()->SetActive(true);
        if (hidden) u->gameObject()->SetActive(false);
        if (u->NameContains("Kolo")) u->SetCollider(true);
        // A missing part counts as detected as soon as the whole bike is shown. AnyDetected still
        // passes over it while its status is Miss.
        if (u->IsMissing()) {
            u->SetObjectMissing();
            u->mOrderUnit->mDetected = true;
        } else {
            u->SetObjectsBase();
        }
    }
    // Runs after the loop over mUnits because that loop sets the look of every part, and detached
    // ones need the same treatment as in SetOrder.
    if (mOrder)
        for (auto& ref : mOrder->mUnitsDetached) {
            Unit* u = ref.get();
            if (!u) continue;
            if (u->NameContains("Kolo") || u->NameContains("Tarcza")) {
                u->transform().localPosition = u->mBasePosition;
                u->SetVisibility(true);
                u->SetObjectDetached();
            } else {
                u->SetVisibility(false);
            }
        }
    // The camera must be back in place before SetBodyCameraZoom, which copies its position as the
    // glide target. In the other order the camera would drift back towards the group view.
    if (auto* cam = mCamera.get()) {
        cam->transform().SetPosition(mCameraPosition);
        cam->transform().SetRotation(mCameraRotation);
    }
    SetBodyCameraZoom();
    if (auto* left = Interface::mPanelLeft.get()) left->Hide();
    // Target and position are set together, so the pivot jumps to the body instead of gliding
    // there.
    mPivotTargetPos = mBodyPivotPos;
    if (auto* pivot = mPivot.get()) pivot->transform().SetPosition(mBodyPivotPos);
}

// Matches the name in the part's current data row, not the scene object's name. A part without
// data is not found, the first match wins, and null means no match.
Unit* SingleCar::GetUnitByName(const std::string& name) const {
    for (auto& ref : mUnits)
        if (Unit* u = ref.get())
            if (u->mData && u->mData->mName == name) return u;
    return nullptr;
}

Unit* SingleCar::GetUnitByCode(const std::string& code) const {
    for (auto& ref : mUnits)
        if (Unit* u = ref.get())
            if (u->mData && u->mData->mCode == code) return u;
    return nullptr;
}

// True if some job entry has been detected and isn't simply missing; false without an order.
bool SingleCar::AnyDetected() const {
    if (!mOrder) return false;
    return std::any_of(mOrder->mUnits.begin(), mOrder->mUnits.end(), [](const std::shared_ptr<OrderUnit>& e) {
        return e && e->mDetected && e->mStatusType != UnitStatus::Miss;
    });
}

// Climbs two levels, from the collider to its part and from the part to the group. A shorter chain
// gives a null group, which the overload below refuses.
bool SingleCar::SelectGroup(tv::Collider* collider) {
    if (!collider || !collider->gameObject()) return false;
    auto* parent = collider->gameObject()->parent();
    return SelectGroup(parent ? parent->parent() : nullptr);
}

// Isolates one group of the body and moves the pivot to it. Returns false, with the view
// unchanged, when the group is null, already selected, or not the one the tutorial is waiting for.
bool SingleCar::SelectGroup(tv::SceneObject* group) {
    if (!group) return false;
    if (Tutorial::mActive) {
        if (group->name != Tutorial::mGroup) return false;
        Tutorial::PanelRight(true, false, false);
        Tutorial::SetNext("SelectGroup");
    }
    if (mSelectedGroup.get() == group) return false;
    // Only the whole-bike view is saved for the way back, not a group's.
    const bool fromBody = !mSelectedGroup;
    // The old group goes back to its place before the new one is recorded, because both use the
    // same mSelectedGroupPosition.
    DeselectUnit();
    DeselectGroup();
    mSelectedGroup.Reset(group);
    // The offset is saved before the group is moved to the body's origin; DeselectGroup restores
    // it.
    mSelectedGroupPosition = group->transform().localPosition;
    group->transform().localPosition = tv::Vec3(0.0f);
    // Needs mSelectedGroup to be set already, since SetPivotPos does nothing without a group. The
    // pivot jumps now, and the camera only receives a target.
    SetPivotPos(group, true);
    if (auto* body = mBody.get())
        for (const auto& g : body->children()) g->SetActive(false);
    group->SetActive(true);
    for (const auto& child : group->children()) {
        child->SetActive(true);
        Unit* u = child->GetComponent<Unit>();
        if (u && u->mOrderUnit) {
            if (u->IsMissing()) {
                u->SetObjectMissing();
                u->SetCollider(false);
                if (Contains(child->name, "Kolo")) {
                    // A missing wheel is hidden and skipped, so the line that selects wheels
                    // automatically doesn't pick it.
                    u->SetVisibility(false);
                    continue;
                }
            } else if (u->mOrderUnit->mStatusBaseType == UnitStatus::Miss && !u->mAttached) {
                u->SetVisibility(false);
            }
        }
        // A group with a wheel opens with the wheel already selected, unless the order lists that
        // wheel as detached.
        if (u && Contains(child->name, "Kolo") && !(mOrder && InDetached(*mOrder, u))) SelectUnit(u);
    }
    if (mOrder)
        for (auto& ref : mOrder->mUnitsDetached)
            if (Unit* u = ref.get()) u->SetVisibility(false);
    // The camera can still be saved at this point because SetPivotPos has set only its target, so
    // the transform still holds the whole-bike view. ShowBody reads these values back.
    if (fromBody) {
        if (auto* cam = mCamera.get()) {
            mCameraPosition = cam->transform().position();
            mCameraRotation = cam->transform().rotation();
        }
        mCameraZoom = mZoom;
    }
    SetGroupCameraZoom(group->name);
    // DeselectGroup above bound the back action to ending the job. It is rebound here because a
    // group without a wheel wouldn't get this from SelectUnit.
    BindBack(&SingleCar::BackShowBody);
    return true;
}

// Also rebinds the back action when no group was selected, so after this call "back" offers to end
// the job.
void SingleCar::DeselectGroup() {
    if (auto* g = mSelectedGroup.get()) g->transform().localPosition = mSelectedGroupPosition;
    mSelectedGroup.Reset();
    BindBack(&SingleCar::BackEndOrder);
}

// The Unit component sits on the collider's parent. The pivot glides to the tapped collider inside
// a group and stays put in the whole-bike view.
void SingleCar::SelectUnit(tv::Collider* collider) {
    if (!collider || !collider->gameObject() || !collider->gameObject()->parent()) return;
    Unit* u = collider->gameObject()->parent()->GetComponent<Unit>();
    if (!u) return;
    SetPivotPos(collider->gameObject(), false);
    SelectUnit(u);
}

// Makes the part the current one, releasing the previous one first. During the tutorial only
// wheels are accepted.
void SingleCar::SelectUnit(Unit* unit) {
    if (!unit) return;
    if (Tutorial::mActive && !unit->NameContains("Kolo")) return;
    if (Unit* old = mSelectedUnit.get()) old->Deselect();
    mSelectedUnit.Reset(unit);
    unit->Select();
    BindBack(&SingleCar::BackShowBody);
    if (unit->mData) Interface::SetTextDown(unit->mData->mUnitName, false);
    Interface::ShowTextDown();
    const OrderUnit* entry = unit->mOrderUnit.get();
    // In the tutorial the left panel opens only for a part that has a job entry, isn't missing and
    // has status Red. Outside the tutorial it opens for every selected part.
    const bool tutorialHides = Tutorial::mActive && (!entry || unit->IsMissing() || entry->mStatusType != UnitStatus::Red);
    if (!tutorialHides)
        if (auto* left = Interface::mPanelLeft.get()) left->Show();
    if (Tutorial::mActive) Tutorial::SetNext("SelectWheel");
}

// Does nothing when no part is selected, so callers needn't check first.
void SingleCar::DeselectUnit() {
    Unit* u = mSelectedUnit.get();
    if (!u) return;
    Interface::SetTextDown(u->mData ? u->mData->mUnitName : TranslateState::None, true);
    Interface::HideTextDown();
    if (auto* left = Interface::mPanelLeft.get()) left->Hide();
    u->Deselect();
    mSelectedUnit.Reset();
}

// Makes this the active bike. The camera as it stands is recorded as the whole-bike view before
// ShowBody, which restores from that record.
void SingleCar::StartOrder() {
    Player::mCar.Reset(this);
    SetEnabled(true);
    Order::mService = true;
    mInputEnabled = true;
    // The whole bike turns about a point over the lift's deck, raised or not.
    mBodyPivotPos.y = kBodyPivotHeight + gameObject()->transform().position().y;
    if (auto* cam = mCamera.get()) {
        mCameraPosition = cam->transform().position();
        mCameraRotation = cam->transform().rotation();
        // The zoom is the distance from pivot to camera. SetBodyCameraZoom accepts it only between
        // 2 and 5.
        if (auto* pivot = mPivot.get()) mCameraZoom = glm::length(pivot->transform().position() - mCameraPosition);
    }
    mCollisionBody.Reset(tv::SceneManager::FindWithTag("CollisionBody"));
    if (auto* card = Interface::mPanelService.get()) card->Set(mOrder);
    BindBack(&SingleCar::BackEndOrder);
    if (auto* right = Interface::mPanelRight.get()) right->Show();
    if (auto* single = Interface::mPanelRightSingle.get()) single->Hide();
    if (auto* top = Interface::mPanelTop.get()) top->ShowBonusTimer();
    ShowBody();
    // Comes last because an order that is already finished opens the end panel over the view that
    // was just set up.
    CheckFinished();
}

// Takes off the selected part, if it is still attached. With mDetachByWrench set, the screw
// minigame takes over and the method returns; otherwise, or when there is no minigame object, the
// part comes off at once.
void SingleCar::Detach() {
    Unit* u = mSelectedUnit.get();
    if (!u || !u->mAttached) return;
    u->SetDetachedByWrench();
    const UnitState type = u->mData ? u->mData->mType : UnitState::None;
    // For lights and windows "back" now leads straight to the question about parking the bike, not
    // to the whole-bike view.
    if (type == UnitState::Light || type == UnitState::Window) BindBack(&SingleCar::EndOrder);
    Interface::HideTextDown();
    if (Tutorial::mActive) Tutorial::SetNext("DetachWheel");
    if (u->mDetachByWrench) {
        if (ToolScrew* game = Player::mToolScrew.get()) return game->Show(u);
    }
    u->mDetachByWrench = false;
    u->Detach();
    if (auto* right = Interface::mPanelRight.get()) right->SetButtonDetached();
}

// Gives the right panel's back button a method of this class to call. The lambda keeps a Ref, so a
// press after the bike is gone does nothing.
void SingleCar::BindBack(void (SingleCar::*action)()) {
    PanelRight* right = Interface::mPanelRight.get();
    if (!right) return;
    right->onBack([ref = tv::Ref<SingleCar>(this), action] {
        if (SingleCar* car = ref.get()) (car->*action)();
    });
}

void SingleCar::BackShowBody() {
    Audio::PlayOneTime(SoundType::Tap);
    ShowBody();
}

void SingleCar::BackEndOrder() {
    EndOrder();
    Audio::PlayOneTime(SoundType::Tap);
}

// Only asks the question; the bike leaves the lift in onYes. Both answers check the Ref, as the
// dialog can outlast the bike.
void SingleCar::EndOrder() {
    PanelQuestion* q = Interface::mPanelQuestion.get();
    if (!q) return;
    tv::Ref<SingleCar> ref(this);
    q->Set(TranslateState::CarToParking, [ref] {
        if (SingleCar* car = ref.get()) car->onYes();
    }, [ref] {
        if (SingleCar* car = ref.get()) car->onNo();
    });
    q->Show();
}

// Acts on the bike now held in Player::mCar, not on this object. The order is added to the parking
// list before RemoveCar, while the bike still holds it.
void SingleCar::onYes() {
    SingleCar* car = Player::mCar.get();
    if (!car) return;  // the bike already left the lift
    if (car->mOrder) ParkingList::Add(car->mOrder);
    OrderLift::RemoveCar();
}

void SingleCar::BackToParking() {
    Audio::PlayOneTime(SoundType::Tap);
    if (auto* single = Interface::mPanelRightSingle.get()) single->ToParking();
}

// Opens the end panel only when the order reports itself finished. UpdateCamera is called directly
// so the restored view takes effect without waiting for the next frame.
void SingleCar::CheckFinished() {
    if (!mOrder || !mOrder->CheckFinished()) return;
    if (auto* end = Interface::mPanelEndOrder.get()) {
        end->Set();
        end->Show();
    }
    ShowBody();
    UpdateCamera();
}

void SingleCar::SetBaseValues() {
    mTouch = false;
    mRotating = 0.0f;
    // The movement, in pixels summed over both axes, from which a press counts as a drag. Steps of
    // (4, 3) and (2, 2) add up to 11, so that release selects nothing.
    mRotatingSelect = 10.0f;
    mPosition = tv::Vec3(0.0f);
    mSelectedGroupPosition = tv::Vec3(0.0f);
    mSelectedGroup.Reset();
    mSelectedUnit.Reset();
    if (auto* body = mCollisionBody.get()) body->SetActive(true);
    for (auto& ref : mUnits)
        if (Unit* u = ref.get()) u->SetBaseValues();
}

// Walks the hierarchy of body, groups, parts and part children, gathering the parts and the
// painted objects that SetCarMaterial colours. Objects it visits are put on layer 8.
void SingleCar::CollectUnits() {
    gameObject()->tag = "Car";
    gameObject()->layer = 8;
    mUnits.clear();
    tv::SceneObject* g = gameObject()->GetChild(0);
    if (!g) return;
    for (const auto& c : g->children()) {
        g->layer = 8;
        c->layer = 8;
        if (Contains(c->tag, "Lakier")) mMaterialsNeutral.emplace_back(c.get());
        // Groups whose name contains one of these letters get a Unit on each child that lacks one,
        // except for children named "Silnik". Elsewhere only existing Unit components are
        // collected.
        const bool partGroup = Contains(c->name, "K") || Contains(c->name, "P") || Contains(c->name, "R") ||
                               Contains(c->name, "S");
        for (const auto& u : c->children()) {
            u->layer = 8;
            if (partGroup && !Contains(u->name, "Silnik") && !u->template GetComponent<Unit>()) u->template AddComponent<Unit>();
            if (Contains(u->tag, "Lakier")) mMaterialsNeutral.emplace_back(u.get());
            Unit* unit = u->template GetComponent<Unit>();
            if (!unit) continue;
            for (const auto& x : u->children()) {
                if (Contains(x->tag, "Lakier")) mMaterialsNeutral.emplace_back(x.get());
                x->layer = 8;
                // The first child with one of these names becomes the part's collision object, and
                // the search stops there.
                if (x->name == "Kolizja" || x->name == "Kolo" || x->name == "Swiatla") {
                    unit->mCollision.Reset(x.get());
                    break;
                }
            }
            unit->SetDefValues();
            mUnits.emplace_back(unit);
        }
    }
}

// ---- camera and gestures

namespace {

bool IsMobile() { return Helper::IsAndroid() || Helper::IsIphone(); }

// At least 1, because drag and pinch distances are divided by the screen size.
float ScreenW() { return static_cast<float>(std::max(1, tv::Input::screenWidth())); }
float ScreenH() { return static_cast<float>(std::max(1, tv::Input::screenHeight())); }

// The signed pitch of an Euler x angle read in 0..360: positive looks down.
float Signed(float euler) { return euler > 180.0f ? euler - 360.0f : euler; }

}  // namespace

// The lowest camera height follows the bike's own height, so it rises with the lift.
float SingleCar::CameraFloor() const { return gameObject()->transform().position().y + kCameraOverFloor; }

tv::Vec3 SingleCar::KeepInRoom(const tv::Vec3& pivot, tv::Vec3 dir, float zoom) const {
    if (zoom <= 1e-6f) return dir;
    const float low = std::min(1.0f, (CameraFloor() - pivot.y) / zoom);
    const float high = std::max(low, std::min(1.0f, (kCameraTop - pivot.y) / zoom));
    const float y = std::clamp(dir.y, low, high);
    if (y == dir.y) return dir;
    tv::Vec2 flat(dir.x, dir.z);
    const float len = glm::length(flat);
    // A direction straight up or down has no heading to keep, so -z is used. The flat part is then
    // scaled to make the length 1 again, which keeps the distance equal to the zoom.
    flat = len > 1e-6f ? flat / len : tv::Vec2(0.0f, -1.0f);
    flat *= std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {flat.x, y, flat.y};
}

// The zero check prevents a second subscription, which would turn the camera twice for each drag;
// OnDisable sets the id back to 0.
void SingleCar::OnEnable() {
    if (!mDragSubscription)
        mDragSubscription = GameInput::PointerDrag.Add([ref = tv::Ref<SingleCar>(this)](tv::Vec2 a, tv::Vec2 b, int id) {
            if (SingleCar* car = ref.get()) car->OnPointerDrag(a, b, id);
        });
}

void SingleCar::OnDisable() {
    if (mDragSubscription) GameInput::PointerDrag.Remove(mDragSubscription);
    mDragSubscription = 0;
}

bool SingleCar::PointerBlocked() const {
    // A dialog or list in front of the bike takes the pointer.
    return GameInput::GetOverUI() || !mInputEnabled || Interface::IsPanelShown();
}

void SingleCar::Update() {
    UpdateCamera();
    const float dt = tv::Time::deltaTime;
    if (mZoomingToGroup) {
        if (mTouch) mZoomingToGroup = false;
        // Covers a share of the remaining distance each frame. Going from 1.5 to 0.8 with dt 0.02,
        // the share is 0.1 and the zoom becomes 1.43. The cap of 1 stops a long frame from
        // overshooting.
        mZoom += (mTargetZoom - mZoom) * std::min(1.0f, dt * 5.0f);
    }
    if (!mTouch) {
        if (GameInput::GetDown() && !PointerBlocked()) {
            OnTouchDown();
            UpdateTouching();
        }
    } else {
        // A release is handled even when the pointer is over the interface, so a press can't get
        // stuck. mTouch is tested again because OnTouchUp clears it.
        if (GameInput::GetUp()) OnTouchUp();
        if (mTouch) UpdateTouching();
    }
    if (Helper::IsEditor() || !IsMobile()) {
        const float wheel = tv::Input::mouseScrollDelta().y;
        if (wheel != 0.0f) mZoomingToGroup = false;
        if (tv::Input::GetKey("keypad +")) {
            mZoom -= dt;
        } else {
            mZoom += wheel * dt * -5.0f;
            // mMaxZoom is the closest distance and mMinZoom the farthest, so mMaxZoom is the
            // smaller number and the lower bound.
            mZoom = std::clamp(mZoom, mMaxZoom, mMinZoom);
        }
    }
    if (tv::Input::GetKeyDown("f8"))
        if (tv::Camera* cam = tv::Camera::main()) cam->ResetProjectionMatrix();
}

// Runs the camera step again after Update, so zoom and touch changes show in the same frame. The
// glide therefore advances twice per frame.
void SingleCar::LateUpdate() { UpdateCamera(); }

void SingleCar::UpdateCamera() {
    tv::SceneObject* pivot = mPivot.get();
    tv::SceneObject* cam = mCamera.get();
    if (!pivot || !cam) return;
    // The frame time is kept between 0.016 and 0.04, so a long pause can't make the glide jump.
    const float t = std::clamp(tv::Time::deltaTime, 0.016f, 0.04f) * mPivotLerpSpeed;
    tv::Transform& pt = pivot->transform();
    tv::Transform& ct = cam->transform();
    pt.SetPosition(pt.position() + (mPivotTargetPos - pt.position()) * t);
    ct.SetPosition(ct.position() + (mCameraTargetPos - ct.position()) * t);
    tv::Vec3 dir = ct.position() - pt.position();
    const float len = glm::length(dir);
    // Only the direction survives from the glide: the camera is then set at exactly mZoom from the
    // pivot. A camera sitting on the pivot falls back to -z.
    dir = KeepInRoom(pt.position(), len > 1e-6f ? dir / len : tv::Vec3(0, 0, -1), mZoom);
    ct.SetPosition(pt.position() + dir * mZoom);
    ct.LookAt(pt.position());
    // The pivot faces the camera because OnPointerDrag uses its up and right vectors as orbit
    // axes.
    pt.LookAt(ct.position());
}

void SingleCar::OnTouchDown() {
    mTouch = true;
    mRotating = 0.0f;
    mPosition = GameInput::GetPosition();
}

void SingleCar::UpdateTouching() {
    if (IsMobile() && tv::Input::touchCount() == 2) {
        const tv::Touch a = tv::Input::GetTouch(0);
        const tv::Touch b = tv::Input::GetTouch(1);
        const tv::Vec2 pa = a.position - GameInput::FixedTouchDelta(a);
        const tv::Vec2 pb = b.position - GameInput::FixedTouchDelta(b);
        const float before = glm::length(pa - pb);
        const float now = glm::length(a.position - b.position);
        // Spreading the fingers makes "now" larger than "before", so the zoom distance shrinks and
        // the camera moves in.
        mZoom += (before - now) / ScreenH() * tv::Time::deltaTime * mZoomSpeed;
        mZoom = std::clamp(mZoom, mMaxZoom, mMinZoom);
        // Raises the movement to the drag threshold, so lifting the fingers after a pinch doesn't
        // select a part.
        mRotating = mRotatingSelect;
    }
    mPosition = GameInput::GetPosition();
    // The target follows the camera while pressed, which cancels a glide still under way.
    if (auto* cam = mCamera.get()) mCameraTargetPos = cam->transform().position();
}

// Treats the release as a tap if the pointer has moved little. The ray uses the position from the
// last UpdateTouching, and the name of the collider it hits decides what is selected.
void SingleCar::OnTouchUp() {
    mTouch = false;
    if (mRotating >= mRotatingSelect) return;
    tv::Camera* cam = tv::Camera::main();
    if (!cam || !tv::Physics::Raycast(cam->ScreenPointToRay(mPosition), mHit)) return;
    tv::Collider* col = mHit.collider.get();
    if (!col) return;
    const std::string& name = col->name();
    if (name == "Drzwi") {
        tv::SceneObject* o = col->gameObject()->parent();
        o = o ? o->parent() : nullptr;
        if (Door* door = o ? o->GetComponent<Door>() : nullptr) door->Selected();
    } else if (name == "Silnik") {
        SelectGroup(mEngine.get());
    } else if (name == "Podwozie") {
        SelectGroup(mChassis.get());
    } else if (name == "Kolo") {
        // The first tap on a wheel opens its group and then centres the pivot on the wheel; inside
        // a group it selects the part. If SelectGroup refuses, no group is set and SetPivotPos
        // does nothing.
        if (!mSelectedGroup) {
            SelectGroup(col);
            SetPivotPos(mHit.gameObject(), true);
        } else {
            SelectUnit(col);
        }
    } else {
        SelectUnit(col);
    }
}

void SingleCar::OnPointerDrag(tv::Vec2 previous, tv::Vec2 current, int) {
    if ((IsMobile() && tv::Input::touchCount() != 1) || !mInputEnabled) return;
    tv::SceneObject* pivot = mPivot.get();
    tv::SceneObject* cam = mCamera.get();
    if (!pivot || !cam) return;
    const float dx = current.x - previous.x;
    const float dy = current.y - previous.y;
    // Adds up the path travelled, not the net shift, so dragging away and back still counts as a
    // drag.
    mRotating += std::fabs(dx) + std::fabs(dy);
    tv::Transform& pt = pivot->transform();
    tv::Transform& ct = cam->transform();
    const tv::Vec3 pp = pt.position();
    const tv::Vec3 cp = ct.position();
    const float d = glm::length(cp - pp);
    const float hd = glm::length(cp - tv::Vec3(pp.x, cp.y, pp.z));
    // A steep camera turns less: at 60 degrees of pitch hd / d is 0.5, so the same swipe gives
    // half the angle.
    if (d > 1e-6f) ct.RotateAround(pp, pt.up(), hd / d * dx / ScreenW() * mRotationSpeed);
    const float pitch = Signed(ct.localEulerAngles().x);
    pt.LookAt(ct.position());
    ct.LookAt(pt.position());
    // The pitch stays within 85 degrees either way, also for a step that would jump across the
    // level view, and the camera stays in the room.
    const float v = dy / ScreenH();
    const float target = pitch - v * mRotationSpeed;
    // mMinAngleVert is kept in the 0..360 form, so 275 means -85. A step that would pass either
    // limit is dropped whole, not shortened.
    if (target < mMaxAngleVert && target > mMinAngleVert - 360.0f) {
        const tv::Vec3 before = ct.position();
        ct.RotateAround(pt.position(), pt.right(), v * mRotationSpeed);
        const float y = ct.position().y;
        if (y < CameraFloor() || y > kCameraTop) {
            ct.SetPosition(before);
            ct.LookAt(pt.position());
        }
    }
    // The orbit moves the camera itself: no glide takes it back, with or without a press (a drag
    // that starts over the interface starts none).
    mCameraTargetPos = ct.position();
}

// Moves the camera target by the same offset as the pivot, which keeps the viewing angle. With
// hard set the pivot jumps while the camera still glides; without it both glide. Has no effect
// unless a group is selected.
void SingleCar::SetPivotPos(tv::SceneObject* selection, bool hard) {
    if (!mSelectedGroup || !selection) return;
    tv::SceneObject* pivot = mPivot.get();
    tv::SceneObject* cam = mCamera.get();
    if (!pivot || !cam) return;
    const tv::Vec3 target = selection->transform().position();
    mCameraTargetPos = cam->transform().position() + (target - pivot->transform().position());
    mPivotTargetPos = target;
    if (hard) pivot->transform().SetPosition(target);
}

// The letters are tested in order, so a name with both K and W gets the K range. The view starts
// at the far limit and Update eases it to mTargetZoom.
void SingleCar::SetGroupCameraZoom(const std::string& groupName) {
    if (groupName.find('K') != std::string::npos) {
        mMaxZoom = 0.4f; mMinZoom = 1.5f; mTargetZoom = 0.8f;
    } else if (groupName.find('W') != std::string::npos) {
        mMaxZoom = 0.2f; mMinZoom = 1.2f; mTargetZoom = 0.4f;
    } else {
        mMaxZoom = 0.6f; mMinZoom = 2.5f; mTargetZoom = 1.2f;
    }
    mZoom = mMinZoom;
    mZoomingToGroup = true;
}

void SingleCar::SetBodyCameraZoom() {
    mMaxZoom = 2.0f;
    mMinZoom = 5.0f;
    // A saved zoom of 3 is kept, while one outside the range becomes 5, not the nearest limit: 1.5
    // gives 5 as well.
    mZoom = (mCameraZoom >= 2.0f && mCameraZoom <= 5.0f) ? mCameraZoom : 5.0f;
    if (auto* cam = mCamera.get()) mCameraTargetPos = cam->transform().position();
    mZoomingToGroup = false;
}
