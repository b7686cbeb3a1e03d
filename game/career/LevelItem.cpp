/*
 * Fills one pop-up entry from a data row of some kind: licence, tool, building, building element,
 * bike or unit. Each row setter writes a localized caption, composes the name of a picture and
 * passes it to SetIcon with a position and scale, then picks a background. The setters call Awake
 * themselves while mName is unbound, so an entry can be filled before the engine has woken it. A
 * missing child is skipped, and the rest of the entry is still filled.
 */
#include "game/career/LevelItem.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "game/career/BuildingData.h"
#include "game/career/BuildingElementData.h"
#include "game/career/CareerCards.h"
#include "game/career/LicenceData.h"
#include "game/core/Content.h"
#include "game/core/SharedTypes.h"
#include "game/minigames/ToolData.h"
#include "game/texts/Localization.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"

using namespace career_cards;

namespace {

// Gives the first part of a tool's icon name; a type other than Vulcanization counts as Toolbox.
const char* ToolKind(ToolType type) {
    return type == ToolType::Vulcanization ? "Vulcanization" : "Toolbox";
}

const char* ElementGroup(BuildingElementType type) {
    switch (type) {
    case BuildingElementType::Door: return "Door";
    case BuildingElementType::Floor: return "Floor";
    case BuildingElementType::Wall: return "Wall";
    case BuildingElementType::Ceiling: return "Ceiling";
    case BuildingElementType::Cabinets: return "Cabinets";
    case BuildingElementType::Ventilation: return "Ventilation";
    case BuildingElementType::Details: return "Details";
    default: return "None";
    }
}

// Turns the zero-based enum value into a one-based prefix: value 0 gives "W1", value 1 gives "W2".
std::string Building(BuildingType type) {
    return "W" + std::to_string(static_cast<int>(type) + 1);
}

} // namespace

void LevelItem::Awake() {
    tv::SceneObject* root = gameObject();
    mName.Reset(ChildComponent<tv::Text>(root, "Name"));
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
    mBackground.Reset(root->GetComponent<tv::Image>());
}

void LevelItem::SetIcon(const std::shared_ptr<tv::Sprite>& icon, tv::Vec2 pos, float scale) {
    if (!mName) Awake();
    tv::Image* image = mIcon.get();
    if (!image) return;
    image->sprite = icon;
    if (tv::RectTransform* r = image->gameObject()->GetComponent<tv::RectTransform>()) r->anchoredPosition = pos;
    // The scale multiplies the native size set below, so pictures of different sizes keep their
    // proportions. Z stays 1 because the picture is flat.
    image->gameObject()->transform().localScale = tv::Vec3(scale, scale, 1.0f);
    image->SetNativeSize();
}

// Changes the caption colour together with the background: near-white text on the 40% opaque
// sprite, dark text on the solid one.
void LevelItem::SetBackground(bool simple) {
    if (!mName) Awake();
    tv::Image* back = mBackground.get();
    if (!back) return;
    back->sprite = simple ? Content::mButtonSimple : Content::mButtonNormal;
    back->color = simple ? tv::Color{1, 1, 1, 0.4f} : tv::Color{1, 1, 1, 1};
    // The caption stays readable on the faint background as on the card.
    if (tv::Text* name = mName.get())
        name->color = simple ? tv::Color{0.95f, 0.96f, 0.98f, 1} : tv::Color{0.17f, 0.2f, 0.26f, 1};
}

// Reads the bound text without calling Awake, so an entry that was not yet woken or filled gives
// an empty string.
std::string LevelItem::Caption() const {
    return mName ? mName->text : std::string();
}

void LevelItem::SetLicence(const LicenceData& licence) {
    if (!mName) Awake();
    SetText(mName.get(), Localization::Get(licence.mName));
    SetIcon(Content::GetIcon("Color" + ToString(licence.mCar)), {0, -35}, 0.6f);
    SetBackground(false);
}

void LevelItem::SetTool(const ToolData& tool) {
    if (!mName) Awake();
    SetText(mName.get(), Localization::Get(tool.mName));
    // The index is stored from 0 but the picture names count from 1: a toolbox tool with mIndex 0
    // uses "Toolbox_1".
    SetIcon(Content::GetIcon(std::string(ToolKind(tool.mType)) + "_" + std::to_string(tool.mIndex + 1)), {0, -39},
            0.98f);
    SetBackground(false);
}

void LevelItem::SetBuilding(const BuildingData& building) {
    if (!mName) Awake();
    SetText(mName.get(), Localization::Get(building.mName));
    SetIcon(Content::GetIcon(Building(building.mType) + "Small"), {0, -39}, 0.98f);
    SetBackground(false);
}

void LevelItem::SetBuildingElement(const BuildingElementData& element) {
    if (!mName) Awake();
    SetText(mName.get(), Localization::Get(element.mName));
    // Unlike tools, mID goes into the name unshifted: building value 0, a door and mID 2 give
    // "W1_Door2".
    SetIcon(Content::GetIcon(Building(element.mType) + "_" + ElementGroup(element.mTypeElement) +
                             std::to_string(element.mID)),
            {0, -39}, 0.98f);
    SetBackground(false);
}

void LevelItem::SetCar(const CarData& car) {
    if (!mName) Awake();
    // The caption is a fixed text about new parts, not the bike's name; only the picture tells
    // which bike is meant.
    SetText(mName.get(), Localization::Get(TranslateState::AvailableNewParts));
    SetIcon(Content::GetIcon("Color" + ToString(car.mType)), {0, -35}, 0.6f);
    SetBackground(true);
}

void LevelItem::SetUnit(const UnitData& unit) {
    if (!mName) Awake();
    SetText(mName.get(), Localization::Get(unit.mUnitName));
    SetIcon(Content::GetUnitUI(unit.mIcon), {0, -35}, 0.9f);
    SetBackground(true);
}
