// The generated ride content: reproducible, both ride scenes load without a load error and carry
// every object the ride code finds by name, and each template has what the ride code and the
// physics rely on (pool markers, colliders, lights, the bike's references).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessGame.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/ride/AddCar.h"
#include "game/ride/CarControls.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/EnvironmentSpawner.h"
#include "game/ride/Manager.h"
#include "game/ride/MoveObject.h"
#include "game/ride/RoadTransitions.h"
#include "game/ride/SceenConfig.h"
#include "game/ride/ScrollTexture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each name serves as the scene name, as the folder under Prefabs/Ride and as the prefix of the
// look presets, so a scene added here needs all three.
const char* kScenes[] = {"Village", "Highway"};

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    // Iterating over a missing folder would throw. An empty map lets the caller's own emptiness
    // check report it instead.
    if (!fs::exists(root)) return out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).generic_string()] = ReadFile(e.path());
    return out;
}

// The exit status is the only result taken from the script; what it wrote is judged by reading the
// folder afterwards.
bool Generate(const fs::path& out) {
    const std::string cmd = "python3 " + std::string(TORVANE_SOURCE_DIR) + "/tools/gen_content_ride.py --out '" +
                            out.string() + "' > /dev/null";
    return std::system(cmd.c_str()) == 0;
}

TEST(RideContentGenerator, SameSourcesGiveTheSameBytes) {
    tvtest::TempDir dir("ridegen");
    // an earlier run's leftovers in the ride's own folders go
    const fs::path stale = dir.path() / "b" / "Prefabs" / "Ride" / "Traffic" / "Old.prefab.json";
    fs::create_directories(stale.parent_path());
    // The temporary stream closes at the end of this statement, so the leftover is on disk before
    // the generator runs.
    std::ofstream(stale) << "{}";
    ASSERT_TRUE(Generate(dir.path() / "a"));
    // Folder b starts with a leftover and a starts without one, so equal trees also show that
    // earlier contents do not affect the output.
    ASSERT_TRUE(Generate(dir.path() / "b"));
    EXPECT_FALSE(fs::exists(stale));
    const auto a = Tree(dir.path() / "a"), b = Tree(dir.path() / "b");
    ASSERT_FALSE(a.empty());
    // Equal counts, together with each file of a being found in b, mean that neither run wrote a
    // file the other lacks.
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [rel, data] : a) {
        auto it = b.find(rel);
        ASSERT_NE(it, b.end()) << rel;
        // Compared inside EXPECT_TRUE so that a mismatch prints the path and not the full contents
        // of both files.
        EXPECT_TRUE(it->second == data) << rel << " differs between two runs";
    }
}

class RideContentTest : public HeadlessGame {
protected:
    // Start's result can be dropped when content is absent: it has marked the test as skipped by
    // then, and gtest does not run the body of a test skipped during SetUp.
    void SetUp() override { Start("ridecontent", "Prefabs/Ride/RideCanvas"); }

    // Loads a ride scene; returns the load's warnings and errors. Until the look presets have a
    // loader, a preset that is not found is left out (their files are checked on their own).
    std::vector<std::string> Load(const std::string& scene) {
        // Asked before the capture begins, so whatever this lookup logs is not counted as a
        // problem of the scene. Preset 0 stands for all the scene's presets.
        const bool presets = tv::Resources::Load<SceenConfig>(std::string("Ride/Configs/") + scene + "_0") != nullptr;
        tv::Log::BeginCapture();
        const bool ok = tv::SceneManager::LoadSceneNow(scene);
        const auto log = tv::Log::EndCapture();
        std::vector<std::string> problems;
        if (!ok) problems.push_back("the scene does not load");
        for (const auto& l : log) {
            // Everything above Info counts, so a mere warning makes the scene fail.
            if (l.level == tv::LogLevel::Info) continue;
            // Only messages that name the preset folder are dropped, and only while presets cannot
            // be loaded. Once they can, a missing preset is a problem like any other.
            if (!presets && l.text.find("Ride/Configs/") != std::string::npos) continue;
            problems.push_back(l.text);
        }
        return problems;
    }
};

