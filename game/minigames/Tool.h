#pragma once
#include <memory>

#include "game/minigames/ToolData.h"

// The player's copy of a tool set. Level-1 sets are owned from the start.
class Tool {
public:
    std::shared_ptr<ToolData> mData;
    bool mBought = false;

    explicit Tool(std::shared_ptr<ToolData> data);
    void SetBought();
};
