/*
 * Holds the fixed table of statistics and the names of their types. Init fills the shared list
 * once, and SetId then attaches a games-service identifier to the row of a given type. Achievement
 * builds its live records from these rows, so Init has to run before SetId and before the first
 * Achievement::Load.
 */
#include "game/career/AchievementData.h"

#include "engine/core/Log.h"

std::vector<std::shared_ptr<AchievementData>> AchievementData::mList;

std::string ToString(AchievementState value) {
    // Indexed by the enum value, so the order must follow AchievementState exactly: 15 gives
    // "Auction". A name left out would shift all those after it.
    static const char* const names[] = {
        "Highscore", "WorkshopRank", "Tasks", "Cash", "Coins", "PlayerPoints", "Services",
        "ServicesCar1", "ServicesCar2", "ServicesCar3", "ServicesCar4", "ServicesCar5", "ServicesCar6",
        "ServicesCar7", "ServicesCar8", "Auction", "Replaced", "Repaired", "Vulcanized",
        "ComputerRepaired", "AirRepaired", "RollsRepaired", "Count", "None",
    };
    const int i = static_cast<int>(value);
    // A number cast from outside the enum gives an empty string instead of a read past the array.
    if (i < 0 || i >= static_cast<int>(std::size(names))) return {};
    return names[i];
}

AchievementData::AchievementData(AchievementState type, TranslateState name, TranslateState info, int total,
                                 std::string code)
    : mType(type), mName(name), mInfo(info), mCode(std::move(code)), mTotal(total) {}

void AchievementData::Init() {
    // A second call would append every row again; returning early also keeps identifiers already
    // set.
    if (!mList.empty()) return;
    using A = AchievementState;
    using T = TranslateState;
    auto add = [](A type, T name, T info, int total, const char* code) {
        mList.push_back(std::make_shared<AchievementData>(type, name, info, total, code));
    };
    add(A::Highscore, T::StatsHighscore, T::StatsHighscore, -1, "S1");
    add(A::WorkshopRank, T::AchWorkshopRank, T::StatsWorkshopRank, 100, "S2");
    add(A::Tasks, T::AchTasks, T::StatsTasks, 100, "S3");
    add(A::Cash, T::AchCash, T::StatsCash, 1000000, "S4");
    add(A::Coins, T::AchCoins, T::StatsCoins, 5000, "S5");
    add(A::PlayerPoints, T::AchPlayerPoints, T::StatsPlayerPoints, 10000, "S6");
    add(A::Services, T::AchServices, T::StatsServices, 500, "S7");
    add(A::ServicesCar1, T::AchServicesCar1, T::StatsServicesCar1, 100, "S8");
    add(A::ServicesCar2, T::AchServicesCar2, T::StatsServicesCar2, 100, "S9");
    add(A::ServicesCar3, T::AchServicesCar3, T::StatsServicesCar3, 100, "S10");
    add(A::ServicesCar4, T::AchServicesCar4, T::StatsServicesCar4, 100, "S11");
    add(A::ServicesCar5, T::AchServicesCar5, T::StatsServicesCar5, 100, "S12");
    add(A::ServicesCar6, T::AchServicesCar6, T::StatsServicesCar6, 100, "S13");
    // S14 and S15 have no row. Codes are written to the save file, so renumbering to close the gap
    // would make existing saves restore into the wrong statistic.
    add(A::Auction, T::AchAuction, T::StatsAuction, 100, "S16");
    add(A::Replaced, T::AchReplaced, T::StatsReplaced, 2000, "S17");
    add(A::Repaired, T::AchRepaired, T::StatsRepaired, 500, "S18");
    add(A::Vulcanized, T::AchVulcanized, T::StatsVulcanized, 50, "S19");
}

void AchievementData::SetId(AchievementState type, const std::string& id) {
    // Init adds each type at most once, so the search can stop at the first match.
    for (auto& row : mList) {
        if (row->mType == type) {
            row->mId = id;
            return;
        }
    }
    tv::Log::Info("AchievementData not found:" + ToString(type));
}
