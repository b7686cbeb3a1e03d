#include "game/career/Achievement.h"

#include "engine/core/Log.h"
#include "game/core/Data.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"

#include <algorithm>
#include <climits>

std::vector<std::shared_ptr<Achievement>> Achievement::mList;
std::shared_ptr<Achievement> Achievement::mHighscore;
std::shared_ptr<Achievement> Achievement::mWorkshopRank;
std::shared_ptr<Achievement> Achievement::mTasks;
std::shared_ptr<Achievement> Achievement::mCash;
std::shared_ptr<Achievement> Achievement::mCoins;
std::shared_ptr<Achievement> Achievement::mPlayerPoints;
std::shared_ptr<Achievement> Achievement::mServices;
std::shared_ptr<Achievement> Achievement::mServicesCar1;
std::shared_ptr<Achievement> Achievement::mServicesCar2;
std::shared_ptr<Achievement> Achievement::mServicesCar3;
std::shared_ptr<Achievement> Achievement::mServicesCar4;
std::shared_ptr<Achievement> Achievement::mServicesCar5;
std::shared_ptr<Achievement> Achievement::mServicesCar6;
std::shared_ptr<Achievement> Achievement::mAuction;
std::shared_ptr<Achievement> Achievement::mReplaced;
std::shared_ptr<Achievement> Achievement::mRepaired;
std::shared_ptr<Achievement> Achievement::mVulcanized;

Achievement::Achievement(std::shared_ptr<AchievementData> data) : mData(std::move(data)) {}

void Achievement::Set(int count) {
    mCount = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(mCount) + count, INT_MIN, INT_MAX));
    const int score = Player::GetHighscore();
    if (mHighscore && score > mHighscore->mCount) mHighscore->mCount = score;
    CheckDone();
}

int Achievement::GetPercent() const { return Helper::ToPercent(mCount, mData ? mData->mTotal : 0); }

void Achievement::CheckDone() {
    if (!mData || mData->mTotal < 0) return;
    if (!mDone && mCount >= mData->mTotal && !mShowing) {
        mDone = true;
        mShowing = true;
        Player::mInfoAchievement = true;
    }
}

void Achievement::Set(const std::string& code, int count, bool showing, bool done) {
    for (auto& a : mList) {
        if (a->mData && a->mData->mCode == code) {
            a->mCount = count;
            a->mShowing = showing;
            a->mDone = done;
        }
    }
}

std::shared_ptr<Achievement> Achievement::Get(AchievementState type) {
    for (auto& a : mList)
        if (a->mData && a->mData->mType == type) return a;
    tv::Log::Info("Not found Achievement: " + ToString(type));
    return nullptr;
}

void Achievement::Save() {
    Data::Prepare();
    Data::AddGroup("Achievements");
    for (const auto& a : mList) {
        Data::AddData("Achievement", a->mData ? a->mData->mCode : std::string(), a->mCount);
        Data::AddValue(a->mShowing);
        Data::AddValue(a->mDone);
    }
    Data::Save("Achievements.dat");
}

void Achievement::Load() {
    if (mList.empty())
        for (const auto& row : AchievementData::mList) mList.push_back(std::make_shared<Achievement>(row));

    Data::Load("Achievements.dat");
    for (const auto& group : Data::mGroups) {
        if (group.mName != "Achievements") {
            Data::UnknownGroup(group);
            continue;
        }
        for (const auto& item : group.mItems) {
            if (item.GetName() != "Achievement") {
                Data::UnknownRecord(group, item);
                continue;
            }
            Data::CheckCount(item, 4);
            const std::string code = item.GetString(0);
            const bool known = std::any_of(mList.begin(), mList.end(),
                                           [&](const auto& a) { return a->mData && a->mData->mCode == code; });
            if (!known) {
                Data::Damaged("unknown statistic \"" + code + "\" skipped");
                continue;
            }
            int count = 0;
            bool showing = false, done = false;
            if (!Data::ReadInt(item, 1, INT_MIN, INT_MAX, count) || !Data::ReadBool(item, 2, showing) ||
                !Data::ReadBool(item, 3, done))
                continue;
            Set(code, count, showing, done);
        }
    }

    using A = AchievementState;
    mHighscore = Get(A::Highscore);
    mWorkshopRank = Get(A::WorkshopRank);
    mTasks = Get(A::Tasks);
    mCash = Get(A::Cash);
    mCoins = Get(A::Coins);
    mPlayerPoints = Get(A::PlayerPoints);
    mServices = Get(A::Services);
    mServicesCar1 = Get(A::ServicesCar1);
    mServicesCar2 = Get(A::ServicesCar2);
    mServicesCar3 = Get(A::ServicesCar3);
    mServicesCar4 = Get(A::ServicesCar4);
    mServicesCar5 = Get(A::ServicesCar5);
    mServicesCar6 = Get(A::ServicesCar6);
    mAuction = Get(A::Auction);
    mReplaced = Get(A::Replaced);
    mRepaired = Get(A::Repaired);
    mVulcanized = Get(A::Vulcanized);
}
