/*
 * Checks the job generator against the catalogue over thousands of seeded jobs, then its single
 * choices and the small calculations of the job model. CheckJob works out points, cash, time and
 * level again from the damaged parts and compares them with the totals stored in the job. The
 * choice of model depends on the open jobs in Order::mList and the choice of avatar on a pool that
 * shrinks with each draw, so the tests control both along with licences, level and seed. These are
 * statics, and a test that needs a clean start in the middle calls NewProcess.
 */
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "JobsTestSupport.h"

namespace {

using Generation = JobsTest;

// A catalogue row holds its service tags as a string with one character for each tag.
bool HasTag(const UnitData* row, char tag) { return row->mServices.find(tag) != std::string::npos; }

// Every rule a generated job keeps, checked against the catalogue.
void CheckJob(const Order& job, int level) {
    SCOPED_TRACE(job.ToJson().dump());
    const bool client = job.mType == OrderState::Client;
    ASSERT_EQ(job.mCarData, CarData::Get(job.mCar));
    EXPECT_TRUE(Career::CheckLicenceBought(job.mCar));
    EXPECT_NE(std::find(CarColors::kPalette.begin(), CarColors::kPalette.end(), job.mColor), CarColors::kPalette.end());
    EXPECT_GE(job.mAvailableTime, 600);
    EXPECT_LE(job.mAvailableTime, 899);

    // At most one service for each group is what lets the loop over the parts find a part's
    // service by its mType alone.
    std::set<UnitState> categories;
    for (const ServiceData* service : job.mServices) {
        EXPECT_TRUE(categories.insert(service->mType).second) << "two services of one group";
        // The level a service needs is stored by model, so the job's car is the index. It must be
        // above 0 and within the player's level.
        const int serviceLevel = service->mLevel[static_cast<std::size_t>(job.mCar)];
        EXPECT_GT(serviceLevel, 0);
        EXPECT_LE(serviceLevel, level);
        if (!client) {
            EXPECT_FALSE(service->mChangeToPremium);
        }
    }

    int points = 0, cash = 0, maxLevel = 0;
    float time = 0;
    int missing = 0;
    // For a generated job mDamaged is the number of its damaged parts; the tutorial job below
    // keeps it at 0.
    EXPECT_EQ(job.mDamaged, static_cast<int>(job.mUnits.size()));
    for (const auto& unit : job.mUnits) {
        const UnitData* row = unit->mData;
        const ServiceData* service = nullptr;
        for (const ServiceData* s : job.mServices)
            if (s->mType == unit->mType) service = s;
        // The ASSERT leaves only CheckJob, not the test, so the caller looks at HasFailure before
        // it goes on.
        ASSERT_NE(service, nullptr) << row->mName;
        EXPECT_EQ(unit->mStatusType, unit->mStatusBaseType);
        EXPECT_EQ(Order::GetStatusType(unit->mStatus), unit->mStatusType);
        EXPECT_FALSE(unit->mDetected);
        if (client) {
            EXPECT_NE(unit->mStatusType, UnitStatus::Miss) << row->mName;
        }
        if (service->mChangeToPremium) {
            EXPECT_EQ(unit->mStatusType, UnitStatus::Red) << row->mName;
            EXPECT_TRUE(unit->mChangeToPremium);
        } else {
            EXPECT_FALSE(unit->mChangeToPremium);
            // Without a premium service a window is only ever generated as Red, never as Yellow or
            // Miss.
            if (row->mType == UnitState::Window) {
                EXPECT_EQ(unit->mStatusType, UnitStatus::Red);
            }
        }
        // A part is damaged by a service whose tag it carries, or together with its repair group.
        const UnitData* tagged = row->mPremium == PremiumState::Part ? row->mPremiumBase : row;
        // A premium part is also accepted by the tag of its base row, since the service may have
        // picked the base part and damaged the variant in its place.
        EXPECT_TRUE(HasTag(tagged, service->mTag) || HasTag(row, service->mTag) || row->mRepairGroup) << row->mName;
        // Damage to one part of a repair group takes in the whole group, so each row of the car
        // with the same group must be in the job.
        if (row->mRepairGroup) {
            for (const auto& other : job.mCarData->mUnits) {
                if (other.mRepairGroup != row->mRepairGroup) continue;
                EXPECT_NE(job.GetOrderUnit(&other), nullptr) << other.mName << " not damaged with " << row->mName;
            }
        }

        // With 6 points and a price of 200, a Red part on a client job adds 12 points and 20 cash,
        // or 60 cash with a premium service. A Yellow one adds 18 points and 40 cash. On an
        // auction each part adds its plain 6 points. The divisions are on integers and made part
        // by part, so a sum taken first and divided later could differ.
        const int p = row->mPoints, price = row->mPrice;
        switch (unit->mStatusType) {
        case UnitStatus::Red:
            points += client ? 2 * p : p;
            cash += service->mChangeToPremium ? 3 * price / 10 : price / 10;
            break;
        case UnitStatus::Yellow:
            points += client ? 3 * p : p;
            cash += price / 5;
            break;
        case UnitStatus::Miss:
            points += client ? 2 * p : p;
            // A missing part has to be bought, so its full price is added to the tenth: 220 for a
            // price of 200. The price is also summed up because it lowers the value of an
            // auctioned bike.
            cash += price + price / 10;
            missing += price;
            break;
        default: ADD_FAILURE() << "status " << ToString(unit->mStatusType);
        }
        // Only client jobs have a bonus time. A Yellow part with two entries in mDetached adds 20
        // + 10 + 20 = 50 seconds; an auction stays at 0.
        if (client)
            time += 20.0f + 5.0f * static_cast<float>(row->mDetached.size()) +
                    (unit->mStatusBaseType == UnitStatus::Yellow ? 20.0f : 0.0f);
        maxLevel = std::max(maxLevel, row->mLevel);
    }
    EXPECT_EQ(job.mPlayerPoints, points);
    EXPECT_EQ(job.mCash, cash);
    // Exact comparison works here because the time is a sum of small multiples of 5, which a float
    // holds without rounding.
    EXPECT_EQ(job.mTime, time);
    EXPECT_EQ(job.mPlayerLevel, maxLevel);
    EXPECT_EQ(job.mCosts, 0);

    if (client) {
        EXPECT_EQ(job.mPrice, 0);
        // These two models have avatars 1 to 4 of their own; the other models use 6 to 24.
        if (job.mCar == CarState::Car_2 || job.mCar == CarState::Car_6) {
            EXPECT_GE(job.mClient, 1);
            EXPECT_LE(job.mClient, 4);
        } else {
            EXPECT_GE(job.mClient, 6);
            EXPECT_LE(job.mClient, 24);
        }
    } else {
        EXPECT_EQ(job.mClient, 0);
        EXPECT_EQ(job.mPrice % 10, 0);
        EXPECT_GE(job.mPrice, 10);
        // An auction starts from the catalogue price of the bike less its missing parts. With a
        // base of 1000 the price must lie between 790 and 1101: a factor of 0.8 to 1.1, with room
        // for rounding to tens. A base of 0 or less leaves just the minimum of 10.
        const float base = static_cast<float>(job.mCarData->mPrice - missing);
        if (base > 0) {
            EXPECT_GE(job.mPrice, static_cast<int>(0.8f * base) - 10);
            EXPECT_LE(job.mPrice, static_cast<int>(1.1f * base) + 1);
        }
    }
}

TEST_F(Generation, SeededJobsKeepEveryRuleOfTheGenerator) {
    SetLicences(6);
    // Counts how often each special case came up. A key that was never raised reads as 0, so a
    // case that did not occur fails at the end and does not pass unnoticed.
    std::map<std::string, int> seen;
    for (int level : {1, 4, 8, 12, 20}) {
        Player::mLevel = level;
        tv::Random::Seed(1000 + static_cast<uint64_t>(level));
        for (int i = 0; i < 800; ++i) {
            const OrderState type = i % 2 ? OrderState::Auction : OrderState::Client;
            auto job = std::make_shared<Order>()->Generate(type);
            ASSERT_NE(job, nullptr);
            ASSERT_EQ(Order::mList.back(), job);
            CheckJob(*job, level);
            if (HasFailure()) return;
            // The open jobs would influence the model of the next one, so each job starts from an
            // empty list. The shared pointer keeps this job alive for the counts below.
            Order::mList.clear();
            if (type == OrderState::Client && job->IsPremium()) ++seen["premium client job"];
            for (const auto& unit : job->mUnits) {
                if (unit->mStatusType == UnitStatus::Miss) ++seen["missing part"];
                if (unit->mData->mPremium == PremiumState::Part) ++seen["premium variant damaged"];
                if (unit->mData->mNotVeryOften) ++seen["rare part"];
                if (unit->mData->mRepairGroup) ++seen["repair group"];
            }
            if (job->mUnits.empty()) ++seen["empty job"];
        }
    }
    // The cases the rules speak of all occur.
    for (const char* c : {"premium client job", "missing part", "premium variant damaged", "rare part", "repair group"})
        EXPECT_GT(seen[c], 0) << c;
    EXPECT_TRUE(Player::mNewOrders);
    EXPECT_TRUE(Player::mNewAuctions);
}

TEST_F(Generation, TheSameSeedGivesTheSameJobs) {
    SetLicences(6);
    Player::mLevel = 15;
    auto run = [] {
        // Both runs must start from the same state, so licences, level and seed are set again
        // after NewProcess.
        NewProcess();
        SetLicences(6);
        Player::mLevel = 15;
        tv::Random::Seed(99);
        nlohmann::json jobs = nlohmann::json::array();
        for (int i = 0; i < 60; ++i) {
            jobs.push_back(std::make_shared<Order>()->Generate(i % 3 ? OrderState::Client : OrderState::Auction)->ToJson());
            // Keeping up to eight jobs open lets the choice of model, which counts them, take part
            // in the comparison.
            if (Order::mList.size() > 8) Order::mList.erase(Order::mList.begin());
        }
        return jobs;
    };
    const auto first = run();
    EXPECT_EQ(run(), first);
}

TEST_F(Generation, ModelGoesToTheLicensedModelWithTheFewestOpenJobsOfItsKind) {
    // The order asking for a model is not in Order::mList, so it does not count itself. Its type
    // must be set first because GetCar counts only jobs of that type.
    auto nextCar = [](OrderState type) {
        auto order = std::make_shared<Order>();
        order->mType = type;
        return order->GetCar();
    };
    // Before SetLicences is called the answer is C_1, even though that model already has an open
    // job.
    OpenJob(OrderState::Client, CarState::C_1);
    EXPECT_EQ(nextCar(OrderState::Client), CarState::C_1);

    NewProcess();
    SetLicences(3);
    for (int i = 0; i < 3; ++i) OpenJob(OrderState::Client, CarState::C_1);
    OpenJob(OrderState::Client, CarState::Car_2);
    for (int i = 0; i < 2; ++i) OpenJob(OrderState::Client, CarState::Car_3);
    // The open client jobs are 3, 1 and 2 for the three licensed models, so the second has the
    // fewest.
    EXPECT_EQ(nextCar(OrderState::Client), CarState::Car_2);
    OpenJob(OrderState::Client, CarState::Car_2);
    OpenJob(OrderState::Client, CarState::Car_3);
    Order::mList.erase(Order::mList.begin());  // now 2, 2, 3
    // C_1 and Car_2 now tie at two jobs each, and C_1 is chosen.
    EXPECT_EQ(nextCar(OrderState::Client), CarState::C_1);

    // Jobs of the other kind do not count.
    NewProcess();
    SetLicences(2);
    OpenJob(OrderState::Client, CarState::C_1);
    OpenJob(OrderState::Auction, CarState::Car_2);
    // For clients the counts are 1 and 0, for auctions 0 and 1, so the two kinds get opposite
    // answers from the same list.
    EXPECT_EQ(nextCar(OrderState::Client), CarState::Car_2);
    EXPECT_EQ(nextCar(OrderState::Auction), CarState::C_1);
}

TEST_F(Generation, AvatarsOfModelsTwoAndSixLeaveThePoolAlone) {
    SetLicences(6);
    Player::mLevel = 20;
    tv::Random::Seed(5);
    for (int i = 0; i < 40; ++i) {
        const std::size_t before = Order::mRandClients.size();
        auto job = std::make_shared<Order>()->GenerateTest(i % 2 ? CarState::Car_2 : CarState::Car_6, OrderState::Client);
        EXPECT_EQ(Order::mRandClients.size(), before);
        EXPECT_GE(job->mClient, 1);
        EXPECT_LE(job->mClient, 4);
    }
    // Other models draw without putting back: nineteen different avatars, then the pool refills.
    std::set<int> drawn;
    // Nineteen different values with 6 as the lowest and 24 as the highest mean that each avatar
    // in that range came exactly once. This needs a full pool at the start, which the loop above
    // has left untouched.
    for (int i = 0; i < 19; ++i) drawn.insert(Order::GetClient("C_1"));
    EXPECT_EQ(drawn.size(), 19u);
    EXPECT_EQ(*drawn.begin(), 6);
    EXPECT_EQ(*drawn.rbegin(), 24);
    EXPECT_TRUE(Order::mRandClients.empty());
    // The draw from the empty pool first fills it with 19 avatars and then takes one, which leaves
    // 18.
    Order::GetClient("Car_4");
    EXPECT_EQ(Order::mRandClients.size(), 18u);
}

TEST_F(Generation, BoardCountdownsAreTwentyToTwentyNine) {
    std::set<int> values;
    for (int i = 0; i < 500; ++i) {
        Order::GenerateTime(i % 2 ? OrderState::Client : OrderState::Auction);
        values.insert(i % 2 ? Order::mGenerateTimeClient : Order::mGenerateTimeAuction);
    }
    // The set is sorted, so its ends are the shortest and longest countdown drawn, and ten values
    // from 20 to 29 leave no gap.
    EXPECT_EQ(*values.begin(), 20);
    EXPECT_EQ(*values.rbegin(), 29);
    EXPECT_EQ(values.size(), 10u);
}

TEST_F(Generation, TutorialJobTakesThePaletteColourEvenFromAShrunkPool) {
    // With a single colour left in the pool, the tutorial job must still get its fixed colour and
    // must not take from the pool or refill it.
    CarColors::mColors = {CarColors::kPalette[3]};
    auto job = std::make_shared<Order>()->GenerateTutorial();
    EXPECT_EQ(job->mColor, CarColors::kTutorialColor);
    EXPECT_EQ(CarColors::mColors.size(), 1u);
    EXPECT_EQ(job->mType, OrderState::Client);
    EXPECT_EQ(job->mCar, CarState::C_1);
    EXPECT_EQ(job->mClient, 11);
    ASSERT_EQ(job->mServices.size(), 1u);
    EXPECT_EQ(job->mServices[0]->mCode, "K1");
    ASSERT_EQ(job->mUnits.size(), 1u);
    EXPECT_EQ(job->mUnits[0]->mData->mName, "C1_K1_Kolo");
    EXPECT_EQ(job->mUnits[0]->mStatusType, UnitStatus::Red);
    EXPECT_EQ(job->mCash, 50);
    EXPECT_EQ(job->mPlayerPoints, 12);
    // The tutorial job has one Red part, yet the damage count, bonus time and available time stay
    // at 0. With no available time it relies on the board holding its countdown.
    EXPECT_EQ(job->mDamaged, 0);
    EXPECT_EQ(job->mTime, 0);
    EXPECT_EQ(job->mAvailableTime, 0);
    EXPECT_EQ(job->mPlayerLevel, 1);
    EXPECT_EQ(Order::mList.back(), job);
    EXPECT_TRUE(Player::mNewOrders);
}

// ---- Job model ----

TEST_F(Generation, ConditionsMapToTheirStatusBands) {
    // Both edges of each band are tested: 0 alone is Miss, 1 to 33 Red, 34 to 66 Yellow and 67 to
    // 100 Green.
    const std::pair<int, UnitStatus> cases[] = {{0, UnitStatus::Miss},    {1, UnitStatus::Red},     {33, UnitStatus::Red},
                                                {34, UnitStatus::Yellow}, {66, UnitStatus::Yellow}, {67, UnitStatus::Green},
                                                {100, UnitStatus::Green}};
    for (const auto& [condition, status] : cases) EXPECT_EQ(Order::GetStatusType(condition), status) << condition;
}

TEST_F(Generation, ConditionPercentCountsGeneratedDamageOffTheLiftAndOpenDamageOnIt) {
    Order job;
    job.mCarData = CarData::Get(CarState::C_1);  // 29 rows
    job.mDamaged = 3;
    // 26 of 29 rows are sound, which is 89.66 percent; the result is cut and not rounded to 90.
    EXPECT_EQ(job.GetConditionPercent(), "89%");
    job.mDamaged = 29;
    EXPECT_EQ(job.GetConditionPercent(), "0%");

    auto lifted = std::make_shared<Order>();
    lifted->mCarData = CarData::Get(CarState::C_1);
    // Off the lift this count would give 0%. On the lift the three parts that are not Green count
    // instead, so the result is again 26 of 29.
    lifted->mDamaged = 29;
    for (UnitStatus s : {UnitStatus::Miss, UnitStatus::Red, UnitStatus::Yellow, UnitStatus::Green}) {
        auto unit = std::make_shared<OrderUnit>(&lifted->mCarData->mUnits[0]);
        unit->mStatusType = s;
        lifted->mUnits.push_back(unit);
    }
    OrderLift::SetOrder(lifted);
    EXPECT_EQ(lifted->mStatus, OrderStatusState::Workshop);
    EXPECT_EQ(lifted->GetConditionPercent(), "89%");
    EXPECT_FALSE(lifted->CheckGroupFinished(UnitState::None));
    EXPECT_TRUE(lifted->CheckGroupFinished(UnitState::Light));
}

TEST_F(Generation, BonusTimeRunsOnlyWhileTheServiceRuns) {
    Order job;
    // The times here are halves and quarters, which floats hold exactly, so the equality checks
    // need no tolerance.
    job.mTime = 10;
    tv::Time::deltaTime = 0.5f;
    Order::mService = false;
    job.UpdateBonusTime();
    EXPECT_EQ(job.mTime, 10);
    Order::mService = true;
    job.UpdateBonusTime();
    EXPECT_EQ(job.mTime, 9.5f);
    job.mTime = 0.25f;
    // The first call takes 0.25 to -0.25 and the second changes nothing: the time may pass below
    // zero once and then stands still, without being set to 0.
    job.UpdateBonusTime();
    job.UpdateBonusTime();
    EXPECT_EQ(job.mTime, -0.25f);
    // The flag is static, so it is switched off again for the tests that follow.
    Order::mService = false;
}

} // namespace
