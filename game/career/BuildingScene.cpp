/*
 * Assembles the workshop scene from pooled pieces according to the selections kept in Career.
 * Create is the full rebuild: it settles which building is in use, then places the six selectable
 * groups, the details, the markers and the two tool stations. SetElement, SetMarkers and SetTool
 * remove the old piece before they make the new one, and they find templates by names put together
 * from number and part. The selection fields count from 1, while the variants' own ids count from
 * 0.
 */
#include "game/career/Building.h"

#include <string>

#include "engine/core/Log.h"
#include "game/career/Career.h"
#include "game/career/PanelItemsUpgrade.h"
#include "game/career/PanelWorkshopUpgrade.h"
#include "game/ui/Interface.h"
#include "game/core/Content.h"
#include "game/core/Player.h"
#include "game/core/PoolManager.h"
#include "game/minigames/ToolData.h"
#include "game/minigames/Toolbox.h"
#include "game/minigames/Vulcanization.h"
#include "game/workshop/Workshop.h"

// Counts from 0, while Career::mWorkshopSet counts the same building from 1; SetSelected writes
// the two together.
int Building::mSelected = 0;
int Building::MotorToMoveUp = 0;
// Percent of workshop rank for owning the second building; each paid variant adds mElementRank.
// All 24 paid variants and the building make 24 * 3 + 28 = 100.
int Building::mRank = 28;
int Building::mElementRank = 3;

namespace {

constexpr BuildingElementType kGroups[] = {BuildingElementType::Door,    BuildingElementType::Floor,
                                           BuildingElementType::Wall,    BuildingElementType::Ceiling,
                                           BuildingElementType::Cabinets, BuildingElementType::Ventilation};

// Searches the scene by name only while Player::mWorkshop is empty, and keeps what it finds there.
// The result is null if the scene has no workshop, so callers have to check it.
Workshop* TheWorkshop() {
    if (!Player::mWorkshop) {
        if (tv::SceneObject* o = tv::SceneManager::Find("Workshop")) Player::mWorkshop.Reset(o->GetComponent<Workshop>());
    }
    return Player::mWorkshop.get();
}

// Does nothing if either object is missing; a station without a marker stays where it was created.
void PlaceOn(tv::SceneObject* piece, const tv::SceneObject* marker) {
    if (!piece || !marker) return;
    piece->transform().SetPosition(marker->transform().position());
    piece->transform().SetRotation(marker->transform().rotation());
}

// The result becomes part of template names such as W1_Brama2, so the spelling has to match the
// content exactly. None and Count give null, which SetElement takes as nothing to place.
const char* NamePart(BuildingElementType type) {
    switch (type) {
        case BuildingElementType::Door: return "Brama";
        case BuildingElementType::Floor: return "Podloga";
        case BuildingElementType::Wall: return "Sciana";
        case BuildingElementType::Ceiling: return "Sufit";
        case BuildingElementType::Cabinets: return "Szafy";
        case BuildingElementType::Ventilation: return "Wentylacja";
        case BuildingElementType::Details: return "Detale";
        default: return nullptr;
    }
}

// The building in use's selection field of a group; nullptr for Details and the other members.
int* SelectionField(BuildingElementType type) {
    const bool first = Career::mWorkshopSet == 1;
    switch (type) {
        case BuildingElementType::Door: return first ? &Career::mDoorSetW1 : &Career::mDoorSetW2;
        case BuildingElementType::Floor: return first ? &Career::mFloorSetW1 : &Career::mFloorSetW2;
        case BuildingElementType::Wall: return first ? &Career::mWallSetW1 : &Career::mWallSetW2;
        case BuildingElementType::Ceiling: return first ? &Career::mCeilingSetW1 : &Career::mCeilingSetW2;
        case BuildingElementType::Cabinets: return first ? &Career::mCabinetsSetW1 : &Career::mCabinetsSetW2;
        case BuildingElementType::Ventilation: return first ? &Career::mVentilationSetW1 : &Career::mVentilationSetW2;
        default: return nullptr;
    }
}

// 1 or 2: the folder and name prefix of the building in use.
int BuildingInUse() { return Career::mWorkshopSet == 2 ? 2 : 1; }

} // namespace

void Building::SetSelected(const std::shared_ptr<Building>& building) {
    Workshop* w = TheWorkshop();
    if (!building || !building->mData) {
        tv::Log::Warning("Building.SetSelected: no building");
        return;
    }
    // The type value doubles as the list position, so None (3) fails the range check on a list of
    // two.
    const int type = static_cast<int>(building->mData->mType);
    if (type < 0 || type >= static_cast<int>(Career::mBuildings.size())) {
        tv::Log::Warning("Building.SetSelected: no building of type " + std::to_string(type));
        return;
    }
    mSelected = type;
    // The workshop may be missing. The selection is stored all the same, and the next Create uses
    // it.
    if (w) w->mBuilding = Career::mBuildings[static_cast<size_t>(mSelected)];
    Career::mWorkshopSet = mSelected + 1;
    if (PanelWorkshopUpgrade* page = Interface::mPanelWorkshopUpgrade.get()) page->SetSelected();
}

