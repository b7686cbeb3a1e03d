#pragma once
#include <memory>
#include <vector>

#include "game/career/BuildingData.h"
#include "game/career/BuildingElement.h"

enum class ToolType : int;

// The player's copy of a workshop building with its six groups of element variants, and the
// assembly of the building in use under the workshop object.
class Building {
public:
    std::shared_ptr<BuildingData> mData;
    bool mBought = false;
    // Per group, list index = variant (0, 1, 2).
    std::vector<std::shared_ptr<BuildingElement>> mDoor, mFloor, mWalls, mCeiling, mCabinets, mVentilation;

    static int mSelected;
    static int MotorToMoveUp;
    static std::vector<std::shared_ptr<BuildingElement>> mAvailable;
    static int mRank;
    static int mElementRank;

    explicit Building(std::shared_ptr<BuildingData> data);
    // The variants of this building unlocked exactly at the player's level (a shared list).
    std::vector<std::shared_ptr<BuildingElement>>& GetElementsAvailable();
    // The list of one group; nullptr for any other member.
    std::vector<std::shared_ptr<BuildingElement>>* Group(BuildingElementType type);
    const std::vector<std::shared_ptr<BuildingElement>>* Group(BuildingElementType type) const;

    // Makes a building the one in use.
    static void SetSelected(const std::shared_ptr<Building>& building);
    // Assembles the whole workshop for the building in use.
    static void Create();
    // Places selection `index` (1 to 3) of one group.
    static void SetElement(BuildingElementType type, int index);
    // Places the marker set of the building in use: the places of the two tool stations.
    static void SetMarkers();
    // Places tool set `index` (1 to 3) of one kind on its marker and makes it the set in use.
    static void SetTool(ToolType type, int index);
};
