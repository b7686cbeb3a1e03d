// Job generation: 10,000 client and auction jobs over every model and level. Target: under 20 ms.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/career/LicenceData.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"

namespace {

void SetUpCatalogue() {
    // The library may call a benchmark function several times while it looks for an iteration
    // count, so the catalogue is set up once per process.
    static bool done = false;
    if (done) return;
    done = true;
    tv::Log::SetEcho(false);
    LicenceData::Init();
    Career::Init();
    CarData::Init();
    ServiceData::Init();
    for (const auto& licence : Career::mLicences) licence->mBought = true;
}

void BM_Generate10000Jobs(benchmark::State& state) {
    SetUpCatalogue();
    // The same seed at each call gives each measurement the same random sequence.
    tv::Random::Seed(2024);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // Levels run from 1 to 20 and over again: i = 19 gives 20, i = 20 gives 1. As the job
            // kind goes by the same i, odd levels get client jobs and even levels auction jobs.
            Player::mLevel = 1 + i % 20;
            auto job = std::make_shared<Order>()->Generate(i % 2 ? OrderState::Auction : OrderState::Client);
            benchmark::DoNotOptimize(job->mCash);
            // Keep the open jobs at what two full boards hold.
            if (Order::mList.size() > 12) Order::mList.erase(Order::mList.begin());
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Generate10000Jobs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
