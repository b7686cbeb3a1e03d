#include "game/career/BuildingData.h"

std::vector<std::shared_ptr<BuildingData>> BuildingData::mList;

BuildingData::BuildingData(BuildingType type, int cash, int level, TranslateState name, TranslateState info,
                           std::string code)
    : mType(type), mCash(cash), mLevel(level), mName(name), mInfo(info), mCode(std::move(code)) {}

void BuildingData::Init() {
    if (!mList.empty()) return;
}