// Every object a collider or probe can touch belongs to traffic, the bike or the road: none on scenery.
void CollectColliders(const tv::SceneObject* o, std::vector<std::string>& out) {
    for (auto* c : o->GetComponentsInChildren<tv::Collider>(true)) out.push_back(c->gameObject()->name);
}

TEST_F(RideContentTest, BothScenesLoadCleanAndCarryWhatTheRideFindsByName) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        const auto problems = Load(scene);
        EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << (problems.empty() ? "" : problems[0]);
        // Some of these objects are expected to be switched off in the next loop, so the check
        // needs Find to return inactive objects as well.
        for (const char* name : {"Damage warning", "Wrong direction label", "Game UI", "Distance text", "game over panel",
                                 "Distance", "buttons", "coin text", "bonus text", "ad option", "Ad option timer",
                                 "tilt icon", "touch icon", "count down text", "best", "screen transition",
                                 "Directional light", "REFLEKTOR", "Game Manager", "Road manager", "Music", "Restart",
                                 "Garage", "Watch", "Skip", "Touch", "Tilt"})
            EXPECT_NE(tv::SceneManager::Find(name), nullptr) << name;
        // what the start shows: only the countdown; the rest waits for the ride to call it up
        for (const char* hidden : {"Game UI", "game over panel", "ad option", "Damage warning", "Wrong direction label",
                                   "bonus text", "buttons"})
            if (auto* o = tv::SceneManager::Find(hidden)) {
                // An absent object is passed over here because the loop above has already reported
                // it; each hidden name is in that list too.
                EXPECT_FALSE(o->activeSelf()) << hidden;
            }

        auto* managerObj = tv::SceneManager::Find("Ride Canvas");
        ASSERT_NE(managerObj, nullptr);
        auto* m = managerObj->GetComponent<Manager>();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->gameID.empty());
        // The loop goes over pointers to the manager's own fields, so each reference is tested in
        // place. The fields dereferenced or of another type are checked separately below.
        for (auto* ref : {&m->gameOverPanel, &m->gameUI, &m->distanceObject, &m->gameOverButtons, &m->coinText,
                          &m->bonusText, &m->countDownText, &m->bestDistanceText, &m->tiltIcon, &m->touchIcon,
                          &m->adOption, &m->wrongway, &m->bestDistanceLabel})
            EXPECT_NE(ref->get(), nullptr);
        EXPECT_NE(m->adTimer.get(), nullptr);
        EXPECT_NE(m->distanceText.get(), nullptr);
        EXPECT_NE(m->screenTransition.get(), nullptr);
        EXPECT_NE(m->volumeSlider.get(), nullptr);
        ASSERT_NE(m->GameOverCam.get(), nullptr);
        EXPECT_FALSE(m->GameOverCam->enabled()) << "the game-over camera waits for the end of the ride";

        auto* gm = tv::SceneManager::Find("Game Manager");
        ASSERT_NE(gm, nullptr);
        auto* spawner = gm->GetComponent<CarSpawner>();
        ASSERT_NE(spawner, nullptr);
        // The four lanes are 4 units apart and symmetric about z = 0. The reach test further down
        // measures from the same lane centres.
        const tv::Vec3 lanes[] = {spawner->carSpawnPos1, spawner->carSpawnPos2, spawner->carSpawnPos3, spawner->carSpawnPos4};
        const float laneZ[] = {-6, -2, 2, 6};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(lanes[i].x, -160.0f);
            EXPECT_FLOAT_EQ(lanes[i].y, 0.0f);
            EXPECT_FLOAT_EQ(lanes[i].z, laneZ[i]);
        }
        // Only the side flag differs between the scenes: the highway sets it for both halves of
        // the road, the village for the right half alone.
        EXPECT_EQ(spawner->leftSameDirection, std::string(scene) == "Highway");
        EXPECT_TRUE(spawner->rightSameDirection);
        EXPECT_LT(spawner->minCarsPerWave, spawner->maxCarsPerWave);
        EXPECT_GT(spawner->minCarSpawnWait, 0.0f);
        // A set, so a template listed several times counts once. The ten names asked for below
        // include "boost".
        std::set<std::string> cars;
        for (auto& t : spawner->cars) {
            ASSERT_NE(t, nullptr);
            cars.insert(t->name);
        }
        EXPECT_TRUE(cars.count("boost"));
        EXPECT_GE(cars.size(), 10u);

        auto* env = gm->GetComponent<EnvironmentSpawner>();
        ASSERT_NE(env, nullptr);
        EXPECT_NE(env->Psrt.get(), nullptr);
        // Scenery starts at z = -13 and 13, well outside the outermost lanes at -6 and 6.
        EXPECT_EQ(env->spawnPos1, tv::Vec3(-100, 0, -13));
        EXPECT_EQ(env->spawnPos2, tv::Vec3(-100, 0, 13));
        EXPECT_LT(env->minObjectsPerWave, env->maxObjectsPerWave);
        ASSERT_FALSE(env->objects.empty());

        auto* roadObj = tv::SceneManager::Find("Road");
        ASSERT_NE(roadObj, nullptr);
        auto* scroll = roadObj->GetComponent<ScrollTexture>();
        auto* seq = roadObj->GetComponent<RoadTransitions>();
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(seq, nullptr);
        EXPECT_FALSE(scroll->materials.empty());
        for (auto& mat : scroll->materials) EXPECT_NE(mat, nullptr);
        ASSERT_NE(seq->startRoadObject.get(), nullptr);
        EXPECT_FLOAT_EQ(seq->startRoadObject->transform().localPosition.x, 6.65f);
        // the new piece is made at the sequencer and slides in up to the rest position
        EXPECT_FLOAT_EQ(roadObj->transform().localPosition.x, 6.65f - 400.0f);
        EXPECT_NE(seq->water.get(), nullptr);
        // One bit for each scenery template: with 5 objects this is 32 - 1 = 31, binary 11111. Bit
        // i of an environment mask stands for env->objects[i], so reordering that list changes
        // what each mask means.
        const int full = (1 << env->objects.size()) - 1;
        EXPECT_NE(seq->startEnvironmentMask & full, 0);
        // the steps as written (their reader belongs to the sequencer)
        auto seqTemplate = tv::Resources::Load<tv::Template>(std::string("Prefabs/Ride/") + scene + "/Road");
        ASSERT_NE(seqTemplate, nullptr);
        // Stays null when the template has no RoadTransitions component, which the is_array check
        // then catches.
        json steps;
        for (auto& c : seqTemplate->json["components"])
            if (c["type"] == "RoadTransitions") steps = c["roadTransitions"];
        ASSERT_TRUE(steps.is_array());
        ASSERT_GE(steps.size(), 3u);
        std::set<std::string> pieces;
        for (const auto& step : steps) {
            // Both the joining piece and the new stretch must load. Their template names are
            // gathered for the water check after the loop.
            for (const char* k : {"transitionRoadObject", "newRoadObject"}) {
                auto t = tv::Resources::Load<tv::Template>(step[k].get<std::string>());
                ASSERT_NE(t, nullptr) << step[k];
                pieces.insert(t->name);
            }
            EXPECT_LT(step["minDelay"].get<int>(), step["maxDelay"].get<int>());
            // With 5 templates, mask 33 selects object 0 but also has bit 5 set, so only the
            // second check fails. Mask 32 selects nothing that exists and fails both.
            const int bits = step["environmentMask"].get<int>();
            EXPECT_NE(bits & full, 0) << "a stretch without scenery";
            EXPECT_EQ(bits & ~full, 0) << "a mask bit without a template";
        }
        ASSERT_FALSE(seq->roadPartsWithWater.empty());
        // Matched by template name, so renaming a road piece without updating this list is caught
        // here.
        for (const auto& w : seq->roadPartsWithWater) EXPECT_TRUE(pieces.count(w)) << w << " is no road piece";

        auto* add = tv::SceneManager::Find("Bike spawn");
        ASSERT_NE(add, nullptr);
        ASSERT_NE(add->GetComponent<AddCar>(), nullptr);
        // Six entries, as many as there are bike models in the tests below.
        ASSERT_EQ(add->GetComponent<AddCar>()->drivableCars.size(), 6u);
        for (auto& t : add->GetComponent<AddCar>()->drivableCars) EXPECT_NE(t, nullptr);

        // nothing in the world but the road pieces carries a collider before the ride starts
        std::vector<std::string> colliders;
        // The bike is left out, whether it is still a spawn point or already a root with
        // CarControls. Each remaining root is searched down through its children.
        for (auto& r : tv::SceneManager::ActiveScene()->roots())
            if (r->name != "Bike spawn" && r->GetComponentInChildren<CarControls>(true) == nullptr) CollectColliders(r.get(), colliders);
        // Compared by object name, so a road piece's collider has to sit on an object called
        // exactly "road".
        for (const auto& c : colliders) EXPECT_EQ(c, "road");
    }
}

