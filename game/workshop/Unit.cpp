/*
 * Takes one bike part through a job: its status, whether it may come off or go back on, the short
 * move between its two places, and the colours that show all this. Binding a row records the
 * places, and binding a job entry then takes a missing part, with whatever hangs on it, off the
 * bike. Select, Detach and Attach change the flags at once and leave the move and the pulsing
 * colours to Update, which is switched off when neither is needed. The car and its order are
 * looked up through Player at each use, and either may be absent.
 */
#include "game/workshop/Unit.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/ui/Interface.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/RepairLoader.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/SingleCar.h"

namespace {

// Channels come in as 0 to 255 and are stored as 0 to 1, so 100 becomes about 0.39.
tv::Color Rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// The clamp matters because the timers in Update step by frame time and can pass 1 on their last
// frame.
tv::Color Blend(const tv::Color& a, const tv::Color& b, float t) {
    return tv::Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

tv::Vec3 Blend(const tv::Vec3& a, const tv::Vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// The pointer is borrowed from the car's shared_ptr, so use it at once and don't keep it. It is
// null when there is no car or the car has no order.
Order* LiftOrder() {
    SingleCar* car = Player::mCar.get();
    return car ? car->mOrder.get() : nullptr;
}

void SetMaterialColor(const std::shared_ptr<tv::Material>& m, const tv::Color& c) {
    if (m) m->color = c;
}

}  // namespace

// Each status has a lighter and a darker shade. A selected part pulses between the two, and a
// moving part uses the lighter one.
const tv::Color Unit::mColorGreenLighter = Rgba(100, 200, 50, 255);
const tv::Color Unit::mColorGreenDarker = Rgba(50, 150, 0, 255);
const tv::Color Unit::mColorYellowLighter = Rgba(200, 220, 100, 255);
const tv::Color Unit::mColorYellowDarker = Rgba(150, 150, 0, 255);
const tv::Color Unit::mColorRedLighter = Rgba(200, 100, 100, 255);
const tv::Color Unit::mColorRedDarker = Rgba(150, 0, 0, 255);

// Updates stay off until a selection or a move needs them. The part's own renderer is collected
// first; child renderers are added only when there are at least two children, and only from
// children with no special tag.
void Unit::Awake() {
    SetEnabled(false);
    AddRenderer(gameObject()->GetComponent<tv::MeshRenderer>());
    if (gameObject()->childCount() < 2) return;
    for (const auto& child : gameObject()->children())
        if (child->tag == "Untagged" || child->tag.empty()) AddRenderer(child->GetComponent<tv::MeshRenderer>());
}

void Unit::AddRenderer(tv::MeshRenderer* renderer) {
    if (!renderer) return;
    mObjects.emplace_back(renderer);
}

// Searches the row's name, not the scene object's, and gives false while no row is bound.
bool Unit::NameContains(const char* text) const {
    return mData && mData->mName.find(text) != std::string::npos;
}

// Missing is a status of the job entry and is separate from mAttached: a part that was merely
// taken off is not missing.
bool Unit::IsMissing() const { return mOrderUnit && mOrderUnit->mStatusType == UnitStatus::Miss; }

// ---- binding

void Unit::Set(const UnitData* data) {
    // The current local position becomes the attached place, so the part must be standing there
    // when this runs. The detached place lies 0.005 along the axis named by the row: "-Y" gives
    // the position minus up times 0.005. With null data the detached place keeps its earlier
    // value.
    mData = data;
    tv::Transform& t = transform();
    const tv::Vec3 local = t.localPosition;
    if (data) {
        const std::string& d = data->mDetachDir;
        constexpr float kStep = 0.005f;
        if (d == "X") mDetachedPosition = local + t.right() * kStep;
        else if (d == "-X") mDetachedPosition = local - t.right() * kStep;
        else if (d == "Y") mDetachedPosition = local + t.up() * kStep;
        else if (d == "-Y") mDetachedPosition = local - t.up() * kStep;
        else if (d == "Z") mDetachedPosition = local + t.forward() * kStep;
        else if (d == "-Z") mDetachedPosition = local - t.forward() * kStep;
        else mDetachedPosition = local;  // no direction: the part comes off in place
    }
    mPosition = local;
}

void Unit::Set() {
    gameObject()->SetActive(true);
    // Clears the selection, the move and the graph flags but leaves mOrderUnit alone, so the look
    // set below still follows a job entry that is already bound.
    mSelected = mCanBeAttached = mCanBeDetached = mDetachingAttaching = mDetachByWrench = false;
    mAttached = true;
    SetObjectsBase();
}

void Unit::Set(const std::shared_ptr<OrderUnit>& unit) {
    mOrderUnit = unit;
    // A part that is present, or has no entry, only needs its look refreshed. The rest of the
    // method is for a missing part.
    if (!unit || unit->mStatusType != UnitStatus::Miss) {
        SetObjectsBase();
        return;
    }
    mAttached = false;
    SetCanBeAttached();
    SetDetachedChilds();
    SetObjectMissing();
    if (Order* order = LiftOrder()) order->AddDetached(this);
    // Set(data) has to run before this, since it records the local position as the attached place
    // and a missing part is moved to zero here. mPosition is untouched, so a later Attach still
    // ends at the right place. Wheels keep their collider and position.
    if (!mData || mData->mType != UnitState::Wheel) {
        SetCollider(false);
        transform().localPosition = tv::Vec3(0.0f);
    }
    DetachMissingConnected();
}

UnitStatus Unit::GetStatusType(int value) {
    // The missing value is tested by equality before the ranges, so it wins wherever it lies.
    // After that, mRed itself already counts as Yellow and mYellow as Green.
    if (value == Order::mMissing) return UnitStatus::Miss;
    if (value < Order::mRed) return UnitStatus::Red;
    if (value < Order::mYellow) return UnitStatus::Yellow;
    return UnitStatus::Green;
}

void Unit::SetStatus(int status) {
    if (!mOrderUnit) return;
    // The number and the status type are stored side by side and must change together; the looks
    // and the graph read only the type.
    mOrderUnit->mStatus = status;
    mOrderUnit->mStatusType = GetStatusType(status);
}

void Unit::SetRepaired() {
    if (!mOrderUnit) return;
    mOrderUnit->mStatusType = UnitStatus::Green;
    mOrderUnit->mStatus = 100;
    // The part is still off the bike at this point. Two kinds of row stay visible with the
    // detached look, and the others are hidden until Attach shows them again.
    SetCollider(true);
    if (NameContains("Kolo") || NameContains("Tarcza")) {
        SetObjectDetached();
        SetVisibility(true);
    } else {
        SetVisibility(false);
    }
}

void Unit::SetNotRepaired() {
    if (!mOrderUnit) return;
    mOrderUnit->mStatusType = UnitStatus::Yellow;
    // The number is drawn between the two limits to go with the Yellow type, which is set directly
    // rather than through SetStatus.
    mOrderUnit->mStatus = tv::Random::Range(Order::mRed, Order::mYellow);
    if (NameContains("Kolo") || NameContains("Tarcza")) {
        SetObjectDetached();
        SetVisibility(true);
    } else {
        SetVisibility(false);
    }
}

// ---- selection

void Unit::Select() {
    mSelected = true;
    SetEnabled(true);
    // Marks left by an earlier selection are wiped from the attached parts first. This must come
    // before SetCanBeDetached, which puts the need-detach look on the parts that block this one.
    if (SingleCar* car = Player::mCar.get())
        for (auto& u : car->mUnits)
            if (u && u->mAttached) u->SetObjectsBase();
    SetCanBeDetached();
    SetObjectsSelected();
    SetColorSelection(false);
    // Selecting a part that is not Green counts as finding its fault. A part without a job entry
    // is shown as 100 percent.
    if (mOrderUnit && mOrderUnit->mStatusType != UnitStatus::Green) mOrderUnit->mDetected = true;
    PanelLeft::SetPercent(mOrderUnit ? mOrderUnit->mStatus : 100);
}

void Unit::Deselect() {
    mSelected = false;
    // A part on its way keeps its updates and its moving look; SetAttached or SetDetached tidies
    // up when the move ends.
    if (!mDetachingAttaching) {
        SetEnabled(false);
        SetObjectsBase();
    }
    if (SingleCar* car = Player::mCar.get())
        for (auto& u : car->mUnits)
            if (u && u->mAttached) u->SetObjectsBase();
}

void Unit::SetSelection() {
    SetObjectsSelected();
    SetColorSelection(false);
}

// Starts one half of the pulse: false runs from lighter to darker, true runs back. Update calls it
// with the opposite state each time a half is done.
void Unit::SetColorSelection(bool state) {
    mColorTime = 0.0f;
    mColorState = state;
    const UnitStatus s = mOrderUnit ? mOrderUnit->mStatusType : UnitStatus::Green;
    const tv::Color* lighter = nullptr;
    const tv::Color* darker = nullptr;
    switch (s) {
        case UnitStatus::Green: lighter = &mColorGreenLighter; darker = &mColorGreenDarker; break;
        case UnitStatus::Yellow: lighter = &mColorYellowLighter; darker = &mColorYellowDarker; break;
        case UnitStatus::Red: lighter = &mColorRedLighter; darker = &mColorRedDarker; break;
        // A missing part has no shades of its own, so the colours from before stay in use.
        default: break;
    }
    if (lighter) {
        mColorFrom = state ? *darker : *lighter;
        mColorTo = state ? *lighter : *darker;
    }
    // Glass uses the same shades at half opacity so that it stays see-through.
    mColorGlassFrom = tv::Color(mColorFrom.r, mColorFrom.g, mColorFrom.b, 0.5f);
    mColorGlassTo = tv::Color(mColorTo.r, mColorTo.g, mColorTo.b, 0.5f);
}

// ---- attachment graph

void Unit::SetCanBeDetached() {
    // Starts from yes and lets any blocking child turn it to no. The loop does not stop at the
    // first one, because each attached child, and through the recursion each attached part on it,
    // must get the need-detach look.
    mCanBeDetached = true;
    for (auto& ref : mChilds) {
        Unit* c = ref.get();
        if (!c) continue;
        if (c->mAttached) {
            c->SetObjectsNeedDetach();
            c->SetCanBeDetached();
            mCanBeDetached = false;
        }
        // A missing child does not block by itself, but an attached part beyond it does. If B is
        // missing from A and C is still attached to B, A cannot come off.
        if (c->IsMissing() && ChildrenNeedDetach(c)) mCanBeDetached = false;
    }
}

// Looks through missing parts only: an attached child blocks, and one that was taken off ends the
// search on its branch. It changes no flags or looks, unlike SetCanBeDetached.
bool Unit::ChildrenNeedDetach(const Unit* u) {
    bool blocks = false;
    for (const auto& ref : u->mChilds) {
        const Unit* c = ref.get();
        if (!c) continue;
        if (c->IsMissing()) {
            if (ChildrenNeedDetach(c)) blocks = true;
        } else if (c->mAttached) {
            blocks = true;
        }
    }
    return blocks;
}

// Finds a part that can come off right now on the way to freeing this one. If B sits on this part
// and C on B, B is blocked by C, so the second loop returns C. Null means nothing was found. The
// SetCanBeDetached call refreshes each child's flag and also marks the parts that block it.
Unit* Unit::GetFirstNeedDetached() {
    for (auto& ref : mChilds) {
        Unit* c = ref.get();
        if (!c) continue;
        c->SetCanBeDetached();
        if (c->mAttached && c->mCanBeDetached) return c;
    }
    for (auto& ref : mChilds)
        if (Unit* c = ref.get())
            if (Unit* found = c->GetFirstNeedDetached()) return found;
    return nullptr;
}

// All parents must be on the bike. A part with no parents passes, and parents that no longer exist
// are ignored.
void Unit::SetCanBeAttached() {
    mCanBeAttached = std::all_of(mParents.begin(), mParents.end(), [](const tv::Ref<Unit>& p) {
        return !p.get() || p->mAttached;
    });
}

// The mirror of GetFirstNeedDetached, going up through the parents. It trusts the stored
// mCanBeAttached flags instead of working them out, so each change of mAttached has to refresh
// them. If this part sits on B and B on A, with both off, B is flagged as not ready and A is
// returned.
Unit* Unit::GetFirstNeedAttached() {
    for (auto& ref : mParents)
        if (Unit* p = ref.get())
            if (!p->mAttached && p->mCanBeAttached) return p;
    for (auto& ref : mParents)
        if (Unit* p = ref.get())
            if (Unit* found = p->GetFirstNeedAttached()) return found;
    return nullptr;
}

// With this part off, none of its direct children has all its parents in place.
void Unit::SetDetachedChilds() {
    for (auto& ref : mChilds)
        if (Unit* c = ref.get()) c->mCanBeAttached = false;
}

// Parts cannot stay on a part that is missing, so the whole branch below is marked as off.
// Children that are already off are still walked through, as attached parts may follow them. The
// recursion keeps no visited list, so the child links must form no loop.
void Unit::DetachMissingConnected() {
    for (auto& ref : mChilds) {
        Unit* c = ref.get();
        if (!c) continue;
        if (c->mAttached) {
            c->mAttached = false;
            if (Order* order = LiftOrder()) order->AddDetached(c);
        }
        c->DetachMissingConnected();
    }
}

void Unit::SetDetachedInfo() {
    mAttached = false;
    SetCanBeAttached();
    SetDetachedChilds();
}

// ---- detach and attach

void Unit::SetDetachedByWrench() {
    // Parts that need no wrench, or are already flagged, do not use up a count.
    if (!mData || mData->mWrench == WrenchState::None || mDetachByWrench) return;
    // The counter is shared by all parts. At 12, the next thirteen eligible calls bring it down to
    // -1, and the fourteenth flags its part and draws a new count.
    if (Player::mDetachByWrench < 0) {
        Player::mDetachByWrench = tv::Random::Range(12, 18);
        mDetachByWrench = true;
    } else {
        --Player::mDetachByWrench;
        mDetachByWrench = false;
    }
}

namespace {

// Turns the view to the part before it moves. Lights and windows are shown on the whole bike, so a
// selected group is left for them; other parts bring up the group found through their collider.
void ShowPartView(Unit& u) {
    SingleCar* car = Player::mCar.get();
    if (!car) return;
    const bool lightOrWindow = u.mData && (u.mData->mType == UnitState::Light || u.mData->mType == UnitState::Window);
    if (!lightOrWindow) {
        if (auto* col = u.mCollision.get()) car->SelectGroup(col->GetComponent<tv::Collider>());
    } else if (car->mSelectedGroup) {
        car->ShowBody();
    }
}

}  // namespace

void Unit::Detach() {
    // Only a part that is on and at rest can start to come off. mCanBeDetached is not checked
    // here, so that decision belongs to the caller.
    if (!mAttached || mDetachingAttaching) return;
    ShowPartView(*this);
    SetAttachDetach(false);
    SetCollider(false);
    // mAttached drops before the car's selection does, because Deselect gives attached parts their
    // base look and would take the moving look off this one. Update also reads it to choose how
    // the move ends.
    mSelected = mDetachByWrench = mAttached = false;
    SetCanBeAttached();
    SetDetachedChilds();
    if (SingleCar* car = Player::mCar.get()) car->DeselectUnit();
    if (Order* order = LiftOrder()) order->AddDetached(this);
    PanelDetached::Add(this);
    if (auto* left = Interface::mPanelLeft.get()) left->Hide();
    if (mOrderUnit) mOrderUnit->mDetected = true;
    Audio::PlayOneTime(SoundType::Detach);
}

void Unit::Attach() {
    if (mAttached) return;
    ShowPartView(*this);
    SetEnabled(true);
    // Set before the move starts, as Update ends in SetAttached or SetDetached depending on this
    // flag. The collider stays as it is until SetAttached turns it on.
    mAttached = true;
    SetAttachDetach(true);
    SetVisibility(true);
    SingleCar* car = Player::mCar.get();
    if (car) car->DeselectUnit();
    if (Order* order = LiftOrder()) order->RemoveDetached(this);
    PanelDetached::Remove(this);
    // The children can be judged only now that this part counts as attached. The finish check
    // comes after them and after the part has left the order's list.
    for (auto& ref : mChilds)
        if (Unit* c = ref.get()) c->SetCanBeAttached();
    if (car) car->CheckFinished();
    Audio::PlayOneTime(SoundType::Attach);
}

// Puts the part on at once, with no move, sound, panel change or finish check.
void Unit::AttachWithoutCheck() {
    mAttached = true;
    SetAttached();
    if (Order* order = LiftOrder()) order->RemoveDetached(this);
    // A part left off that sits on this one may go back now.
    for (auto& ref : mChilds)
        if (Unit* c = ref.get()) c->SetCanBeAttached();
}

void Unit::SetAttachDetach(bool attach) {
    SetEnabled(true);
    mDetachTime = 0.0f;
    mDetachingAttaching = true;
    // Both ways use the same two places in opposite order, always starting from an end and never
    // from where the part happens to be.
    mPositionFrom = attach ? mDetachedPosition : mPosition;
    mPositionTo = attach ? mPosition : mDetachedPosition;
    tv::Color c{1, 1, 1, 1};
    const UnitStatus s = mOrderUnit ? mOrderUnit->mStatusType : UnitStatus::Green;
    if (s == UnitStatus::Green) c = mColorGreenLighter;
    else if (s == UnitStatus::Yellow) c = mColorYellowLighter;
    else if (s == UnitStatus::Red) c = mColorRedLighter;
    // The colour stays the same and only its opacity changes: a part going on starts at 0, and one
    // coming off heads for 0. Glass does the same with 0.5 as its full value.
    mColorFrom = mColorTo = c;
    (attach ? mColorFrom : mColorTo).a = 0.0f;
    mColorGlassFrom = tv::Color(c.r, c.g, c.b, attach ? 0.0f : 0.5f);
    mColorGlassTo = tv::Color(c.r, c.g, c.b, attach ? 0.5f : 0.0f);
    SetObjectsDetachAttach();
}

// Both end a move under way: a part whose step is turned off would stay on its way for good.
void Unit::SetAttached() {
    mDetachingAttaching = false;
    // After the move only a selected part still needs updates, for its pulse.
    SetEnabled(mSelected);
    transform().localPosition = mPosition;
    SetVisibility(true);
    SetCollider(true);
    if (!mSelected) {
        SetObjectsBase();
    } else {
        SetObjectsSelected();
        SetColorSelection(false);
    }
}

void Unit::SetDetached() {
    mDetachingAttaching = false;
    SetEnabled(false);
    // Hiding the part is what takes it out of sight; Attach and SetAttached show it again.
    SetVisibility(false);
    mDetachByWrench = false;
}

// Swaps the row and the object's name only. The places recorded by Set(data) and the renderers
// stay those of the old row.
void Unit::ChangeTo(const UnitData* data) {
    if (!data) return;
    std::string model;
    if (Order* order = LiftOrder()) model = ToString(order->mCar);
    tv::Log::Info("Parts/" + model + "/" + data->mPart);
    gameObject()->name = data->mName;
    mData = data;
}

void Unit::Update() {
    const float dt = tv::Time::deltaTime;
    // A move comes before the selection pulse, and each path returns before reaching it.
    if (mDetachingAttaching) {
        const float t = mDetachTime;
        SetMaterialColor(Content::mMaterialDetachAttach, Blend(mColorFrom, mColorTo, t));
        SetMaterialColor(Content::mMaterialDetachAttachGlass, Blend(mColorGlassFrom, mColorGlassTo, t));
        transform().localPosition = Blend(mPositionFrom, mPositionTo, t);
        // The step ends once t reaches 0.2. With a duration of 0.75 that is about 0.15 seconds,
        // after which SetAttached puts the part exactly in place or SetDetached hides it.
        if (t < 0.2f) {
            mDetachTime += dt / mDetachDuration;
            return;
        }
        if (mAttached) SetAttached();
        else SetDetached();
        return;
    }
    if (!mSelected) return;
    // These materials are shared, so one colour written here reaches all renderers that use them.
    SetMaterialColor(Content::mMaterialSelected, Blend(mColorFrom, mColorTo, mColorTime));
    SetMaterialColor(Content::mMaterialSelectedGlass, Blend(mColorGlassFrom, mColorGlassTo, mColorTime));
    if (mColorTime < 1.0f) mColorTime += dt / mColorFade;
    else SetColorSelection(!mColorState);
}

// ---- scene

void Unit::SetCollider(bool state) {
    // The collider sits on a separate object, and a part without one is left as it is.
    auto* col = mCollision.get();
    if (!col) return;
    if (auto* c = col->GetComponent<tv::Collider>()) c->SetEnabled(state);
}

void Unit::SetVisibility(bool active) { gameObject()->SetActive(active); }

// Jumps straight to the place that matches mAttached, without a move.
void Unit::SetPosition() { transform().localPosition = mAttached ? mPosition : mDetachedPosition; }

// Returns the part to the pose kept by SetDefValues and lets go of its job entry. The attachment
// flags are not touched.
void Unit::SetBaseValues() {
    SetObjectsBase();
    SetCollider(true);
    transform().localPosition = mBasePosition;
    transform().SetLocalEulerAngles(mBaseRotation);
    mOrderUnit.reset();
}

void Unit::SetDefValues() {
    mBasePosition = transform().localPosition;
    mBaseRotation = transform().localEulerAngles();
}

// ---- looks

void Unit::SetObjectsBase() {
    const UnitState type = mData ? mData->mType : UnitState::None;
    Order* order = LiftOrder();
    const CarState model = order ? order->mCar : CarState::None;
    for (auto& o : mObjects) {
        // The plain look goes on first, and damage is laid over it only when the entry is not
        // Green. If no window material is found, the plain one stays.
        o.SetBase();
        if (type == UnitState::Window)
            if (auto m = Content::GetCarWindowMaterial(model, false))
                if (auto* r = o.mRenderer.get()) r->SetSharedMaterial(m);
        if (!mOrderUnit || mOrderUnit->mStatusType == UnitStatus::Green) continue;
        switch (type) {
            // Lights never get a damaged look.
            case UnitState::Light: break;
            case UnitState::Window:
                if (auto m = Content::GetCarWindowMaterial(model, true))
                    if (auto* r = o.mRenderer.get()) r->SetSharedMaterial(m);
                break;
            case UnitState::Wheel: {
                auto* obj = o.mObject.get();
                // On a wheel the damage shows on the pieces whose name lacks "Opona"; that piece
                // keeps its plain look.
                if (obj && obj->name.find("Opona") == std::string::npos) o.SetDestroyed();
                break;
            }
            default: o.SetDestroyed(); break;
        }
    }
}

void Unit::SetObjectsSelected() {
    for (auto& o : mObjects) o.SetSelected();
}
void Unit::SetObjectsNeedDetach() {
    for (auto& o : mObjects) o.SetNeedDetach();
}
void Unit::SetObjectsDetachAttach() {
    for (auto& o : mObjects) o.SetDetachAttach();
}
void Unit::SetObjectMissing() {
    for (auto& o : mObjects) o.SetMissing();
}
void Unit::SetObjectDetached() {
    for (auto& o : mObjects) o.SetDetached();
}
void Unit::SetObjectDiagnosed(const tv::Color& color) {
    for (auto& o : mObjects) o.SetDiagnosed(color);
}

std::string Unit::RepairPositionsPath() { return tv::Application::persistentDataPath + "Resources/RepairPositions.txt"; }

void Unit::SaveReapirePos() {
    std::string record;
    RepairSaver::Save(record, gameObject()->name, transform().localPosition, transform().eulerAngles(),
                      transform().localScale);
    const std::string path = RepairPositionsPath();
    // The folder is made first, and if that fails the append is not tried. Either failure is only
    // logged.
    if (!tv::Files::MakeDirs(tv::Application::persistentDataPath + "Resources") || !tv::Files::Append(path, record))
        tv::Log::Warning("Cannot append the stand pose of " + gameObject()->name + " to " + path);
}
