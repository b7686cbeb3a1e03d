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
    // Installs set `id` (1 to 3) of the kind in the workshop; other kinds do nothing.
    static void SetTool(ToolType type, int id);
};