// No place across the road stays clear of traffic for good: every lateral place the bike can
// ride is reached, on its lane, by some vehicle of the scene's traffic (the wide ones reach into
// the gaps between the lanes, which no lane change crosses near the bike).
TEST_F(RideContentTest, EveryPlaceTheBikeCanRideIsInTheWayOfSomeVehicle) {
    // An empty scene receives the instantiated templates, so the measurements need neither a full
    // ride scene nor a running ride.
    tv::SceneManager::NewEmptyScene("Reach");
    // A bikeHalf of 0 means no bike has been measured yet; otherwise std::min would keep the 0 for
    // good.
    float bikeHalf = 0.0f, range = 0.0f;
    for (const char* model : {"C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"}) {
        tv::SceneObject* b = tv::SceneLoader::Instantiate(std::string("Prefabs/Ride/Bikes/") + model);
        ASSERT_NE(b, nullptr);
        const float half = 0.5f * b->GetComponent<tv::BoxCollider>()->size.z;
        // The narrowest bike and the widest move range make the hardest case: if that bike is
        // reached everywhere, a wider one is too.
        bikeHalf = bikeHalf == 0.0f ? half : std::min(bikeHalf, half);
        range = std::max(range, b->GetComponent<CarControls>()->moveRange);
    }
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        tv::SceneObject* gm = tv::SceneLoader::Instantiate(std::string("Prefabs/Ride/") + scene + "/GameManager");
        ASSERT_NE(gm, nullptr);
        auto* spawner = gm->GetComponent<CarSpawner>();
        const float lanes[] = {spawner->carSpawnPos1.z, spawner->carSpawnPos2.z, spawner->carSpawnPos3.z,
                               spawner->carSpawnPos4.z};
        std::vector<float> halves;
        for (auto& t : spawner->cars) {
            // The boost pickup is in the same list but is no vehicle that blocks the way, so its
            // width must not count.
            if (t->name == "boost") continue;
            tv::SceneObject* v = tv::SceneLoader::Instantiate(t);
            ASSERT_NE(v, nullptr);
            halves.push_back(0.5f * v->GetComponent<tv::BoxCollider>()->size.z);
        }
        // Needs at least one vehicle besides the boost, as the result for an empty list cannot be
        // dereferenced. The widest is then assumed on each lane in turn.
        const float widest = *std::max_element(halves.begin(), halves.end());
        // Lane centres are 4 apart, so two vehicles of at most that width can pass side by side
        // without overlapping.
        EXPECT_LE(2.0f * widest, 4.0f) << "a vehicle fits its lane";
        // The small extra on the limit keeps rounding in the repeated 0.05 steps from losing the
        // last place. A range of 6.5 gives 261 places.
        for (float z = -range; z <= range + 1e-4f; z += 0.05f) {
            bool reached = false;
            // Two boxes overlap when their centres are closer than the sum of their half widths;
            // 0.05 is held back as a margin. The hard spots are midway between lanes, 2 from
            // either centre: half widths 1.8 and 0.4 give 2.15 and reach it, while 1.3 and 0.4
            // give 1.65 and do not.
            for (float lane : lanes) reached = reached || std::fabs(z - lane) < widest + bikeHalf - 0.05f;
            EXPECT_TRUE(reached) << "no vehicle reaches the bike at " << z;
        }
    }
}

