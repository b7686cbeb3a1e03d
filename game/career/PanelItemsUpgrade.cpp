/*
 * Binds the workshop's element cards to a building and highlights the chosen variants. Awake finds
 * the cards once and lists the six groups in mGroups; Set then hands each group its elements by
 * position, and SetSelected colours the cards. Awake has to come before Set, since with no groups
 * listed Set does nothing.
 */
#include "game/career/PanelItemsUpgrade.h"

#include "engine/core/Log.h"
#include "game/career/Building.h"
#include "game/career/PanelWorkshop.h"
#include "game/career/WorkshopElement.h"
#include "game/ui/Interface.h"

namespace {

const tv::Color kSelected{0.0f, 1.0f, 0.0f, 1.0f};
const tv::Color kOther{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

void PanelItemsUpgrade::Awake() {
    PanelMain::Awake();
    tv::SceneObject* items = gameObject()->Find("Panel/Items");
    mItems.Reset(items ? items->GetComponent<tv::RectTransform>() : nullptr);
    // Cleared so that a repeated Awake does not list the groups twice.
    mGroups.clear();
    // The order has to match the types array in Set, which pairs the two by index.
    const std::pair<const char*, Group*> groups[] = {{"Doors", &mDoors},       {"Floors", &mFloors},
                                                     {"Walls", &mWalls},       {"Ceilings", &mCeilings},
                                                     {"Cabinets", &mCabinets}, {"Ventilations", &mVentilations}};
    for (const auto& [name, group] : groups) {
        GetButtonGroup(name, *group);
        // Added even when its cards were not found, so the later groups keep their index. The
        // pointers refer to members of this panel.
        mGroups.push_back(group);
    }
}

void PanelItemsUpgrade::GetButtonGroup(const char* name, Group& group) {
    tv::SceneObject* parent = mItems ? mItems->gameObject()->Find(name) : nullptr;
    if (!parent) {
        tv::Log::Warning(std::string("Not found element group: ") + name);
        return;
    }
    const auto& cards = parent->children();
    // Cards are taken in child order, so the first child shows variant 0. With fewer than three
    // children, the remaining slots are not assigned.
    for (size_t i = 0; i < group.size() && i < cards.size(); ++i) group[i].Reset(cards[i]->GetComponent<WorkshopElement>());
}

void PanelItemsUpgrade::SetButtonGroup(Group& group, const std::vector<std::shared_ptr<BuildingElement>>& elements) {
    for (size_t i = 0; i < elements.size() && i < group.size(); ++i)
        if (WorkshopElement* card = group[i].get()) card->Set(elements[i]);
}

void PanelItemsUpgrade::Set(const std::shared_ptr<Building>& building) {
    if (!building) return;
    const BuildingElementType types[] = {BuildingElementType::Door,    BuildingElementType::Floor,
                                         BuildingElementType::Wall,    BuildingElementType::Ceiling,
                                         BuildingElementType::Cabinets, BuildingElementType::Ventilation};
    for (size_t g = 0; g < mGroups.size() && g < std::size(types); ++g)
        if (auto* list = building->Group(types[g])) SetButtonGroup(*mGroups[g], *list);
    SetSelected();
}

void PanelItemsUpgrade::SetSelected() {
    for (Group* group : mGroups) {
        // The first card stands for the whole group: its element gives the type to look up. A
        // group whose first card is missing or unbound keeps its colours.
        const WorkshopElement* first = (*group)[0].get();
        if (!first || !first->mBuildingElement || !first->mBuildingElement->mData) continue;
        // The result is compared with the card's position: 1 turns the second card green and the
        // others white.
        const int selected = BuildingElement::GetSelectedGroupElement(first->mBuildingElement->mData->mTypeElement);
        for (size_t i = 0; i < group->size(); ++i)
            if (WorkshopElement* card = (*group)[i].get())
                if (tv::Image* image = card->ButtonImage())
                    image->color = static_cast<int>(i) == selected ? kSelected : kOther;
    }
}

// Returns to the main page of the workshop menu by selecting that menu's own child panel.
void PanelItemsUpgrade::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanel(c->mPanelWorkshop.get());
}
