#include "game/minigames/ToolData.h"

std::vector<std::shared_ptr<ToolData>> ToolData::mList;

ToolData::ToolData(ToolType type, int index, int cash, int level, TranslateState name, TranslateState info,
                   std::string code)
    : mType(type), mIndex(index), mCash(cash), mLevel(level), mName(name), mInfo(info), mCode(std::move(code)) {}

void ToolData::Init() {
    if (!mList.empty()) return;
}