// Beside the lake only what stands on the bridge: no house, field or tree stands in the water.
TEST_F(RideContentTest, TheWaterStretchHasOnlyBridgeScenery) {
    tv::SceneManager::NewEmptyScene("Bridge");
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        tv::SceneObject* gm = tv::SceneLoader::Instantiate(std::string("Prefabs/Ride/") + scene + "/GameManager");
        auto* env = gm->GetComponent<EnvironmentSpawner>();
        // The steps are read from the template's JSON, where each one still has its object path
        // and mask side by side.
        auto seqTemplate = tv::Resources::Load<tv::Template>(std::string("Prefabs/Ride/") + scene + "/Road");
        int checked = 0;
        for (auto& c : seqTemplate->json["components"])
            if (c["type"] == "RoadTransitions")
                for (const auto& step : c["roadTransitions"]) {
                    // A water stretch is known only by "Water" in the path of its new road piece,
                    // with that capital letter.
                    if (step["newRoadObject"].get<std::string>().find("Water") == std::string::npos) continue;
                    const int bits = step["environmentMask"].get<int>();
                    // Bit i selects objects[i]: mask 4 brings in objects[2] alone, and that one
                    // must be the bridge lamps.
                    for (size_t i = 0; i < env->objects.size(); ++i)
                        if (bits & (1 << i)) {
                            EXPECT_EQ(env->objects[i]->name, "BridgeLamps");
                            ++checked;
                        }
                }
        // If the water pieces were renamed, no step would match and the test would otherwise pass
        // without checking anything.
        EXPECT_GT(checked, 0);
    }
}

