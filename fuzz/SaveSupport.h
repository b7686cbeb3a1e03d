#pragma once
// The save files: a new process's state, and the check every save file is held to: what a damaged file gave is written, read back without damage, and written the same.
#include <functional>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Random.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/BuildingData.h"
#include "game/career/BuildingElementData.h"
#include "game/career/Career.h"
#include "game/career/LicenceData.h"
#include "game/career/Task.h"
#include "game/career/TaskData.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/minigames/ToolData.h"
#include "game/minigames/Tutorial.h"
#include "game/vehicles/CarColors.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"

namespace fuzz {

inline void NewProcess() {
    Player::ResetToDefaults();
    Tutorial::mActive = false;
    LicenceData::Init();
    ToolData::Init();
    AchievementData::Init();
    BuildingData::Init();
    BuildingElementData::Init();
    CarData::Init();
    ServiceData::Init();
    TaskData::Init();
    Career::Reset();
    Achievement::mList.clear();
    Task::mList.clear();
    Task::mTimeNew = 2.0f;
    TaskData::mLevelCareer = TaskData::mLevelMaster = 0;
    Order::mList.clear();
    OrderBoard::Clear();
    AuctionBoard::Reset();
    ParkingList::Clear();
    OrderLift::RemoveCar();
    Order::mGenerateTimeClient = Order::mGenerateTimeAuction = 0;
    Order::mRandClients.clear();
    Order::SetClients();
    CarColors::mColors.clear();
    CarColors::Set();
    tv::Random::Seed(1);
}

// The plain text of a save file as it stands.
inline std::string Plain(const std::string& file) {
    if (!Data::Load(file)) return {};
    return Data::mData;
}

struct SaveFile {
    std::string file;
    std::function<void()> load, save, holds;
};

// `file` holds the input; every other save file is absent. `holds` checks the loaded state.
inline void CheckSaveFile(const uint8_t* data, size_t size, const SaveFile& f) {
    const std::string& file = f.file;
    static const bool started = (Start(), NewProcess(), true);
    (void)started;
    Clear();
    NewProcess();
    Write(file, Bytes(data, size));
    f.load();
    f.holds();
    f.save();
    const std::string first = Plain(file);
    Check(!Data::IsDamaged(file), "a file the game wrote reads without damage", first);

    NewProcess();
    f.load();
    Check(!Data::IsDamaged(file), "a file the game wrote loads without damage", first);
    f.holds();
    f.save();
    const std::string second = Plain(file);
    Check(first == second, "what was read is written back the same", first + "\n" + second);
}

} // namespace fuzz
