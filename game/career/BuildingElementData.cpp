/*
 * Builds the 36 priced variants of the workshop's interior: two buildings, six groups, three
 * variants a group. Init flattens the price rows into one list and takes group and variant from
 * the column number. The columns, the groups array and the text pairs therefore have to keep one
 * common order.
 */
#include "game/career/BuildingElementData.h"

std::vector<std::shared_ptr<BuildingElementData>> BuildingElementData::mList;

BuildingElementData::BuildingElementData(int id, BuildingType type, BuildingElementType element, int cash, int level,
                                         TranslateState name, TranslateState info, std::string code)
    : mID(id), mType(type), mTypeElement(element), mCash(cash), mLevel(level), mName(name), mInfo(info),
      mCode(std::move(code)) {}

void BuildingElementData::Init() {
    if (!mList.empty()) return;
    // Price and level of variants 0, 1, 2 of each group, door to ventilation; first building, then second.
    struct Row {
        int cash, level;
    };
    static const Row kRows[2][18] = {
        {{0, 1}, {6000, 3}, {9000, 6}, {0, 1}, {12000, 3}, {18000, 6}, {0, 1}, {18000, 5}, {27000, 8}, {0, 1}, {24000, 4}, {36000, 7}, {0, 1}, {30000, 4}, {45000, 7}, {0, 1}, {36000, 5}, {54000, 8}},
        {{0, 1}, {9000, 10}, {13000, 13}, {0, 1}, {18000, 10}, {27000, 13}, {0, 1}, {27000, 12}, {40000, 15}, {0, 1}, {36000, 11}, {54000, 14}, {0, 1}, {45000, 11}, {67000, 14}, {0, 1}, {54000, 12}, {81000, 15}},
    };
    const BuildingElementType groups[6] = {BuildingElementType::Door,     BuildingElementType::Floor,
                                           BuildingElementType::Wall,     BuildingElementType::Ceiling,
                                           BuildingElementType::Cabinets, BuildingElementType::Ventilation};
    using T = TranslateState;
    // One pair of texts per group; its three variants share it.
    const TranslateState kTexts[6][2] = {
        {T::CareerBuildingElement1Name, T::CareerBuildingElement1Info},
        {T::CareerBuildingElement2Name, T::CareerBuildingElement2Info},
        {T::CareerBuildingElement3Name, T::CareerBuildingElement3Info},
        {T::CareerBuildingElement4Name, T::CareerBuildingElement4Info},
        {T::CareerBuildingElement5Name, T::CareerBuildingElement5Info},
        {T::CareerBuildingElement6Name, T::CareerBuildingElement6Info},
    };
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 18; ++i) {
            // Three columns make a group: column 7 gives group 7 / 3 = 2 (Wall) and variant 7 % 3
            // = 1.
            const int g = i / 3;
            const TranslateState name = kTexts[g][0], info = kTexts[g][1];
            // The number after the E runs through all 18 columns of a building and does not
            // restart with the group. Column 7 of the second building is wall variant 1 at 27000
            // from level 12, with the code W2E8.
            mList.push_back(std::make_shared<BuildingElementData>(
                i % 3, b == 0 ? BuildingType::Building1 : BuildingType::Building2, groups[g], kRows[b][i].cash,
                kRows[b][i].level, name, info, "W" + std::to_string(b + 1) + "E" + std::to_string(i + 1)));
        }
}
