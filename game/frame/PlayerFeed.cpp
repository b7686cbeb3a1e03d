/*
 * Passes the player's progress events on to the statistics and the tasks, and hands flagged tasks
 * and statistics back for display. InstallPlayerFeed puts one CareerFeed behind Player::feed, so
 * its callers need only the PlayerFeed interface. An event goes to a statistic, to the tasks or to
 * both. The feed has no state of its own: it works on the static entries and lists of Achievement
 * and Task.
 */
#include "game/frame/PlayerFeed.h"

#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/Task.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"

#include <algorithm>

namespace {

void Count(const std::shared_ptr<Achievement>& statistic, int count) {
    // A statistic that does not exist is skipped, so an event needs no check of its own.
    if (statistic) statistic->Set(count);
}

// A missing statistic reads as zero.
int64_t Counted(const std::shared_ptr<Achievement>& statistic) { return statistic ? statistic->mCount : 0; }

class CareerFeed final : public PlayerFeed {
public:
    void CashEarned(int value) override { Count(Achievement::mCash, value); }
    void CoinsEarned(int value) override { Count(Achievement::mCoins, value); }

    void PointsEarned(int points) override {
        Task::SetPlayerPoints(points);
        Count(Achievement::mPlayerPoints, points);
    }

    void LevelReached(int level) override { Task::SetLevel(level); }
    void WorkshopRankRaised(int value) override { Count(Achievement::mWorkshopRank, value); }

    void OrderDone(const std::shared_ptr<Order>& order) override {
        // Counted before the null check: an event without an order still raises the total and
        // reaches the tasks, but no per-car count.
        Count(Achievement::mServices, 1);
        if (order) {
            switch (order->mCar) {
            case CarState::C_1: Count(Achievement::mServicesCar1, 1); break;
            case CarState::Car_2: Count(Achievement::mServicesCar2, 1); break;
            case CarState::Car_3: Count(Achievement::mServicesCar3, 1); break;
            case CarState::Car_4: Count(Achievement::mServicesCar4, 1); break;
            case CarState::Car_5: Count(Achievement::mServicesCar5, 1); break;
            case CarState::Car_6: Count(Achievement::mServicesCar6, 1); break;
            // A car outside the six above counts in the total alone, while a Car_3 job raises both
            // mServices and mServicesCar3.
            default: break;
            }
        }
        Task::SetOrder(order);
    }

    void UnitRepaired(Unit* unit) override {
        Count(Achievement::mRepaired, 1);
        Task::SetRepaired(unit);
    }

    void UnitReplaced(Unit* unit) override {
        Count(Achievement::mReplaced, 1);
        Task::SetReplaced(unit);
    }

    void TyreVulcanized() override {
        Count(Achievement::mVulcanized, 1);
        Task::SetVulcanized();
    }

    void TaskDone() override { Count(Achievement::mTasks, 1); }
    void AuctionDone() override { Count(Achievement::mAuction, 1); }
    void LicenceBought(const std::shared_ptr<Licence>& licence) override { Task::SetLicence(licence); }
    void BuildingBought(const std::shared_ptr<Building>& building) override { Task::SetBuilding(building); }
    void ToolBought(const std::shared_ptr<Tool>& tool) override { Task::SetTool(tool); }

    Totals Counted() const override {
        // The leading :: is needed because this method hides the free function of the same name.
        // The values fill Totals by position, so their order must match its fields.
        return {::Counted(Achievement::mPlayerPoints), ::Counted(Achievement::mWorkshopRank),
                ::Counted(Achievement::mTasks), ::Counted(Achievement::mAuction), ::Counted(Achievement::mServices)};
    }

    // Hands out one flagged task per call, in list order. The flag is cleared first, so with the
    // second and fourth tasks flagged, three calls return the second, the fourth and then null.
    std::shared_ptr<Task> TakeShowingTask() override {
        for (const auto& task : Task::mList) {
            if (task && task->mShowing) {
                task->mShowing = false;
                return task;
            }
        }
        return nullptr;
    }

    bool AnyNewTask() const override {
        // Only looks: mNew stays set, unlike mShowing in the Take methods.
        return std::any_of(Task::mList.begin(), Task::mList.end(), [](const auto& t) { return t && t->mNew; });
    }

    // Takes statistics the same way as tasks: first flagged entry, flag cleared, null when none is
    // left.
    std::shared_ptr<Achievement> TakeShowingStatistic() override {
        for (const auto& statistic : Achievement::mList) {
            if (statistic && statistic->mShowing) {
                statistic->mShowing = false;
                return statistic;
            }
        }
        return nullptr;
    }

    std::string StatisticId(const Achievement& statistic) const override {
        // A statistic without data gives an empty id instead of a null access.
        return statistic.mData ? statistic.mData->mId : std::string();
    }
};

} // namespace

void InstallPlayerFeed() {
    // The static object lives until the program ends, so the raw pointer stays valid. Repeated
    // calls install the same object again.
    static CareerFeed feed;
    Player::feed = &feed;
}
