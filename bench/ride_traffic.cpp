// One headless frame of a ride with heavy traffic: both spawners running, every vehicle moving,
// probing ahead and beside itself, the physics stepping with the bike's body among them. And the
// worst single frames of whole headless rides of the real scenes, started from the workshop.
#include "BenchSupport.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/runner/Script.h"
#include "game/ride/CarControls.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/EnvironmentSpawner.h"
#include "game/ride/RoadTransitions.h"
#include "game/ride/ScrollTexture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The template is registered under its path and then fetched back by that path, so the caller
// holds what Resources hands out for it, just as a load by name would.
std::shared_ptr<tv::Template> Put(const std::string& path, const json& j) {
    auto t = std::make_shared<tv::Template>();
    t->json = j;
    t->source = path;
    tv::Resources::Put<tv::Template>(path, t);
    return tv::Resources::Load<tv::Template>(path);
}

// One length feeds both the driving component and the collider, so the two agree: a length of 10
// gives a box 10 long, 2 high and 2 wide. Its centre at height 1 puts the underside at height 0,
// level with the road.
json Vehicle(const std::string& name, bool switchLine, float length) {
    return {{"name", name},
            {"components", json::array({
                {{"type", "MoveObject"}, {"car", true}, {"switchLine", switchLine}, {"slowDownDistance", 10},
                 {"vehicleLength", length}},
                {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                {{"type", "BoxCollider"}, {"center", {0, 1, 0}}, {"size", {length, 2, 2}}},
            })},
            {"children", json::array({
                {{"name", "body"}, {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "box"}}})}},
                {{"name", "light left"}},
                {{"name", "light right"}},
                {{"name", "headlight"}, {"components", json::array({{{"type", "LensFlare"}}})}},
                {{"name", "wheel"}, {"components", json::array({{{"type", "SimpleCarWheel"}}})}},
            })}};
}

// Each variant name goes into two lists in the same order: a child object carrying that name, and
// an entry in prefsIn referring to it. "House" with House90 and Shed therefore gets two children
// and two matching references.
json Scenery(const std::string& name, const std::vector<std::string>& variants) {
    json children = json::array(), refs = json::array();
    for (auto& v : variants) {
        children.push_back({{"name", v}, {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "box"}}})}});
        refs.push_back(v);
    }
    return {{"name", name},
            {"components", json::array({{{"type", "MoveObject"}, {"car", false}, {"prefsIn", refs}}})},
            {"children", children}};
}

// The ride's moving parts in an empty scene; the bike lends its list and top speed and has
// its body on the road, but runs none of its own steps.
bool BuildRide() {
    tv::Scene* scene = tv::SceneManager::NewEmptyScene("Village");
    if (!scene) return false;
    tv::SceneObject* holder = scene->CreateRoot("Bike list");
    // The holder stays inactive, so the component does not run; that is why the static instance is
    // assigned by hand below.
    holder->SetActive(false);
    CarControls* bike = holder->AddComponent<CarControls>();
    bike->highSpeed = 6;
    CarControls::instance = bike;

    tv::SceneObject* body = scene->CreateRoot("bike");
    body->transform().localPosition = {2, 0.8f, 0};
    auto* rb = body->AddComponent<tv::Rigidbody>();
    rb->useGravity = false;
    // With gravity off and every axis frozen, the body stays where it was put while the traffic
    // moves around it.
    rb->constraints = tv::RigidbodyConstraints::FreezeAll;
    body->AddComponent<tv::BoxCollider>()->size = {2, 1.5f, 0.6f};

    // The collider's centre is at x 6.65 - 200 = -193.35, so its 400 length runs from -393.35 to
    // 6.65. Half its 0.1 thickness above -0.05 puts the surface at height 0, and the width of 16
    // spans z -8 to 8, which holds the four lanes set below.
    tv::SceneObject* road = tv::SceneLoader::InstantiateJson(
        {{"name", "Start road"},
         {"pos", {6.65, 0, 0}},
         {"children", json::array({{{"name", "road"},
                                    {"pos", {-200, -0.05, 0}},
                                    {"components", json::array({{{"type", "BoxCollider"}, {"size", {400, 0.1, 16}}}})}}})}},
        nullptr);
    tv::SceneObject* mgr = scene->CreateRoot("Road manager");
    // The object is inactive while its components are added and filled in, and switched on last,
    // so they do not start with default fields. The environment and traffic spawners below are
    // built in the same order.
    mgr->SetActive(false);
    auto* scroll = mgr->AddComponent<ScrollTexture>();
    scroll->materials = {std::make_shared<tv::Material>()};
    auto* seq = mgr->AddComponent<RoadTransitions>();
    seq->startRoadObject = road;
    seq->startEnvironmentMask = 7;
    mgr->SetActive(true);

    tv::SceneObject* env = scene->CreateRoot("Environment");
    env->SetActive(false);
    auto* e = env->AddComponent<EnvironmentSpawner>();
    // Scenery appears at z -13 and 13, five units beyond the road's edges at -8 and 8.
    e->spawnPos1 = {-100, 0, -13};
    e->spawnPos2 = {-100, 0, 13};
    e->minObjectsPerWave = 4;
    e->maxObjectsPerWave = 8;
    e->objects = {Put("Bench/Ride/Trees", Scenery("Trees", {"Oak", "Pine", "Birch"})),
                  Put("Bench/Ride/House", Scenery("House", {"House90", "Shed"})),
                  Put("Bench/Ride/Lamp", Scenery("Lamp", {"Lamp"}))};
    env->SetActive(true);

    tv::SceneObject* gm = scene->CreateRoot("Game Manager");
    gm->SetActive(false);
    auto* s = gm->AddComponent<CarSpawner>();
    s->leftSameDirection = false;
    s->rightSameDirection = true;
    s->startSpawnWait = 0.5f;
    s->minCarsPerWave = 12;
    s->maxCarsPerWave = 16;
    s->minCarSpawnWait = 0.15f;
    s->maxCarSpawnWait = 0.3f;
    // Equal bounds fix the pause between waves at 0.2.
    s->minCarWaveWait = s->maxCarWaveWait = 0.2f;
    // The lanes lie 4 apart in z and the vehicles are 2 wide, which leaves a gap of 2 between
    // neighbours centred in their lanes.
    s->carSpawnPos1 = {-160, 0, -6};
    s->carSpawnPos2 = {-160, 0, -2};
    s->carSpawnPos3 = {-160, 0, 2};
    s->carSpawnPos4 = {-160, 0, 6};
    // The lorry is the longest of the three and the one built with lane switching off.
    s->cars = {Put("Bench/Ride/Car", Vehicle("Car", true, 4.5f)), Put("Bench/Ride/Van", Vehicle("Van", true, 6)),
               Put("Bench/Ride/Lorry", Vehicle("Lorry", false, 10))};
    gm->SetActive(true);
    return true;
}

