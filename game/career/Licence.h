#pragma once
#include <memory>

#include "game/career/LicenceData.h"

// The player's copy of a licence row. The level-1 licence is owned from the start.
class Licence {
public:
    std::shared_ptr<LicenceData> mData;
    bool mBought = false;

    explicit Licence(std::shared_ptr<LicenceData> data);
    void SetBought();
};
