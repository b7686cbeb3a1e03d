// One headless frame of a ride with heavy traffic: both spawners running, every vehicle moving,
// probing ahead and beside itself, the physics stepping with the bike's body among them.
#include "BenchSupport.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "game/ride/CarControls.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/EnvironmentSpawner.h"
#include "game/ride/RoadTransitions.h"
#include "game/ride/ScrollTexture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using nlohmann::json;

std::shared_ptr<tv::Template> Put(const std::string& path, const json& j) {
    auto t = std::make_shared<tv::Template>();
    t->json = j;
    t->source = path;
    tv::Resources::Put<tv::Template>(path, t);
    return tv::Resources::Load<tv::Template>(path);
}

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
    holder->SetActive(false);
    CarControls* bike = holder->AddComponent<CarControls>();
    bike->highSpeed = 6;
    CarControls::instance = bike;

    tv::SceneObject* body = scene->CreateRoot("bike");
    body->transform().localPosition = {2, 0.8f, 0};
    auto* rb = body->AddComponent<tv::Rigidbody>();
    rb->useGravity = false;
    rb->constraints = tv::RigidbodyConstraints::FreezeAll;
    body->AddComponent<tv::BoxCollider>()->size = {2, 1.5f, 0.6f};

    tv::SceneObject* road = tv::SceneLoader::InstantiateJson(
        {{"name", "Start road"},
         {"pos", {6.65, 0, 0}},
         {"children", json::array({{{"name", "road"},
                                    {"pos", {-200, -0.05, 0}},
                                    {"components", json::array({{{"type", "BoxCollider"}, {"size", {400, 0.1, 16}}}})}}})}},
        nullptr);
    tv::SceneObject* mgr = scene->CreateRoot("Road manager");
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
    s->minCarWaveWait = s->maxCarWaveWait = 0.2f;
    s->carSpawnPos1 = {-160, 0, -6};
    s->carSpawnPos2 = {-160, 0, -2};
    s->carSpawnPos3 = {-160, 0, 2};
    s->carSpawnPos4 = {-160, 0, 6};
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
    hooks.firstScene.clear();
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
    if (CarSpawner* s = CarSpawner::instance.get()) {
        state.counters["vehicles"] = s->ActiveCount();
        state.counters["made"] = s->CreatedCount();
    }
    tv::Runner::Shutdown();
    CarControls::instance.Reset();
}
BENCHMARK(BM_RideFrameFullTraffic)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