void BM_RideFrameFullTraffic(benchmark::State& state) {
    bench::DataDir dir("ride");
    tv::Log::SetEcho(false);
    tv::RunOptions o;
    o.mode = tv::RunMode::Headless;
    o.dataDir = dir.path;
    o.seed = 1;
    o.dt = 0.02f;
    tv::GameHooks hooks = GameHooks();
    // With no first scene named, the runner starts without one of the game's own, and BuildRide
    // supplies the scene instead.
    hooks.firstScene.clear();
    // The order of these tests matters: each runs only if the one before succeeded, so the scene
    // is built only on a started runner.
    if (dir.path.empty() || !tv::Runner::StartHeadless(o, hooks) || !BuildRide()) {
        state.SkipWithError("start failed");
        return;
    }
    // Long enough for the road to fill and the pools to hold what the ride needs.
    bench::Frames(3000);
    for (auto _ : state) {
        tv::Input::BeginFrame();
        tv::Runner::Frame(0.02f);
    }
    // The counters come from the live spawner, so they are read before Shutdown.
    if (CarSpawner* s = CarSpawner::instance.get()) {
        state.counters["vehicles"] = s->ActiveCount();
        state.counters["made"] = s->CreatedCount();
    }
    tv::Runner::Shutdown();
    // BuildRide set this reference by hand, so it is dropped by hand as well; otherwise the next
    // run would begin with one left from this scene.
    CarControls::instance.Reset();
}
BENCHMARK(BM_RideFrameFullTraffic)->Unit(benchmark::kMicrosecond);

