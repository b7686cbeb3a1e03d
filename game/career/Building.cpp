/*
 * Creates the player's copy of a building and sorts its element variants into six lists. The
 * constructor files each matching definition row through Group, which maps an element type to its
 * list. GetElementsAvailable later walks those lists and collects the variants of the player's
 * current level.
 */
#include "game/career/Building.h"

#include "game/core/Player.h"

std::vector<std::shared_ptr<BuildingElement>> Building::mAvailable;

BuildingElement::BuildingElement(std::shared_ptr<BuildingElementData> data) : mData(std::move(data)) {
    // Level 1 elements are owned from the start; null data leaves this false.
    mBought = mData && mData->mLevel == 1;
}

Building::Building(std::shared_ptr<BuildingData> data) : mData(std::move(data)) {
    mBought = mData && mData->mLevel == 1;
    if (!mData) return;
    // Lists keep the order of the table, which is what makes an index stand for a variant.
    for (const auto& row : BuildingElementData::mList)
        if (row && row->mType == mData->mType)
            if (auto* list = Group(row->mTypeElement)) list->push_back(std::make_shared<BuildingElement>(row));
}

std::vector<std::shared_ptr<BuildingElement>>* Building::Group(BuildingElementType type) {
    switch (type) {
        case BuildingElementType::Door: return &mDoor;
        case BuildingElementType::Floor: return &mFloor;
        case BuildingElementType::Wall: return &mWalls;
        case BuildingElementType::Ceiling: return &mCeiling;
        case BuildingElementType::Cabinets: return &mCabinets;
        case BuildingElementType::Ventilation: return &mVentilation;
        default: return nullptr;
    }
}

const std::vector<std::shared_ptr<BuildingElement>>* Building::Group(BuildingElementType type) const {
    return const_cast<Building*>(this)->Group(type);
}

std::vector<std::shared_ptr<BuildingElement>>& Building::GetElementsAvailable() {
    // The list is static, so a call for any building overwrites the result of the previous one.
    mAvailable.clear();
    // The level must be equal: at level 4 a variant of level 3 is left out.
    for (auto* list : {&mDoor, &mFloor, &mWalls, &mCeiling, &mCabinets, &mVentilation})
        for (const auto& e : *list)
            if (e->mData && e->mData->mLevel == Player::mLevel) mAvailable.push_back(e);
    return mAvailable;
}
