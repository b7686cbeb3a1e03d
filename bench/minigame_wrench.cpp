// One headless frame of the workshop with a bike on the lift: idle, with the wrench game open on
// one of its parts, and with the wrench cabinet open.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/core/Player.h"
#include "game/frame/Level.h"
#include "game/jobs/OrderBoard.h"
#include "game/minigames/ToolScrew.h"
#include "game/minigames/Toolbox.h"
#include "game/ui/PanelTest.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"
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

bool StartMain(const DataDir& dir) { return bench::StartWorkshop(dir); }

Unit* WrenchPart(SingleCar* car) {
    for (auto& ref : car->mUnits)
        if (Unit* u = ref.get(); u && u->mAttached && u->mData && u->mData->mWrench != WrenchState::None) return u;
    return nullptr;
}

// Range 0: idle with a bike on the lift; 1: the wrench game open; 2: the wrench cabinet open.
void BM_HeadlessFrameWrench(benchmark::State& state) {
    DataDir dir("wrench");
    if (!StartMain(dir)) {
        state.SkipWithError("loading did not end");
        tv::Runner::Shutdown();
        return;
    }
    PanelTest::StartOrder(CarState::C_1, OrderState::Client);
    SingleCar* car = Player::mCar.get();
    ToolScrew* game = Player::mToolScrew.get();
    Toolbox* box = Player::mToolbox.get();
    Unit* part = car ? WrenchPart(car) : nullptr;
    if (!part || !game || !box) {
        state.SkipWithError("no bike, wrench part, wrench game or cabinet");
        tv::Runner::Shutdown();
        return;
    }
    Frames(50);
    if (state.range(0) >= 1) {
        part->mDetachByWrench = true;
        game->Show(part);
    }
    if (state.range(0) == 2) {
        game->gameObject()->SetActive(false);
        box->Show();
        box->SetDrawer(0);
    }
    Frames(10);
    const char* labels[] = {"idle", "wrench game", "wrench cabinet"};
    state.SetLabel(labels[state.range(0)]);
    for (auto _ : state) Frames(1);
    tv::Runner::Shutdown();
}
BENCHMARK(BM_HeadlessFrameWrench)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
