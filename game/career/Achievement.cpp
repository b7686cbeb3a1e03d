/*
 * Keeps the live statistics, one record per row of AchievementData, and stores them in
 * Achievements.dat. Adding to a counter submits its percentage, may raise the highscore and ends
 * in CheckDone, which marks the trophy and sets Player::mInfoAchievement. Save writes each record
 * under its code and Load finds the record again by that code. AchievementData::Init must run
 * before the first Load, or there are no rows to build records from.
 */
#include "game/career/Achievement.h"

#include "engine/core/Log.h"
#include "game/core/Content.h"
#include "game/core/Data.h"
#include "game/core/Player.h"
#include "game/platform/Bridge.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>

std::vector<std::shared_ptr<Achievement>> Achievement::mList;
// The pointers from here on share records with mList. They are null until Load has run, and one
// stays null when no record has its type.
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

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Signed overflow is undefined in C++, so the remaining room is tested by subtraction before
// adding. With a = kMax - 5 and b = 10, a is above kMax - 10 and the result is kMax.
int64_t AddSaturated(int64_t a, int64_t b) {
    if (b > 0 && a > kMax - b) return kMax;
    if (b < 0 && a < kMin - b) return kMin;
    return a + b;
}

// Whole percent of `total`, capped at 100; 0 for a zero count or a zero total.
int Percent(int64_t count, int total) {
    if (count == 0 || total == 0) return 0;
    // Settles a reached target before any multiplication: 250 of 100 gives 100.
    if (total > 0 && count >= total) return 100;
    int64_t p = 0;
    // A count in int range times 100 fits in 64 bits. The division truncates, so 199 of 200 gives
    // 99 and 100 is shown only at the target. Outside that range only the sign of the quotient is
    // kept.
    if (count >= INT_MIN && count <= INT_MAX) p = count * 100 / total;
    else p = (count < 0) != (total < 0) ? kMin : kMax;
    if (p > 100) p = 100;
    // Needed for the low side: kMin does not fit in an int and becomes INT_MIN.
    return static_cast<int>(std::clamp<int64_t>(p, INT_MIN, INT_MAX));
}

// Accepts only a number that from_chars reads to the very end: "12" passes, while "12x", "+12",
// "-3" and a value too large for 64 bits are reported as damaged. On failure out is left
// untouched, so the caller's default stands.
bool ReadCount(const DataItem& item, int index, int64_t& out) {
    const std::string text = item.GetString(index);
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (index < item.GetCount() && !text.empty() && ec == std::errc() && ptr == end && value >= 0) {
        out = value;
        return true;
    }
    Data::Damaged("record " + item.GetName() + " value " + std::to_string(index) + " \"" + text +
                  "\" is no whole number from 0");
    return false;
}

} // namespace

// Icons are found by type name, for example "Statistics_Cash" and "Statistics_CashDisabled", so
// the strings in ToString are also content names. Without data both icons stay null.
Achievement::Achievement(std::shared_ptr<AchievementData> data) : mData(std::move(data)) {
    if (!mData) return;
    const std::string name = "Statistics_" + ToString(mData->mType);
    mIconDisabled = Content::GetIcon(name + "Disabled");
    mIcon = Content::GetIcon(name);
}

void Achievement::Set(int count) {
    mCount = AddSaturated(mCount, count);
    VessaNative::SubmitAchievement(mData ? mData->mId : std::string(), GetPercent());
    // The highscore is checked after a change to any counter. Its record is written directly
    // rather than through Set, which avoids a recursive call, and a score is submitted only when
    // it beats the stored one.
    const int score = Player::GetHighscore();
    if (mHighscore && score > mHighscore->mCount) {
        mHighscore->mCount = score;
        VessaNative::SubmitScore(score);
    }
    CheckDone();
}

int Achievement::GetPercent() const { return Percent(mCount, mData ? mData->mTotal : 0); }

void Achievement::CheckDone() {
    // A negative total, as the highscore has, means there is no target and so no trophy.
    if (!mData || mData->mTotal < 0) return;
    // mDone makes this happen once. With a target of 100, a count going from 99 to 101 raises the
    // trophy, and later additions change nothing here.
    if (!mDone && mCount >= mData->mTotal && !mShowing) {
        mDone = true;
        mShowing = true;
        Player::mInfoAchievement = true;
    }
}

// Stores the values directly, with no submission and no CheckDone, so restoring a save does not
// count as new progress.
void Achievement::Set(const std::string& code, int64_t count, bool showing, bool done) {
    for (auto& a : mList) {
        if (a->mData && a->mData->mCode == code) {
            a->mCount = count;
            a->mShowing = showing;
            a->mDone = done;
        }
    }
}

// The first match wins. A type without a row, such as ServicesCar7, is logged and gives null.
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
        // The order is the file format: code, count, showing, done. Load reads them as values 0 to
        // 3 and expects four.
        Data::AddData("Achievement", a->mData ? a->mData->mCode : std::string());
        Data::AddValue(std::to_string(a->mCount));
        Data::AddValue(a->mShowing);
        Data::AddValue(a->mDone);
    }
    Data::Save("Achievements.dat");
}

void Achievement::Load() {
    // Records are built once. A later load updates the same objects, so pointers to them stay
    // good, and a statistic absent from the file keeps its present values.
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
            // Set ignores a code it cannot find, so the test is made here, where the record can be
            // reported.
            const bool known = std::any_of(mList.begin(), mList.end(),
                                           [&](const auto& a) { return a->mData && a->mData->mCode == code; });
            if (!known) {
                Data::Damaged("unknown statistic \"" + code + "\" skipped");
                continue;
            }
            // A damaged value reads as 0 or false; the record's other values are kept.
            int64_t count = 0;
            bool showing = false, done = false;
            ReadCount(item, 1, count);
            Data::ReadBool(item, 2, showing);
            Data::ReadBool(item, 3, done);
            Set(code, count, showing, done);
        }
    }
    // A trophy that waited for its pop-up when the game was left is shown again.
    if (std::any_of(mList.begin(), mList.end(), [](const auto& a) { return a->mShowing; }))
        Player::mInfoAchievement = true;

    using A = AchievementState;
    // Must follow the building of mList, which Get searches.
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
