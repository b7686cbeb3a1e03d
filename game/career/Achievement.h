#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/career/AchievementData.h"

namespace tv {
class Sprite;
}

// The live record of one statistic: its counter and trophy flags.
class Achievement {
public:
    std::shared_ptr<AchievementData> mData;
    std::shared_ptr<tv::Sprite> mIconDisabled; // until the target is reached
    std::shared_ptr<tv::Sprite> mIcon;
    int64_t mCount = 0;
    bool mDone = false;
    bool mShowing = false;

    explicit Achievement(std::shared_ptr<AchievementData> data);

    // Adds to the counter, keeps the highscore and raises the trophy once its target is reached.
    void Set(int count);
    int GetPercent() const;
    void CheckDone();

    // Restores a saved record: every record with that code.
    static void Set(const std::string& code, int64_t count, bool showing, bool done);
    static std::shared_ptr<Achievement> Get(AchievementState type);

    static void Save();
    static void Load();
    // The "statistics" key of `dump`.
    static void RegisterDump();

    static std::vector<std::shared_ptr<Achievement>> mList;
    static std::shared_ptr<Achievement> mHighscore;
    static std::shared_ptr<Achievement> mWorkshopRank;
    static std::shared_ptr<Achievement> mTasks;
    static std::shared_ptr<Achievement> mCash;
    static std::shared_ptr<Achievement> mCoins;
    static std::shared_ptr<Achievement> mPlayerPoints;
    static std::shared_ptr<Achievement> mServices;
    static std::shared_ptr<Achievement> mServicesCar1;
    static std::shared_ptr<Achievement> mServicesCar2;
    static std::shared_ptr<Achievement> mServicesCar3;
    static std::shared_ptr<Achievement> mServicesCar4;
    static std::shared_ptr<Achievement> mServicesCar5;
    static std::shared_ptr<Achievement> mServicesCar6;
    static std::shared_ptr<Achievement> mAuction;
    static std::shared_ptr<Achievement> mReplaced;
    static std::shared_ptr<Achievement> mRepaired;
    static std::shared_ptr<Achievement> mVulcanized;
};
