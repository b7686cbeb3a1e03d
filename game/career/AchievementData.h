/*
 * Defines the kinds of statistic and the row that describes each: texts, target, save code and
 * service identifier. The rows sit in one shared list, and Achievement points at them for its live
 * counters.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/texts/Localization.h"

// The values run from 0 without gaps because ToString uses them as array indexes; a new member
// needs its name at the same position there.
enum class AchievementState : int {
    Highscore = 0, WorkshopRank = 1, Tasks = 2, Cash = 3, Coins = 4, PlayerPoints = 5, Services = 6,
    ServicesCar1 = 7, ServicesCar2 = 8, ServicesCar3 = 9, ServicesCar4 = 10, ServicesCar5 = 11,
    ServicesCar6 = 12, ServicesCar7 = 13, ServicesCar8 = 14, Auction = 15, Replaced = 16, Repaired = 17,
    Vulcanized = 18, ComputerRepaired = 19, AirRepaired = 20, RollsRepaired = 21, Count = 22, None = 23,
};

std::string ToString(AchievementState value);

// One statistic definition.
class AchievementData {
public:
    AchievementState mType = AchievementState::None;
    TranslateState mName = TranslateState::None;
    TranslateState mInfo = TranslateState::None;
    // Key of the saved record, such as S4 for cash.
    std::string mCode;
    int mTotal = 0;   // the target; -1 for the highscore
    std::string mId;  // games-service identifier, set by the platform hub

    AchievementData() = default;
    AchievementData(AchievementState type, TranslateState name, TranslateState info, int total, std::string code);

    static std::vector<std::shared_ptr<AchievementData>> mList;

    static void Init();
    static void SetId(AchievementState type, const std::string& id);
};