// At night the houses light some windows and the street lamps throw pools of light: each of those
// variants carries its "night lights", hidden until a look with the street lights on shows them.
TEST_F(RideContentTest, HousesAndLampsCarryTheirNightLights) {
    tv::SceneManager::NewEmptyScene("Night");
    for (const char* piece : {"Houses", "Terrace", "Farm", "StreetLamps", "HighwayLamps", "BridgeLamps"}) {
        SCOPED_TRACE(piece);
        tv::SceneObject* s = tv::SceneLoader::Instantiate(std::string("Prefabs/Ride/Scenery/") + piece);
        ASSERT_NE(s, nullptr);
        int lit = 0;
        // Variants without night lights are allowed. Those that have them must keep them hidden
        // and give them a mesh, and at least one variant of each piece must have them.
        for (auto& v : s->GetComponent<MoveObject>()->prefsIn)
            if (tv::SceneObject* night = v->Find("night lights")) {
                EXPECT_FALSE(night->activeSelf());
                EXPECT_NE(night->GetComponent<tv::MeshRenderer>(), nullptr);
                ++lit;
            }
        EXPECT_GT(lit, 0);
    }
}

TEST_F(RideContentTest, LookPresetsHoldEveryFieldWithSkyAndHandlebarMaterials) {
    for (const char* scene : kScenes) {
        // Four looks for each scene. Index 2 is the night look, the only one whose lightOFF must
        // be false.
        for (int i = 0; i < 4; ++i) {
            const std::string path = std::string("Ride/Configs/") + scene + "_" + std::to_string(i);
            SCOPED_TRACE(path);
            // Loaded as plain text, so the file is checked even while no preset loader exists.
            auto text = tv::Resources::Load<tv::TextAsset>(path);
            ASSERT_NE(text, nullptr);
            const json j = json::parse(text->text, nullptr, false);
            ASSERT_TRUE(j.is_object());
            for (const char* k : {"DirectionalLightRotation", "SunCollor", "lightIntensivity", "sky",
                                  "skyboxLightIntensivit", "FogColor", "lightOFF", "EnviromentLightColor",
                                  "MaterialNaKierownice"})
                EXPECT_TRUE(j.contains(k)) << k;
            // Nine required names and a size of nine leave no room for an extra or misspelled
            // field.
            EXPECT_EQ(j.size(), 9u);
            EXPECT_NE(tv::Resources::Load<tv::Material>(j["sky"].get<std::string>()), nullptr);
            // Six handlebar materials, the same number as there are bikes.
            ASSERT_EQ(j["MaterialNaKierownice"].size(), 6u);
            for (auto& m : j["MaterialNaKierownice"]) EXPECT_NE(tv::Resources::Load<tv::Material>(m.get<std::string>()), nullptr);
            ASSERT_EQ(j["FogColor"].size(), 4u);
            // Whole numbers from 0 to 255 only; a channel written as 1.0 fails even though it lies
            // in the range.
            for (auto& c : j["FogColor"]) EXPECT_TRUE(c.is_number_integer() && c.get<int>() >= 0 && c.get<int>() <= 255);
            // the street lamps burn at night only
            EXPECT_EQ(j["lightOFF"].get<bool>(), i != 2);
        }
    }
}

