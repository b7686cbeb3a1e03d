#include "game/minigames/Tool.h"

Tool::Tool(std::shared_ptr<ToolData> data) : mData(std::move(data)) { mBought = mData && mData->mLevel == 1; }

void Tool::SetBought() { mBought = true; }
