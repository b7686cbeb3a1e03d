#pragma once
#include <memory>
#include <string>
#include <vector>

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

    static std::shared_ptr<Licence> GetLicence(LicenceState type);
    static std::shared_ptr<Licence> GetLicence(const std::string& code);
    static bool CheckLicenceBought(CarState car);
    static std::shared_ptr<Tool> GetTool(ToolType type, int index);
    static std::shared_ptr<Tool> GetTool(const std::string& code);
    // The workshop rank in percent from the owned buildings and variants.
    static int GetWorkshopBonus();

    // "Career.dat".
    static void Save();
    static void Load();
};