TEST_F(RideContentTest, TrafficIsProbedAndHitOnItsRootAndFacesTheRidersWay) {
    tv::SceneManager::NewEmptyScene("Traffic");
    std::vector<std::string> names;
    // The folder itself supplies the names, so a new vehicle is tested without being listed here.
    // The name ends at the first dot: "Old.prefab.json" gives "Old".
    for (auto& e : fs::directory_iterator(fs::path(TORVANE_GENERATED_DIR) / "Resources" / "Prefabs" / "Ride" / "Traffic"))
        names.push_back(e.path().filename().string().substr(0, e.path().filename().string().find('.')));
    ASSERT_GE(names.size(), 11u);
    std::set<std::string> kinds;
    for (const auto& n : names) {
        SCOPED_TRACE(n);
        // The kind is the part before the first underscore. "boost" has none, so its whole name is
        // taken.
        kinds.insert(n.substr(0, n.find('_')));
        tv::Log::BeginCapture();
        tv::SceneObject* v = tv::SceneLoader::Instantiate("Prefabs/Ride/Traffic/" + n);
        const auto log = tv::Log::EndCapture();
        ASSERT_NE(v, nullptr);
        // Stricter than for the bikes below: a warning while a vehicle is made fails too.
        for (const auto& l : log) EXPECT_EQ(l.level, tv::LogLevel::Info) << l.text;
        auto* mo = v->GetComponent<MoveObject>();
        ASSERT_NE(mo, nullptr);
        EXPECT_TRUE(mo->car);
        auto* body = v->GetComponent<tv::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        auto* box = v->GetComponent<tv::BoxCollider>();
        ASSERT_NE(box, nullptr) << "probes and the bike hit the root";
        EXPECT_FALSE(box->isTrigger);
        // The box's underside is its centre height less half its height, and has to lie between 0
        // and 0.5: centre 0.9 with height 1.2 gives 0.3 and passes.
        EXPECT_GT(box->center.y - box->size.y / 2, 0.0f) << "resting on the road would be a contact";
        EXPECT_LT(box->center.y - box->size.y / 2, 0.5f) << "the probes at half a metre must see it";
        // One collider in the whole tree, and the root has it, so a hit never lands on a child
        // that lacks MoveObject.
        EXPECT_EQ(v->GetComponentsInChildren<tv::Collider>(true).size(), 1u);
        // The remaining checks concern vehicles only: following distance, length, indicators and
        // headlights.
        if (n == "boost") continue;
        EXPECT_GT(mo->slowDownDistance, 0);
        EXPECT_GT(mo->vehicleLength, 0.0f);
        // Only vehicles that change lanes need indicators, so the others may do without the two
        // light objects.
        if (mo->switchLine) {
            EXPECT_NE(v->Find("light left"), nullptr);
            EXPECT_NE(v->Find("light right"), nullptr);
            EXPECT_EQ(v->Find("light left")->GetComponentInChildren<tv::LensFlare>(true), nullptr)
                << "indicators are no headlights";
        }
        const auto flares = v->GetComponentsInChildren<tv::LensFlare>(true);
        ASSERT_EQ(flares.size(), 2u);
        // the front is towards local -x
        for (auto* f : flares) EXPECT_LT(f->gameObject()->transform().localPosition.x, 0.0f);
        // A negative product means one headlight on each side of the centre line. Both on one
        // side, or either exactly in the middle, fails.
        EXPECT_LT(flares[0]->gameObject()->transform().localPosition.z * flares[1]->gameObject()->transform().localPosition.z, 0.0f);
        if (mo->switchLine) {
            // With the front towards -x, the left side is towards -z, so a swapped pair of
            // indicators shows up here.
            EXPECT_LT(v->Find("light left")->children()[0]->transform().localPosition.z, 0.0f);
        }
    }
    for (const char* k : {"Hatchback", "Sedan", "Van", "Pickup", "Lorry", "Bus"}) EXPECT_TRUE(kinds.count(k)) << k;
}