void Building::Create() {
    // SelectionField takes any value but 1 as the second building, while BuildingInUse takes any
    // value but 2 as the first. Another value would mix the fields of one with the pieces of the
    // other, so it is replaced before anything reads it.
    if (Career::mWorkshopSet != 1 && Career::mWorkshopSet != 2) {
        tv::Log::Warning("Building.Create: no building " + std::to_string(Career::mWorkshopSet) + ", using 1");
        Career::mWorkshopSet = 1;
    }
    const size_t in_use = static_cast<size_t>(Career::mWorkshopSet - 1);
    if (in_use < Career::mBuildings.size()) SetSelected(Career::mBuildings[in_use]);
    // SetElement writes the index back into the field it was read from, so a rebuild changes no
    // variant selection.
    for (BuildingElementType type : kGroups) SetElement(type, *SelectionField(type));
    SetElement(BuildingElementType::Details, 1);
    // The markers have to come before the tools: SetTool places each station on them, and those
    // still there could belong to the building just left.
    SetMarkers();
    SetTool(ToolType::Toolbox, Career::mToolboxSet);
    SetTool(ToolType::Vulcanization, Career::mVulcanizationSet);
    if (PanelItemsUpgrade* page = Interface::mPanelItemsUpgrade.get()) {
        const size_t index = Career::mWorkshopSet == 1 ? 0 : 1;
        if (index < Career::mBuildings.size()) page->Set(Career::mBuildings[index]);
        page->SetSelected();
    }
}

void Building::SetElement(BuildingElementType type, int index) {
    Workshop* w = TheWorkshop();
    if (!w) return;
    const char* part = NamePart(type);
    if (part && (index < 1 || index > 3)) {
        // The group keeps its piece rather than ending up with none.
        tv::Log::Warning(std::string("Building.SetElement: no selection ") + std::to_string(index) + " of " + part);
        return;
    }
    // Each pass removes one active piece of the group, so up to two are cleared before the new one
    // is made.
    for (int i = 0; i < 2; ++i)
        if (tv::SceneObject* old = w->ElementActive(type)) PoolManager::DestroyBuildingElement(old);
    const int building = BuildingInUse();
    // Stored before the template lookup, so the selection holds even if the piece is not found.
    // Details has no field and stores nothing.
    if (int* field = SelectionField(type)) *field = index;
    // For the second building this is the floor's number, 3 for floor 3; every floor of the first
    // building gives 0.
    if (type == BuildingElementType::Floor) MotorToMoveUp = building == 1 ? 0 : index;
    w->ResetPOs();
    if (!part) return;
    // Building 2 with floor 3 gives W2_Podloga3.
    const std::string name = "W" + std::to_string(building) + "_" + part + std::to_string(index);
    auto tmpl = Content::GetBuildingElement(building, name);
    if (!tmpl) {
        tv::Log::Warning("Not found workshop piece: " + name);
        return;
    }
    PoolManager::CreateBuildingElement(tmpl, w->gameObject(), name);
}

int BuildingElement::GetSelectedGroupElement(BuildingElementType type) {
    const int* field = SelectionField(type);
    return field ? *field - 1 : -1;
}

// Turns the 0-based mID into a 1-based selection: variant 2 is stored as 3. Only the field and the
// page change here; the piece in the scene is swapped by SetElement. The variant's own building is
// not compared, so callers have to pass one that belongs to the building in use.
void BuildingElement::SetSelected(const std::shared_ptr<BuildingElement>& element) {
    if (!element || !element->mData) return;
    if (int* field = SelectionField(element->mData->mTypeElement)) *field = element->mData->mID + 1;
    if (PanelItemsUpgrade* page = Interface::mPanelItemsUpgrade.get()) page->SetSelected();
}

void Building::SetMarkers() {
    Workshop* w = TheWorkshop();
    if (!w) return;
    if (tv::SceneObject* old = w->MarkerActive()) PoolManager::DestroyBuildingElement(old);
    const int building = BuildingInUse();
    const std::string name = "W" + std::to_string(building) + "_Marker_poz";
    auto tmpl = Content::GetBuildingElement(building, name);
    // Cleared before the lookup can fail, so that SetTool does not find references to the markers
    // just removed.
    w->mToolsMarker.Reset();
    w->mVulcanizationMarker.Reset();
    if (!tmpl) {
        tv::Log::Warning("Not found workshop markers: " + name);
        return;
    }
    tv::SceneObject* markers = PoolManager::CreateBuildingElement(tmpl, w->gameObject(), name);
    if (!markers) return;
    w->mToolsMarker.Reset(markers->Find("Narzedzia_poz"));
    w->mVulcanizationMarker.Reset(markers->Find("Wulkanizacja_poz"));
}

void Building::SetTool(ToolType type, int index) {
    Workshop* w = TheWorkshop();
    if (!w || (type != ToolType::Toolbox && type != ToolType::Vulcanization)) return;
    if (tv::SceneObject* old = w->ToolActive(type)) PoolManager::DestroyBuildingElement(old);
    const bool toolbox = type == ToolType::Toolbox;
    const std::string name = (toolbox ? "Narzedzia" : "Wulkanizacja") + std::to_string(index);
    auto tmpl = Content::GetTool(name);
    if (!tmpl) return;  // logged by the lookup
    tv::SceneObject* station = PoolManager::CreateBuildingElement(tmpl, w->gameObject(), name);
    if (!station) return;
    if (toolbox) {
        // Player's reference has to follow the new station, as the old one has just been removed.
        Player::mToolbox.Reset(station->GetComponent<Toolbox>());
        // Stored only once a station exists, so a failed lookup leaves the earlier set number in
        // place.
        Career::mToolboxSet = index;
        PlaceOn(station, w->mToolsMarker.get());
    } else {
        Player::mVulcanization.Reset(station->GetComponent<Vulcanization>());
        Career::mVulcanizationSet = index;
        PlaceOn(station, w->mVulcanizationMarker.get());
    }
}
