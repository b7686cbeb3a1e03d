#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/ui/PanelMain.h"

class Building;
class BuildingElement;
class WorkshopElement;

// The workshop elements page (a child of the workshop menu): three variant cards per element group.
class PanelItemsUpgrade : public PanelMain {
    TV_COMPONENT(PanelItemsUpgrade)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    using Group = std::array<tv::Ref<WorkshopElement>, 3>;

    tv::Ref<tv::RectTransform> mItems; // "Panel/Items"
    Group mDoors, mFloors, mWalls, mCeilings, mCabinets, mVentilations;
    std::vector<Group*> mGroups;

    void Awake() override;
    void Back() override;

    // Binds the cards to the building's variants, then tints the selected ones.
    void Set(const std::shared_ptr<Building>& building);
    void SetSelected();

private:
    void GetButtonGroup(const char* name, Group& group);
    static void SetButtonGroup(Group& group, const std::vector<std::shared_ptr<BuildingElement>>& elements);
};