TEST_F(RideContentTest, SceneryHasVariantsAndNoColliders) {
    tv::SceneManager::NewEmptyScene("Scenery");
    int rotated = 0, longer = 0, industrial = 0;
    for (auto& e : fs::directory_iterator(fs::path(TORVANE_GENERATED_DIR) / "Resources" / "Prefabs" / "Ride" / "Scenery")) {
        const std::string n = e.path().filename().string().substr(0, e.path().filename().string().find('.'));
        SCOPED_TRACE(n);
        tv::SceneObject* s = tv::SceneLoader::Instantiate("Prefabs/Ride/Scenery/" + n);
        ASSERT_NE(s, nullptr);
        auto* mo = s->GetComponent<MoveObject>();
        ASSERT_NE(mo, nullptr);
        EXPECT_FALSE(mo->car);
        EXPECT_TRUE(s->GetComponentsInChildren<tv::Collider>(true).empty());
        ASSERT_FALSE(mo->prefsIn.empty());
        // the game sets the mirror scale only when a "2" variant shows: a piece never mixes them with others
        int longVariants = 0;
        // "90" is tested first because such a name may also hold a 2: "A90_2" counts as turned,
        // "A2" as long. Null entries are passed over here and reported by the next loop.
        for (auto& p : mo->prefsIn)
            if (p && p->name.find("90") == std::string::npos && p->name.find('2') != std::string::npos) ++longVariants;
        // All or none: of three variants, one or two long ones fail.
        EXPECT_TRUE(longVariants == 0 || longVariants == static_cast<int>(mo->prefsIn.size()));
        for (auto& p : mo->prefsIn) {
            ASSERT_NE(p.get(), nullptr);
            // A variant must be a direct child of the piece, not a reference into some other
            // template.
            EXPECT_EQ(p->parent(), s);
            EXPECT_NE(p->GetComponent<tv::MeshRenderer>(), nullptr);
            if (p->name.find("90") != std::string::npos) ++rotated;
            else if (p->name.find('2') != std::string::npos) ++longer;
        }
        if (n.find("Industri") != std::string::npos) ++industrial;
    }
    // Totals over all pieces: a single piece may lack any of these, but the scenery as a whole
    // must offer each kind.
    EXPECT_GT(rotated, 0);
    EXPECT_GT(longer, 0);
    EXPECT_GT(industrial, 0);
}

