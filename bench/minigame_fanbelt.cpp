// One headless frame of "Main" with a Car_4 on the lift: idle, with the fan-belt game open, and
// with a roll being dragged in it.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/core/Player.h"
#include "game/frame/Level.h"
#include "game/minigames/FanBeltGame.h"
#include "game/ui/PanelTest.h"
#include "game/vehicles/CarBuilder.h"
#include "game/workshop/SingleCar.h"

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using bench::DataDir;
using bench::Frames;
using bench::LoadedToTheEnd;

void Frame() { tv::Runner::Step(0.02f, {}); }

bool StartMain(const DataDir& dir) { return bench::StartWorkshop(dir); }

// Range 0: idle with the bike on the lift; 1: the game open; 2: a roll dragged every frame.
void BM_FanBeltFrame(benchmark::State& state) {
    DataDir dir("fanbelt");
    auto fail = [&state](const char* why) {
        state.SkipWithError(why);
        tv::Runner::Shutdown();
    };
    if (!StartMain(dir)) return fail("loading did not end");
    PanelTest::StartOrder(CarState::Car_4, OrderState::Client);
    SingleCar* car = Player::mCar.get();
    FanBeltGame* game = Player::mFanBelt.get();
    if (!car || !game) return fail("no bike on the lift or no fan-belt game");
    for (int i = 0; i < 50; ++i) Frame();
    const int mode = static_cast<int>(state.range(0));
    tv::Vec2 from(0.0f), to(0.0f);
    if (mode >= 1) {
        game->Show(CarBuilder::GetUnit(car->mUnits, "C4_S_Rolki"));
        if (!game->IsOpen() || game->mRolls.empty() || game->mAxes.empty()) return fail("the game did not open");
        Frame();
    }
    if (mode == 2) {
        tv::Camera* cam = tv::Camera::main();
        from = tv::Vec2(cam->WorldToScreenPoint(game->mRolls.front()->transform().position()));
        to = tv::Vec2(cam->WorldToScreenPoint(game->mAxes.back()->transform().position()));
        tv::Input::Reset();  // nothing held over from an earlier run
        tv::Runner::Step(0.02f, [&from] { tv::Input::InjectMousePosition(from); });
        tv::Runner::Step(0.02f, [] { tv::Input::InjectMouseButton(0, true); });
        if (!game->mSelectedRoll) return fail("no roll picked");
    }
    state.SetLabel(mode == 0 ? "idle" : mode == 1 ? "game open" : "dragging a roll");
    bool there = false;
    for (auto _ : state)
        tv::Runner::Step(0.02f, [&] {
            if (mode == 2) tv::Input::InjectMousePosition((there = !there) ? to : from);
        });
    tv::Runner::Shutdown();
}
BENCHMARK(BM_FanBeltFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
