/*
 * Builds a JSON snapshot of the workshop for the dump named "workshop". WorkshopState joins the
 * results of the helpers above it, which read the bike in Player::mCar, the main camera, the
 * interface panels, the repair bench and the parking list. The helpers only read and keep nothing
 * between calls, so each snapshot shows the moment it was asked for. Objects that do not exist
 * become null, false, an empty text or an absent key, so a dump can be taken in any state of the
 * game.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Dump.h"
#include "engine/render/Camera.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/vehicles/UnitData.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/workshop/PanelAttachDetach.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/PanelMissingChoose.h"
#include "game/workshop/PanelReplace.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/PanelService.h"
#include "game/workshop/RegisterWorkshop.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/UnitRepair.h"
#include "game/workshop/Workshop.h"

namespace {

// The moving flag is tested first because mAttached is read differently during a move: it then
// tells the direction, and only for a resting part does it tell the place.
std::string PartState(const Unit& u) {
    if (u.mDetachingAttaching) return u.mAttached ? "attaching" : "detaching";
    if (!u.mAttached) return u.IsMissing() ? "missing" : "detached";
    return "attached";
}

// Separates a part that was good all along from one made good during the job. Green now with a
// base status of Green is whole; a base of Miss with mReplaced set and Green now is replaced; the
// same without a replacement or premium flag is repaired. A part the order does not mention counts
// as whole.
std::string Condition(const Unit& u) {
    if (!u.mOrderUnit) return "whole";
    switch (u.mOrderUnit->mStatusType) {
        case UnitStatus::Green: {
            const OrderUnit& e = *u.mOrderUnit;
            if (e.mStatusBaseType == UnitStatus::Green) return "whole";
            return e.mReplaced || e.mChangeToPremium ? "replaced" : "repaired";
        }
        case UnitStatus::Miss: return "missing";
        default: return "damaged";
    }
}

// Three plain numbers in braces become a JSON array, whereas lists of name and value pairs, as
// used below, become an object.
nlohmann::json Vec(const tv::Vec3& v) { return {v.x, v.y, v.z}; }

// The main camera and what it turns about: the bike's pivot in the service, the room's pivot
// otherwise. Pitch in degrees, positive looking down.
nlohmann::json CameraState() {
    tv::Camera* cam = tv::Camera::main();
    if (!cam) return nullptr;
    const tv::Transform& ct = cam->transform();
    const SingleCar* car = Player::mCar.get();
    const bool service = car && car->enabled();
    tv::SceneObject* pivot = service ? car->mPivot.get() : nullptr;
    // The room's pivot is a fallback for the idle view only. A serviced bike without a pivot
    // reports null instead of the room's point, which its camera does not turn about.
    if (!service)
        if (const Workshop* w = Workshop::instance.get()) pivot = w->mCameraPivot.get();
    const tv::Vec3 at = pivot ? pivot->transform().position() : tv::Vec3(0.0f);
    float pitch = ct.eulerAngles().x;
    // Euler angles may come as 0 to 360, so a camera looking 10 degrees up reads 350 and is turned
    // into -10.
    if (pitch > 180.0f) pitch -= 360.0f;
    // Zoom has two sources: the bike's own value in the service, and the measured distance to the
    // pivot otherwise. Without a pivot that distance is taken from the world origin.
    return {{"position", Vec(ct.position())},
            {"pivot", pivot ? Vec(at) : nlohmann::json()},
            {"zoom", service ? car->mZoom : glm::length(ct.position() - at)},
            {"pitch", pitch}};
}

// Lists every live part of the bike, attached or not; empty references are skipped. A part outside
// the order gets status 100, in line with the "whole" that Condition gives it. Positions are in
// world space.
nlohmann::json Bike() {
    SingleCar* car = Player::mCar.get();
    if (!car) return nullptr;
    nlohmann::json parts = nlohmann::json::array();
    for (const auto& ref : car->mUnits) {
        const Unit* u = ref.get();
        if (!u) continue;
        tv::SceneObject* o = u->gameObject();
        parts.push_back({{"name", o->name},
                         {"code", u->mData ? u->mData->mCode : std::string()},
                         {"group", o->parent() ? o->parent()->name : std::string()},
                         {"path", o->Path()},
                         {"state", PartState(*u)},
                         {"condition", Condition(*u)},
                         {"status", u->mOrderUnit ? u->mOrderUnit->mStatus : 100},
                         {"visible", o->activeInHierarchy()},
                         {"selected", u->mSelected},
                         {"canBeDetached", u->mCanBeDetached},
                         {"canBeAttached", u->mCanBeAttached},
                         {"position", Vec(o->transform().position())}});
    }
    // A bike can stand here before an order is set on it, so the colour is null in that case.
    const Order* order = car->mOrder.get();
    return {{"model", car->gameObject()->name},
            {"color", order ? nlohmann::json{order->mColor.r, order->mColor.g, order->mColor.b, order->mColor.a}
                            : nlohmann::json()},
            {"service", car->enabled()},
            {"selectedGroup", car->mSelectedGroup ? car->mSelectedGroup->name : std::string()},
            {"selectedUnit", car->mSelectedUnit ? car->mSelectedUnit->gameObject()->name : std::string()},
            {"zoom", car->mZoom},
            {"parts", parts}};
}

// A panel must be both listed and active itself; either one alone does not count as open. A null
// panel is closed.
bool Open(const Panel* p) { return p && p->IsListed() && p->gameObject()->activeSelf(); }

// The list panels of the service: what each shows and offers.
nlohmann::json Lists() {
    // Starts as an empty object, so a panel that does not exist leaves out its key, while an
    // existing but closed one is still reported with "open" false and its current contents.
    nlohmann::json out = nlohmann::json::object();
    if (const PanelDetached* p = Interface::mPanelDetached.get()) {
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& ref : p->mItems)
            if (const DetachedItem* item = ref.get(); item && item->mUnit)
                rows.push_back({{"part", item->mUnit->gameObject()->name},
                                {"name", item->mName ? item->mName->text : std::string()}});
        // Tells whether the button would accept a press, not whether it can be seen. A button that
        // is not there counts as off.
        auto on = [](const tv::Ref<tv::Button>& b) { return b && b->interactable; };
        out["detached"] = {{"open", Open(p)},
                           {"rows", rows},
                           {"selected", p->mSelected && p->mSelected->mUnit ? p->mSelected->mUnit->gameObject()->name : std::string()},
                           {"replace", on(p->mReplace)},
                           {"repair", on(p->mRepair)},
                           {"attach", on(p->mAttach)},
                           {"attachAll", on(p->mAttachAll)}};
    }
    if (const PanelReplace* p = Interface::mPanelReplace.get()) {
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& ref : p->mItems)
            if (const UnitItem* item = ref.get(); item && item->mUnitData) entries.push_back(item->mUnitData->mName);
        out["replace"] = {{"open", Open(p)}, {"entries", entries}};
    }
    if (const PanelMissingChoose* p = Interface::mPanelMissingChoose.get()) {
        // The return type is written out because the two returns differ, null and an object, and a
        // lambda cannot deduce one type from both. An empty offer thus stays distinct from one
        // that costs nothing.
        auto offer = [](const ChooseItem* c) -> nlohmann::json {
            if (!c || !c->mUnit) return nullptr;
            return {{"part", c->mUnit->mName}, {"cash", c->mCashValue}, {"coins", c->mCoinsValue}};
        };
        out["missing"] = {{"open", Open(p)},
                          {"new", offer(p->mItemGreen.get())},
                          {"used", offer(p->mItemYellow.get())},
                          {"selected", p->mSelected ? (p->mSelected->mOld ? "used" : "new") : ""},
                          {"cash", p->mCashButton && p->mCashButton->interactable}};
    }
    return out;
}

std::string TextOf(const tv::Ref<tv::Text>& t) { return t ? t->text : std::string(); }
// Unlike Open, this also demands active parents, so a panel inside a hidden one is not shown.
bool Shown(const tv::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// The names stand in the order of UnitState's values and serve twice: as keys in the dump and, in
// Card, as the names of the button objects to find. Renaming one here would drop its group from
// the dump.
const char* GroupName(UnitState type) {
    static const char* names[] = {"Chassis", "Engine", "Wheel", "Light", "Window", "Dashboard"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < 6 ? names[i] : "";
}

nlohmann::json Card() {
    PanelService* card = Interface::mPanelService.get();
    if (!card) return nullptr;
    nlohmann::json groups = nlohmann::json::object();
    for (int t = 0; t < static_cast<int>(UnitState::Count); ++t) {
        const char* name = GroupName(static_cast<UnitState>(t));
        tv::SceneObject* button = card->mServices ? card->mServices->gameObject()->Find(name) : nullptr;
        // Hidden group buttons are left out altogether, so a missing key means the card does not
        // offer that group, while an empty text means its count has no text.
        if (!button || !button->activeSelf()) continue;
        tv::SceneObject* count = button->Find("Count");
        groups[name] = count && count->GetComponent<tv::Text>() ? count->GetComponent<tv::Text>()->text : "";
    }
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& ref : card->mItems) {
        const ServiceItem* item = ref.get();
        if (!item || !item->mUnit) continue;
        rows.push_back({{"part", item->mUnit->mData ? item->mUnit->mData->mName : std::string()},
                        {"detected", item->mUnit->mDetected},
                        {"status", ToString(item->mUnit->mStatusType)}});
    }
    // Cash, points and condition are the texts as displayed, not the numbers behind them. The
    // bonus time is given only while its display is active, so text left in a hidden timer does
    // not pass for a running one.
    return {{"open", card->IsListed()},
            {"cash", TextOf(card->mCash)},
            {"points", TextOf(card->mPoints)},
            {"condition", TextOf(card->mCondition)},
            {"bonusTime", card->mBonusTime && card->mBonusTime->gameObject()->activeSelf() ? TextOf(card->mBonusTimeCount)
                                                                                            : std::string()},
            {"groups", groups},
            {"selectedGroup", GroupName(card->mSelectedGroup)},
            {"info", TextOf(card->mInfo)},
            {"rows", rows},
            {"coins", card->mCoins && card->mCoins->interactable}};
}

// The panel pointers may be null here: Shown accepts that, and each text is read only after its
// own check.
nlohmann::json SidePanels() {
    PanelLeft* left = Interface::mPanelLeft.get();
    PanelRight* right = Interface::mPanelRight.get();
    PanelLeftRepair* repair = Interface::mPanelLeftRepair.get();
    PanelAttachDetach* dialog = Interface::mPanelAttachDetach.get();
    return {{"left", {{"shown", Shown(left)}, {"percent", left ? TextOf(left->mPercent) : std::string()}}},
            {"right", {{"shown", Shown(right)}, {"detached", right && right->mDetached && right->mDetached->interactable}}},
            {"single", {{"shown", Shown(Interface::mPanelRightSingle.get())}}},
            {"repair", {{"shown", Shown(repair)},
                        {"kind", repair ? repair->mType : std::string()},
                        {"progress", repair ? TextOf(repair->mProgress) : std::string()},
                        {"price", repair ? TextOf(repair->mCoinsPrice) : std::string()}}},
            {"attachDetach", {{"shown", dialog && dialog->IsListed()}, {"info", dialog ? TextOf(dialog->mInfo) : std::string()}}},
            {"hint", Interface::mTextDown && Interface::mTextDown->gameObject()->activeSelf() ? Interface::mTextDown->text
                                                                                                : std::string()}};
}

nlohmann::json WorkshopState() {
    nlohmann::json detached = nlohmann::json::array();
    if (const PanelDetached* panel = Interface::mPanelDetached.get())
        for (const auto& ref : panel->mItems)
            if (const DetachedItem* item = ref.get(); item && item->mUnit) detached.push_back(item->mUnit->gameObject()->name);
    nlohmann::json bench = nullptr;
    if (UnitRepair* b = UnitRepair::mBody.get()) {
        // The bench object can exist while closed, so "open" follows its enabled flag. A repair
        // type of 1 is worked by tapping and any other value is reported as rubbing. The part's
        // position is local to its parent, unlike the world positions in Bike.
        bench = {{"open", b->enabled()},
                 {"part", b->mUnit ? b->mUnit->gameObject()->name : std::string()},
                 {"mode", b->mRepairType == 1 ? "tap" : "rub"},
                 {"status", b->mUnitStatus},
                 {"partPosition", b->mPart ? Vec(b->mPart->transform().localPosition) : nlohmann::json()}};
    }
    nlohmann::json parking = nlohmann::json::array();
    // Empty entries are skipped, so an index in this array need not match the place in the parking
    // list.
    for (const auto& job : ParkingList::mItems)
        if (job) parking.push_back(ToString(job->mCar));
    return {{"bike", Bike()}, {"camera", CameraState()}, {"detached", detached}, {"bench", bench}, {"parking", parking},
            {"card", Card()}, {"panels", SidePanels()}, {"lists", Lists()}};
}

}  // namespace

// Registers a callback, not a result: the state is gathered when the callback runs, so this may be
// called before a workshop is loaded.
void RegisterWorkshopDump() { tv::Dump::Register("workshop", [] { return WorkshopState(); }); }
