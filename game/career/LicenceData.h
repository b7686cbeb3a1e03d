/*
 * Declares the licence table row and its identifiers, with one static list shared by the whole
 * game.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/texts/Localization.h"
#include "game/vehicles/VehicleTypes.h"

enum class LicenceState : int {
    Licence1 = 0, Licence2 = 1, Licence3 = 2, Licence4 = 3, Licence5 = 4, Licence6 = 5, Licence7 = 6,
    // Count is one past the last licence value, so a loop below it covers 0 to 6; None lies
    // outside that range.
    Count = 7, None = 8,
};

// One licence row: the bike model it allows, its price and level.
class LicenceData {
public:
    LicenceState mType = LicenceState::None;
    CarState mCar = CarState::None;
    // Price in cash; the coin price is converted from it where it is shown.
    int mCash = 0;
    int mLevel = 0;
    TranslateState mName = TranslateState::None;
    TranslateState mInfo = TranslateState::None;
    std::string mCode;

    LicenceData() = default;
    LicenceData(LicenceState type, CarState car, int cash, int level, TranslateState name, TranslateState info,
                std::string code);

    static std::vector<std::shared_ptr<LicenceData>> mList;

    static void Init();
};
