/*
 * Sets ownership from the level, leaving a tool without data unowned, and passes installing on to
 * Building.
 */
#include "game/minigames/Tool.h"

#include "game/career/Building.h"

Tool::Tool(std::shared_ptr<ToolData> data) : mData(std::move(data)) { mBought = mData && mData->mLevel == 1; }

void Tool::SetBought() { mBought = true; }

void Tool::SetTool(ToolType type, int id) {
    if (type == ToolType::Toolbox || type == ToolType::Vulcanization) Building::SetTool(type, id);
}
