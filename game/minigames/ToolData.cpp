/*
 * Builds the fixed table of six tool sets, three of each kind, as shared rows in a static list.
 */
#include "game/minigames/ToolData.h"

std::vector<std::shared_ptr<ToolData>> ToolData::mList;

ToolData::ToolData(ToolType type, int index, int cash, int level, TranslateState name, TranslateState info,
                   std::string code)
    : mType(type), mIndex(index), mCash(cash), mLevel(level), mName(name), mInfo(info), mCode(std::move(code)) {}

void ToolData::Init() {
    // A second call changes nothing, so no row is doubled and rows already handed out stay the
    // ones in the list.
    if (!mList.empty()) return;
    using T = TranslateState;
    auto add = [](ToolType type, int index, int cash, int level, T name, T info, const char* code) {
        mList.push_back(std::make_shared<ToolData>(type, index, cash, level, name, info, code));
    };
    // The index is one below the set number that gets installed: the row "T2" has index 1 and is
    // set 2.
    add(ToolType::Toolbox, 0, 0, 1, T::CareerToolbox1Name, T::CareerToolbox1Info, "T1");
    add(ToolType::Toolbox, 1, 3500, 8, T::CareerToolbox2Name, T::CareerToolbox2Info, "T2");
    add(ToolType::Toolbox, 2, 5000, 16, T::CareerToolbox3Name, T::CareerToolbox3Info, "T3");
    add(ToolType::Vulcanization, 0, 0, 1, T::CareerVulcanization1Name, T::CareerVulcanization1Info, "V1");
    add(ToolType::Vulcanization, 1, 7500, 10, T::CareerVulcanization2Name, T::CareerVulcanization2Info, "V2");
    add(ToolType::Vulcanization, 2, 10000, 20, T::CareerVulcanization3Name, T::CareerVulcanization3Info, "V3");
}
