/*
 * Row type and shared table for the workshop buildings: the price, required level, texts and code
 * of each.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/texts/Localization.h"

// The value is the building's position in Career::mBuildings, and plus 1 it is
// Career::mWorkshopSet: Building2 is position 1 and set 2. Count and None lie past the end of the
// two-row list, so Building::SetSelected rejects them.
enum class BuildingType : int { Building1 = 0, Building2 = 1, Count = 2, None = 3 };

// One workshop building row.
class BuildingData {
public:
    BuildingType mType = BuildingType::None;
    int mCash = 0;
    int mLevel = 0;
    TranslateState mName = TranslateState::None;
    TranslateState mInfo = TranslateState::None;
    std::string mCode;

    BuildingData() = default;
    BuildingData(BuildingType type, int cash, int level, TranslateState name, TranslateState info, std::string code);

    static std::vector<std::shared_ptr<BuildingData>> mList;

    // Fills the table once; it holds no rows yet.
    static void Init();
};