// This thread's processor time: other programs on the machine do not count.
double ThreadSeconds() {
    // Whole seconds and nanoseconds are joined into one number: 2 s and 500000000 ns give 2.5.
    // Only the difference between two readings on the same thread means anything, and time spent
    // sleeping is not in it.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A save file as the game scrambles it: a key, then each character xor the key, as UTF-8.
bool WriteSave(const std::string& dir, const std::string& name, const std::string& plain) {
    const unsigned key = 0x0123;
    std::string bytes;
    auto put = [&](unsigned cp) {
        bytes += static_cast<char>(0xC0 | (cp >> 6));
        bytes += static_cast<char>(0x80 | (cp & 0x3F));
    };
    put(key);
    for (unsigned char ch : plain) put(ch ^ key);
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands on the left of && so the file is closed even after a short write. Its result
    // counts too, because buffered bytes may fail to reach the disk only at that point.
    return std::fclose(f) == 0 && ok;
}

// A player past the tutorial with every licence and two bikes in the private collection.
bool WriteRider(const std::string& dir) {
    FILE* f = std::fopen((dir + "/prefs.json").c_str(), "wb");
    if (!f) return false;
    // The j delimiter is needed because the colour text contains a closing bracket followed by a
    // quote, which would end a plain raw string. Names, colours and values list the two bikes in
    // the same order; colours are split by semicolons since they contain commas themselves.
    const std::string prefs = R"j({"maxCarsIn": 6, "CarsInGarage": "C_1,Car_2", )j"
                              R"j("CarsColors": "RGBA(0.8, 0.1, 0.1, 1);RGBA(0.1, 0.3, 0.9, 1)", "CarsValues": "1000,2000"})j";
    const bool ok = std::fwrite(prefs.data(), 1, prefs.size(), f) == prefs.size();
    if (std::fclose(f) != 0 || !ok) return false;
    return WriteSave(dir, "Main.dat",
                     "|Main^Cash:20000:50^Level:20^Points:0:0:200^Info:0:0^Native:0:0^Advertising:0^New:0:0:0"
                     "|Tutorial^Main:1^Toolbox:1^Vulcanization:1^Repair:1^Computer:1^AirConditioning:1^FanBelt:1"
                     "|Options^Music:0.35^Sound:0.6^Quality:1|X") &&
           WriteSave(dir, "Career.dat", "|Licences^L1:1^L2:1^L3:1^L4:1^L5:1^L6:1|X") &&
           WriteSave(dir, "Tasks.dat", "|Tasks^ML:0:0:0:1000|Data^Time:360|X");
}

// Whole rides: from the workshop's garage to the ride scene (0 "Village", 1 "Highway"), then a
// minute of riding. Each frame from the scene's first on is timed; worst_ms is the slowest one.
void BM_RideWorstFrame(benchmark::State& state) {
    const std::string scene = state.range(0) == 0 ? "Village" : "Highway";
    const std::string button = state.range(0) == 0 ? "RaceButton" : "RaceButtonOnWay";
    constexpr float kDt = 1.0f / 60.0f;
    constexpr int kRideFrames = 3600;
    double worst = 0, total = 0, made = 0;
    int worstFrame = -1, frames = 0, slow = 0;
    for (auto _ : state) {
        // The folder is made inside the loop, so each ride starts from a newly written save and
        // not from what the previous ride left behind.
        bench::DataDir dir("ride-worst");
        tv::Log::SetEcho(false);
        tv::RunOptions o;
        o.mode = tv::RunMode::Headless;
        o.dataDir = dir.path;
        o.seed = 4;
        o.dt = kDt;
        tv::Script script;
        // The taps open the garage, confirm the question and press the button for the chosen road.
        // The last 100000 frames outlast the loop's limit of 5600, so the script does not run out
        // during the ride.
        const std::string text = "frames 120\ntap PanelTop/ButtonGarage\nframes 20\ntap PanelQuestion/ButtonOk\n"
                                 "frames 60\nping none\ntap " +
                                 button + "\nframes 100000\n";
        if (dir.path.empty() || !WriteRider(dir.path) || !script.LoadText(text, "ride") ||
            !tv::Runner::StartHeadless(o, GameHooks())) {
            state.SkipWithError("start failed");
            return;
        }
        int rideFrame = -1;
        // Up to 2000 frames are allowed for reaching the ride scene, then 3600 are measured: 60
        // seconds at 60 frames a second. A failed script ends the wait early.
        for (int i = 0; i < 2000 + kRideFrames && rideFrame < kRideFrames && !script.Failed(); ++i) {
            // The measured span covers the script's work before and after the frame as well as the
            // frame itself.
            const double t0 = ThreadSeconds();
            tv::Runner::Step(kDt, [&] { script.BeforeFrame(); });
            script.AfterFrame();
            const double t = ThreadSeconds() - t0;
            tv::Scene* active = tv::SceneManager::ActiveScene();
            // This is checked after the step, so the frame that made the scene active counts as
            // ride frame 0 and its time is included. Earlier frames, in the workshop, are dropped
            // by the next line.
            if (rideFrame < 0 && active && active->name == scene) rideFrame = 0;
            if (rideFrame < 0) continue;
            if (t > worst) worst = t, worstFrame = rideFrame;
            if (t > 0.002) ++slow;
            total += t;
            ++frames;
            ++rideFrame;
        }
        if (CarSpawner* s = CarSpawner::instance.get()) made = s->CreatedCount();
        // Decided before shutting down, so the runner is stopped and the bike reference cleared on
        // the failing path too. A ride that reached the scene but not all 3600 frames also counts
        // as failed.
        const bool failed = script.Failed() || rideFrame < kRideFrames;
        tv::Runner::Shutdown();
        CarControls::instance.Reset();
        if (failed) {
            state.SkipWithError("the ride did not start");
            return;
        }
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["worst_frame"] = worstFrame;
    // Seconds become microseconds: 1.8 s over 3600 frames is 500. With no frames measured the
    // result is 0 instead of a division by zero.
    state.counters["mean_us"] = frames ? total / frames * 1e6 : 0.0;
    // The count of frames above 2 ms is averaged over the rides, and the lower bound of 1 keeps
    // the divisor from being zero.
    state.counters["over_2ms"] = slow / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["vehicles_made"] = made;
}
// One iteration is already a whole ride, so the count is fixed at one instead of being raised by
// the library to fill its minimum time.
BENCHMARK(BM_RideWorstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
