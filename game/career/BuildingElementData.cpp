#include "game/career/BuildingElementData.h"

std::vector<std::shared_ptr<BuildingElementData>> BuildingElementData::mList;

BuildingElementData::BuildingElementData(int id, BuildingType type, BuildingElementType element, int cash, int level,
                                         TranslateState name, TranslateState info, std::string code)
    : mID(id), mType(type), mTypeElement(element), mCash(cash), mLevel(level), mName(name), mInfo(info),
      mCode(std::move(code)) {}

void BuildingElementData::Init() {
    if (!mList.empty()) return;
}
