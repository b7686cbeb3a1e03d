#pragma once
#include <memory>

#include "game/career/BuildingElementData.h"

// The player's copy of one element variant; variant 0 is owned from the start.
class BuildingElement {
public:
    std::shared_ptr<BuildingElementData> mData;
    bool mBought = false;

    explicit BuildingElement(std::shared_ptr<BuildingElementData> data);

    // The variant in use of a group in the building in use, 0-based; -1 for any other member.
    static int GetSelectedGroupElement(BuildingElementType type);
    // Selects this variant in the building in use and re-tints the element page.
    static void SetSelected(const std::shared_ptr<BuildingElement>& element);
};