TEST_F(RideContentTest, EveryBikeCarriesItsRideReferences) {
    tv::SceneManager::NewEmptyScene("Bikes");
    for (const char* model : {"C_1", "Car_2", "Car_3", "Car_4", "Car_5", "Car_6"}) {
        SCOPED_TRACE(model);
        tv::Log::BeginCapture();
        tv::SceneObject* b = tv::SceneLoader::Instantiate(std::string("Prefabs/Ride/Bikes/") + model);
        const auto log = tv::Log::EndCapture();
        ASSERT_NE(b, nullptr);
        // Only errors fail here; warnings while a bike is made are let through, unlike for
        // traffic.
        for (const auto& l : log) EXPECT_NE(l.level, tv::LogLevel::Error) << l.text;
        auto* cc = b->GetComponent<CarControls>();
        ASSERT_NE(cc, nullptr);
        EXPECT_GE(cc->highSpeed, 4);
        EXPECT_LE(cc->highSpeed, 7);
        // Together with the lane positions, this range decides which places the reach test has to
        // cover.
        EXPECT_FLOAT_EQ(cc->moveRange, 6.5f);
        EXPECT_GT(cc->movespeed, 0.0f);
        ASSERT_NE(b->Find("car mesh"), nullptr);
        ASSERT_NE(cc->PivotKierownicy.get(), nullptr);
        ASSERT_NE(cc->Kamerka.get(), nullptr);
        EXPECT_FLOAT_EQ(cc->Kamerka->transform().localPosition.z, 0.0f) << "the sway writes this coordinate";
        ASSERT_NE(cc->motorRider.get(), nullptr);
        EXPECT_NE(cc->motorRiderRagdoll, nullptr);
        EXPECT_NE(cc->sparks, nullptr);
        EXPECT_NE(cc->nearMissCoinEffect, nullptr);
        EXPECT_NE(cc->boostParticles.get(), nullptr);
        ASSERT_NE(cc->nMat.get(), nullptr);
        EXPECT_NE(cc->nMat->GetComponent<tv::MeshRenderer>(), nullptr);
        ASSERT_NE(cc->Kierownica.get(), nullptr);
        auto* bar = cc->Kierownica->GetComponent<tv::MeshRenderer>();
        ASSERT_NE(bar, nullptr);
        // MaterialID is the slot in the handlebar's material list. The cast turns a negative slot
        // into a huge number, so it fails as well as one past the end.
        EXPECT_LT(static_cast<size_t>(cc->MaterialID), bar->sharedMaterials.size());
        bool camera = false;
        // Each object in this list must start switched off. At least one has to hold the main
        // camera, since the flag below starts as false and only a camera object changes it.
        for (auto& o : cc->ToEnable) {
            ASSERT_NE(o.get(), nullptr);
            EXPECT_FALSE(o->activeSelf()) << o->name;
            if (auto* c = o->GetComponent<tv::Camera>()) camera = c && o->tag == "MainCamera";
        }
        EXPECT_TRUE(camera) << "the ride camera comes on in the ride only";
        EXPECT_EQ(b->GetComponents<tv::AudioSource>().size(), 3u);
        auto* body = b->GetComponent<tv::Rigidbody>();
        ASSERT_NE(body, nullptr);
        // The bike's body is dynamic while the traffic's bodies are kinematic. Gravity is off, so
        // a box that floats above the road does not drop onto it.
        EXPECT_FALSE(body->isKinematic);
        EXPECT_FALSE(body->useGravity);
        auto* box = b->GetComponent<tv::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_GT(box->center.y - box->size.y / 2, 0.0f) << "the bike would touch the road";
        // Length along x leaves z as the width, which is what the reach test halves to get the
        // bike's half width.
        EXPECT_GT(box->size.x, box->size.z) << "the bike is long along x";
        // Removed at once, so the bikes do not pile up in the one scene this test uses.
        tv::SceneObject::DestroyImmediate(b);
    }
}

}  // namespace
