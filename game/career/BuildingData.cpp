/*
 * Fills the table of workshop buildings from which Career::Init makes the player's records. Init
 * has to run before that, as an empty table yields no buildings.
 */
#include "game/career/BuildingData.h"

std::vector<std::shared_ptr<BuildingData>> BuildingData::mList;

BuildingData::BuildingData(BuildingType type, int cash, int level, TranslateState name, TranslateState info,
                           std::string code)
    : mType(type), mCash(cash), mLevel(level), mName(name), mInfo(info), mCode(std::move(code)) {}

void BuildingData::Init() {
    if (!mList.empty()) return;
    using T = TranslateState;
    // Rows stand in the order of BuildingType, because the records made from them are found by
    // using the type value as list position.
    mList.push_back(std::make_shared<BuildingData>(BuildingType::Building1, 0, 1, T::CareerBuilding1Name,
                                                   T::CareerBuilding1Info, "B1"));
    mList.push_back(std::make_shared<BuildingData>(BuildingType::Building2, 50000, 9, T::CareerBuilding2Name,
                                                   T::CareerBuilding2Info, "B2"));
}
