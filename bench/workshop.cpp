// The workshop with a bike: assembling each bike from its template, one headless frame of "Main"
// idle and with a bike on the lift, and a full save with a bike in service.
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/core/Player.h"
#include "game/frame/Level.h"
#include "game/jobs/OrderBoard.h"
#include "game/ui/PanelTest.h"
#include "game/vehicles/CarBuilder.h"
#include "game/vehicles/CarData.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/Workshop.h"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using bench::DataDir;
using bench::Frames;
using bench::LoadedToTheEnd;

// The benchmark argument is an index into this table. DenseRange(0, 5) on BM_AssembleBike covers
// its six entries, so the two must change together.
const char* const kModels[] = {"C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"};

bool StartMain(const DataDir& dir) { return bench::StartWorkshop(dir); }

// The template is loaded once before the loop, so the timed part is Instantiate plus Build, and
// neither the file read nor the clean-up counts.
void BM_AssembleBike(benchmark::State& state) {
    DataDir dir("workshop");
    if (!bench::StartHeadless(dir)) {
        state.SkipWithError("start failed");
        return;
    }
    const std::string model = kModels[state.range(0)];
    state.SetLabel(model);
    tv::SceneManager::NewEmptyScene("Bikes");
    CarData::Init();
    auto tmpl = tv::Resources::Load<tv::Template>("Prefabs/Cars/" + model);
    if (!tmpl) {
        state.SkipWithError("no bike template");
        tv::Runner::Shutdown();
        return;
    }
    // Overwritten on each pass, so the counter shows the last bike built; it stays 0 when no bike
    // or no SingleCar came out.
    size_t parts = 0;
    for (auto _ : state) {
        tv::SceneObject* obj = tv::SceneLoader::Instantiate(tmpl, nullptr);
        auto* builder = obj ? obj->GetComponent<CarBuilder>() : nullptr;
        if (!builder) {
            state.SkipWithError("the template has no assembler");
            break;
        }
        obj->name = model;
        builder->Build();
        state.PauseTiming();
        // The bike is reached through the builder, a component of obj, so it is read and destroyed
        // before obj goes. Both are removed at once, with the clock paused, so bikes don't pile up
        // from one iteration to the next.
        if (tv::SceneObject* bike = builder->mCar.get()) {
            if (auto* car = bike->GetComponent<SingleCar>()) parts = car->mUnits.size();
            tv::SceneObject::DestroyImmediate(bike);
        }
        tv::SceneObject::DestroyImmediate(obj);
        state.ResumeTiming();
    }
    state.counters["parts"] = static_cast<double>(parts);
    tv::Runner::Shutdown();
}
BENCHMARK(BM_AssembleBike)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Range 0: the idle workshop; 1: the same with the heaviest bike on the lift.
void BM_HeadlessFrameMain(benchmark::State& state) {
    DataDir dir("workshop");
    if (!StartMain(dir)) {
        state.SkipWithError("loading did not end");
        tv::Runner::Shutdown();
        return;
    }
    if (state.range(0) == 1) {
        PanelTest::StartOrder(CarState::Car_6, OrderState::Client);
        if (!Player::mCar) {
            state.SkipWithError("no bike on the lift");
            tv::Runner::Shutdown();
            return;
        }
        // The frames right after the order starts run untimed, so the loop measures a bike that is
        // already on the lift.
        Frames(50);
    }
    state.SetLabel(state.range(0) == 1 ? "bike on the lift" : "idle");
    for (auto _ : state) Frames(1);
    tv::Runner::Shutdown();
}
BENCHMARK(BM_HeadlessFrameMain)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// All the preparation happens once, before the loop. No frames run between iterations, so the time
// is that of Level::Save alone.
void BM_SaveWithBikeInService(benchmark::State& state) {
    DataDir dir("workshop");
    if (!StartMain(dir)) {
        state.SkipWithError("loading did not end");
        tv::Runner::Shutdown();
        return;
    }
    PanelTest::StartOrder(CarState::Car_6, OrderState::Client);
    SingleCar* car = Player::mCar.get();
    if (!car || !Workshop::instance) {
        state.SkipWithError("no bike on the lift");
        tv::Runner::Shutdown();
        return;
    }
    Workshop::instance->OrderStart();
    Frames(50);
    // a few parts off, as in the middle of a service
    int off = 0;
    // Takes only attached units whose mParents and mChilds are both empty, so no detached part is
    // linked to another through those lists. Stops at six; a bike with fewer such units gives
    // fewer, and the "detached" counter reports the real number.
    for (auto& ref : car->mUnits) {
        Unit* u = ref.get();
        if (!u || !u->mAttached || !u->mParents.empty() || !u->mChilds.empty()) continue;
        u->Detach();
        if (++off == 6) break;
    }
    // Lets the game run on with the parts off before the first save is timed.
    Frames(20);
    Player::mTutorial = true;  // a fresh game saves nothing before its tutorial
    for (auto _ : state) Level::Save();
    state.counters["detached"] = off;
    tv::Runner::Shutdown();
}
BENCHMARK(BM_SaveWithBikeInService)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
