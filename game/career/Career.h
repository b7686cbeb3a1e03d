#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/career/BuildingElementData.h"
#include "game/career/LicenceData.h"
#include "game/minigames/ToolData.h"
#include "game/vehicles/VehicleTypes.h"

class Building;
class Licence;
class Tool;

// What the player owns beyond money, and which building, variants and tool sets are in use.
class Career {
public:
    static std::vector<std::shared_ptr<Licence>> mLicences;
    static std::vector<std::shared_ptr<Tool>> mTools;
    static std::vector<std::shared_ptr<Building>> mBuildings;
    static int mWorkshopSet;
    static int mDoorSetW1;
    static int mFloorSetW1;
    static int mWallSetW1;
    static int mCeilingSetW1;
    static int mCabinetsSetW1;
    static int mVentilationSetW1;
    static int mDoorSetW2;
    static int mFloorSetW2;
    static int mWallSetW2;
    static int mCeilingSetW2;
    static int mCabinetsSetW2;
    static int mVentilationSetW2;
    static int mToolboxSet;
    static int mVulcanizationSet;

    // Builds the owned-item lists from the tables, each only while it is empty.
    static void Init();
    // A new career: the lists built again from the tables, every selection and set in use 1.
    static void Reset();

    static std::shared_ptr<Licence> GetLicence(LicenceState type);
    static std::shared_ptr<Licence> GetLicence(const std::string& code);
    static bool CheckLicenceBought(CarState car);
    static std::shared_ptr<Tool> GetTool(ToolType type, int index);
    static std::shared_ptr<Tool> GetTool(const std::string& code);
    static std::shared_ptr<Building> GetBuilding(BuildingType type);
    // The workshop rank in percent from the owned buildings and variants.
    static int GetWorkshopBonus();
    // Places in the private collection the career gives: one, one more for the second building
    // and one per paid variant bought.
    static int GetCollectionCapacity();
    // Writes that capacity to the collection and its preference.
    static void UpdateCollectionCapacity();
    // The six selection fields of building 1 or 2, door to ventilation; null for any other number.
    static std::array<int*, 6> GetSets(int building);

    // "Career.dat". Load also assembles the workshop and brings the collection's capacity in line.
    static void Save();
    static void Load();

    // The "career" section of the script driver's dump.
    static void RegisterDump();
};
