// One game event counted across every current task and every statistic.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/career/Achievement.h"
#include "game/career/AchievementData.h"
#include "game/career/BuildingData.h"
#include "game/career/Career.h"
#include "game/career/LicenceData.h"
#include "game/career/Task.h"
#include "game/career/TaskData.h"
#include "game/core/Player.h"
#include "game/frame/PlayerFeed.h"
#include "game/jobs/Order.h"
#include "game/minigames/ToolData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/Unit.h"

namespace {

// A task of every definition is current: the most any event has to walk.
void SetUpProgression() {
    tv::Log::SetEcho(false);
    Player::Init();
    LicenceData::Init();
    ToolData::Init();
    BuildingData::Init();
    AchievementData::Init();
    Career::Init();
    TaskData::Init();
    Achievement::Load();
    InstallPlayerFeed();
    // The library may call a benchmark function several times while it settles the iteration
    // count, and each call runs this setup. Clearing first keeps the list at one task per
    // definition instead of adding a second set.
    Task::mList.clear();
    for (const auto* list : {&TaskData::mCyclic, &TaskData::mMaster, &TaskData::mCareer})
        for (const auto& d : *list) Task::mList.push_back(std::make_shared<Task>(d));
}

void BM_CountReplacedPart(benchmark::State& state) {
    SetUpProgression();
    // The unit only points at this row, so the row is declared first and outlives it.
    UnitData row("part", "", "", "", 0, 0, "X1", TranslateState::None, "");
    row.mType = UnitState::Wheel;
    Unit unit;
    unit.mData = &row;
    for (auto _ : state) Player::SetReplaced(&unit);
    // Reading a counter after the loop keeps the counted result observable to the optimiser.
    // front() needs a non-empty list, so this comes before the clear.
    benchmark::DoNotOptimize(Task::mList.front()->mDone);
    Task::mList.clear();
    Player::feed = nullptr;
}
BENCHMARK(BM_CountReplacedPart);

// The order is built once, outside the timed loop, so its allocation is not measured; each pass
// hands over the same shared object.
void BM_CountSettledJob(benchmark::State& state) {
    SetUpProgression();
    auto order = std::make_shared<Order>();
    order->mCash = 1;
    order->mTime = 1.0f;
    order->mCar = CarState::C_1;
    for (auto _ : state) Player::SetOrder(order);
    benchmark::DoNotOptimize(Task::mList.front()->mDone);
    Task::mList.clear();
    Player::feed = nullptr;
}
BENCHMARK(BM_CountSettledJob);

} // namespace

BENCHMARK_MAIN();
