// One headless frame of "Main" with a bike in service: idle, and with the tyre game open on its
// front wheel.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/core/Player.h"
#include "game/frame/Level.h"
#include "game/minigames/Vulcanization.h"
#include "game/ui/PanelTest.h"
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

// The workshop loaded, a C_1 in service on the lift; its front wheel, or nullptr.
Unit* StartWithWheel(const DataDir& dir) {
    if (!bench::StartWorkshop(dir)) return nullptr;
    PanelTest::StartOrder(CarState::C_1, OrderState::Client);
    SingleCar* car = Player::mCar.get();
    if (!car || !Workshop::instance) return nullptr;
    Workshop::instance->OrderStart();
    Frames(50);
    for (auto& ref : car->mUnits)
        if (Unit* u = ref.get(); u && u->gameObject()->name.find("Kolo") != std::string::npos) return u;
    return nullptr;
}

// Range 0: the service idle; 1: the tyre game open.
void BM_HeadlessFrameTyreGame(benchmark::State& state) {
    DataDir dir("tyre");
    Unit* wheel = StartWithWheel(dir);
    Vulcanization* game = Player::mVulcanization.get();
    if (!wheel || !game) {
        state.SkipWithError("no wheel in service or no tyre station");
        tv::Runner::Shutdown();
        return;
    }
    if (state.range(0) == 1) {
        game->Show(wheel);
        Frames(10);
        if (!game->IsOpen()) {
            state.SkipWithError("the tyre game did not open");
            tv::Runner::Shutdown();
            return;
        }
    }
    state.SetLabel(state.range(0) == 1 ? "tyre game open" : "idle");
    for (auto _ : state) Frames(1);
    tv::Runner::Shutdown();
}
BENCHMARK(BM_HeadlessFrameTyreGame)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
