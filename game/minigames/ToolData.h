/*
 * Describes a tool set by kind, price, level, texts and code, and declares the shared table of
 * them.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/texts/Localization.h"

enum class ToolType : int { Toolbox = 0, Vulcanization = 1, None = 2, Count = 3 };

// One purchasable tool set.
class ToolData {
public:
    ToolType mType = ToolType::None;
    // Counts from 0 within its kind; the set number is this plus 1.
    int mIndex = 0;
    int mCash = 0;
    // The player level at which the set can be bought.
    int mLevel = 0;
    TranslateState mName = TranslateState::None;
    TranslateState mInfo = TranslateState::None;
    std::string mCode;

    ToolData() = default;
    ToolData(ToolType type, int index, int cash, int level, TranslateState name, TranslateState info, std::string code);

    static std::vector<std::shared_ptr<ToolData>> mList;

    // Fills the table once; it holds no rows yet.
    static void Init();
};
