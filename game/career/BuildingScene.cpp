#include "game/career/Building.h"

#include <string>

#include "engine/core/Log.h"
#include "game/career/Career.h"
#include "game/core/Content.h"
#include "game/core/Player.h"
#include "game/core/PoolManager.h"
#include "game/minigames/ToolData.h"
#include "game/minigames/Toolbox.h"
#include "game/minigames/Vulcanization.h"
#include "game/workshop/Workshop.h"

int Building::mSelected = 0;
int Building::MotorToMoveUp = 0;
int Building::mRank = 28;
int Building::mElementRank = 3;

namespace {

Workshop* TheWorkshop() {
    if (!Player::mWorkshop) {
        if (tv::SceneObject* o = tv::SceneManager::Find("Workshop")) Player::mWorkshop.Reset(o->GetComponent<Workshop>());
    }
    return Player::mWorkshop.get();
}

void PlaceOn(tv::SceneObject* piece, const tv::SceneObject* marker) {
    if (!piece || !marker) return;
    piece->transform().SetPosition(marker->transform().position());
    piece->transform().SetRotation(marker->transform().rotation());
}

} // namespace

void Building::SetSelected(const std::shared_ptr<Building>& building) { (void)building; }

void Building::Create() {
    SetMarkers();
    SetTool(ToolType::Toolbox, Career::mToolboxSet);
    SetTool(ToolType::Vulcanization, Career::mVulcanizationSet);
}

void Building::SetElement(BuildingElementType type, int index) {
    (void)type;
    (void)index;
}

int BuildingElement::GetSelectedGroupElement(BuildingElementType type) {
    (void)type;
    return -1;
}

void BuildingElement::SetSelected(const std::shared_ptr<BuildingElement>& element) { (void)element; }

void Building::SetMarkers() {
    Workshop* w = TheWorkshop();
    if (!w) return;
    if (tv::SceneObject* old = w->MarkerActive()) PoolManager::DestroyBuildingElement(old);
    const int building = Career::mWorkshopSet;
    const std::string name = "W" + std::to_string(building) + "_Marker_poz";
    auto tmpl = Content::GetBuildingElement(building, name);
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
        Player::mToolbox.Reset(station->GetComponent<Toolbox>());
        Career::mToolboxSet = index;
        PlaceOn(station, w->mToolsMarker.get());
    } else {
        Player::mVulcanization.Reset(station->GetComponent<Vulcanization>());
        Career::mVulcanizationSet = index;
        PlaceOn(station, w->mVulcanizationMarker.get());
    }
}
