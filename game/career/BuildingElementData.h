/*
 * Row type and shared table of the interior variants, one row per building, group and variant.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/career/BuildingData.h"
#include "game/texts/Localization.h"

// Door to Ventilation are 0 to 5 and serve as positions in the group records of Career.dat, so
// their order must match the lists there. Details has a scene piece but no selection field and no
// rows in the table.
enum class BuildingElementType : int {
    Door = 0, Floor = 1, Wall = 2, Ceiling = 3, Cabinets = 4, Ventilation = 5, Details = 6, None = 7, Count = 8,
};

// One element-variant row of a workshop building.
class BuildingElementData {
public:
    // 0 to 2 within the group; the selection fields in Career hold this value plus 1.
    int mID = 0;
    BuildingType mType = BuildingType::None;
    BuildingElementType mTypeElement = BuildingElementType::None;
    int mCash = 0;
    int mLevel = 0;
    TranslateState mName = TranslateState::None;
    TranslateState mInfo = TranslateState::None;
    std::string mCode;

    BuildingElementData() = default;
    BuildingElementData(int id, BuildingType type, BuildingElementType element, int cash, int level,
                        TranslateState name, TranslateState info, std::string code);

    static std::vector<std::shared_ptr<BuildingElementData>> mList;

    // Fills the table once; it holds no rows yet.
    static void Init();
};
