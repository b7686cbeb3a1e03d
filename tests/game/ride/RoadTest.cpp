// Road and scenery of the ride: the ride speed, texture scroll, road changes, scenery waves and
// their variants, speed lines and boats.
#include "TrafficFixture.h"

#include "engine/render/ParticleSystem.h"
#include "game/ride/RiverBoats.h"

#include <cmath>
#include <map>
#include <set>

using namespace ridetest;

namespace {

// A road piece whose collider is 400 long and centred 200 behind the root, so it reaches from the
// root's x back to x - 400. Its top lies at height 0: centre -0.05 plus half of 0.1.
nlohmann::json RoadPieceJson(const std::string& name) {
    using nlohmann::json;
    return {{"name", name},
            {"children", json::array({{{"name", "road"},
                                       {"pos", {-200, -0.05, 0}},
                                       {"components", json::array({{{"type", "BoxCollider"}, {"size", {400, 0.1, 16}}}})}}})}};
}

class Road : public RideFixture {
protected:
    // A road change at once: the joining piece, then the piece `name`, with the step's mask.
    static RoadTransition Change(const std::string& name, int mask) {
        // Both templates are stored under their path first, so the returned step refers to real
        // pieces. Using the same name again stores a template at the same path.
        RoadTransition change;
        change.minDelay = 0;
        change.maxDelay = 1;
        change.transitionRoadObject = PutTemplate("Test/Ride/Joining", RoadPieceJson("Joining"));
        change.newRoadObject = PutTemplate("Test/Ride/" + name, RoadPieceJson(name));
        change.environmentMask = mask;
        return change;
    }
    // The road sequencer with its scroller, active; the fixture's own scroller gives way.
    RoadTransitions* Sequencer(const tv::Vec3& at, std::vector<RoadTransition> steps, bool withStartPiece = true) {
        // The fixture's scroller has to give up the shared instance before the new one is added,
        // so that RideSpeed and the sequencer find the new one.
        ScrollTexture::instance.Reset();
        tv::SceneObject* mgr = scene->CreateRoot("Road manager");
        mgr->transform().localPosition = at;
        // The parts depend on each other, so the object stays inactive until the materials, steps
        // and start piece are all in place.
        mgr->SetActive(false);
        scroller = mgr->AddComponent<ScrollTexture>();
        material = std::make_shared<tv::Material>();
        // The y offset is set to a value other than zero so that tests can see that scrolling and
        // resetting touch x alone.
        material->mainTextureOffset = {0.0f, 0.3f};
        scroller->materials = {material};
        auto* road = mgr->AddComponent<RoadTransitions>();
        road->roadTransitions = std::move(steps);
        if (withStartPiece) {
            tv::SceneObject* start = tv::SceneLoader::InstantiateJson(RoadPieceJson("Start road"), nullptr);
            // 6.65 is the x at which a piece comes to rest, so the start piece lies where later
            // pieces will snap to. The position `at` is where new pieces appear.
            start->transform().localPosition = {6.65f, 0, 0};
            road->startRoadObject = start;
        }
        mgr->SetActive(true);
        return road;
    }
    // A scenery spawner that spawns only when asked, over the given templates and sequencer.
    EnvironmentSpawner* QuietScenery(std::vector<std::shared_ptr<tv::Template>> objects, RoadTransitions* road) {
        tv::SceneObject* o = scene->CreateRoot("Environment");
        // The object is never activated here, so the spawner's own waves do not start and Spawn
        // has to be called by the test.
        o->SetActive(false);
        auto* e = o->AddComponent<EnvironmentSpawner>();
        e->spawnPos1 = {-100, 0, -13};
        e->spawnPos2 = {-100, 0, 13};
        e->objects = std::move(objects);
        e->roadTransitionsScript = road;
        // The pool list is static and has one entry for each template, matched by index. The
        // inactive spawner has not sized it, so it is filled here with empty entries; Spawn would
        // otherwise have no entry for a template.
        EnvironmentSpawner::AviliableObject.assign(e->objects.size(), ObjectInMemmory{});
        return e;
    }
    // Gathers the scenery pieces among the scene's roots, active or waiting in the pool, and
    // leaves out cars and destroyed objects. The result is a copy, so callers may destroy pieces
    // while they loop over it.
    std::vector<MoveObject*> Pieces() const {
        std::vector<MoveObject*> out;
        for (auto& r : scene->roots())
            if (auto* m = r->GetComponent<MoveObject>(); m && !m->car && !r->IsDestroyed()) out.push_back(m);
        return out;
    }
    // Counts live roots with exactly this name; clones need their "(Clone)" ending.
    static int Named(const std::string& name) {
        int n = 0;
        for (auto* r : tv::SceneManager::AllRoots()) n += r->name == name && !r->IsDestroyed();
        return n;
    }
    ScrollTexture* scroller = nullptr;
    std::shared_ptr<tv::Material> material;
};

TEST_F(Road, RideSpeedIsKnownWhoeverAsksFirstAndIsNeverZero) {
    tv::SceneObject* m = scene->CreateRoot("Manager holder");
    // Inactive, so that the manager does not start up and change the shared instance or its speed;
    // both are set by hand for each case.
    m->SetActive(false);
    auto* manager = m->AddComponent<Manager>();
    // Each case removes one source, showing the order in which they are asked: the scroller's
    // copy, the manager, the bike, and at last a speed of 1 with a log entry. Zero counts as not
    // known.
    struct Case {
        const char* what;
        float scroller, manager;
        int bikeTop;
        bool haveManager, haveBike;
        float speed;
        bool logged;
    } cases[] = {
        {"scroller's copy", 7, 6, 4, true, true, 7, false},
        {"manager's speed", 0, 6, 4, true, true, 6, false},
        {"manager not set yet: the bike's", 0, 0, 4, true, true, 4, false},
        {"no manager: the bike's", 0, 0, 5, false, true, 5, false},
        {"nothing known", 0, 0, 0, true, true, 1, true},
        {"nobody there", 0, 0, 0, false, false, 1, true},
    };
    for (const auto& c : cases) {
        // Written again for each case, because RideSpeed stores its answer in the scroller and
        // would return that copy the next time.
        scroll->scrollSpeed = c.scroller;
        manager->carHighSpeed = c.manager;
        bike->highSpeed = c.bikeTop;
        Manager::instance = c.haveManager ? manager : nullptr;
        CarControls::instance = c.haveBike ? bike : nullptr;
        // Captured messages add up over the cases, so the count before the call is what shows
        // whether this call logged.
        const int before = tv::Log::CountCaptured("Ride speed");
        EXPECT_EQ(ScrollTexture::RideSpeed(), c.speed) << c.what;
        EXPECT_EQ(scroll->scrollSpeed, c.speed) << c.what << ": the copy is kept";
        EXPECT_EQ(tv::Log::CountCaptured("Ride speed") > before, c.logged) << c.what;
    }
    ScrollTexture::instance.Reset();
    // There is no scroller to hold the copy now, and no manager or bike since the last case, yet
    // the answer is still 1.
    EXPECT_EQ(ScrollTexture::RideSpeed(), 1.0f);
}

TEST_F(Road, TextureScrollsByTheFrameTimeAndPausesWhileRoadPiecesSlide) {
    RoadTransition change;
    change.transitionRoadObject = PutTemplate("Test/Ride/Joining", RoadPieceJson("Joining"));
    change.newRoadObject = PutTemplate("Test/Ride/Town", RoadPieceJson("Town"));
    // The joining piece appears at -93.35, which is 100 units from the resting place at 6.65.
    RoadTransitions* road = Sequencer({-93.35f, 0, 0}, {change});
    Frames(3);
    EXPECT_EQ(scroller->scrollSpeed, kSpeed);
    EXPECT_EQ(road->scrollSpeed, 7 * kSpeed);
    ASSERT_TRUE(road->roadTransition);
    int frames = 0;
    // The limit of 400 frames stops the loop if the road change does not end; the assertion after
    // it then fails.
    while (road->roadTransition && frames++ < 400) {
        Frame();
        if (road->roadTransition) {
            // While the pieces themselves move, scrolling the texture as well would add a second
            // motion to the road, so the offset must stay at 0.
            ASSERT_EQ(material->mainTextureOffset.x, 0.0f) << "frame " << frames;
        }
    }
    ASSERT_FALSE(road->roadTransition);
    const float unit = kDt * kSpeed;
    float last = material->mainTextureOffset.x;
    int calls = 0;
    for (int f = 0; f < 50; ++f) {
        Frame();
        const float step = material->mainTextureOffset.x - last;
        last = material->mainTextureOffset.x;
        // The scroll runs on its own 0.025 s beat, so some frames have no move. Those that do must
        // advance by one frame's time, not by the length of the beat.
        if (step > 0) {
            EXPECT_NEAR(step, unit, 1e-4f);
            ++calls;
        }
    }
    EXPECT_GE(calls, 35) << "every 0.025 s, by the frame's time";
    EXPECT_EQ(material->mainTextureOffset.y, 0.3f);
    // Disabling puts x back to 0, so a shared material does not keep the offset. The y offset
    // stays as it was set.
    scroller->SetEnabled(false);
    EXPECT_EQ(material->mainTextureOffset.x, 0.0f);
    EXPECT_EQ(material->mainTextureOffset.y, 0.3f);
}

TEST_F(Road, RoadChangeSlidesTheJoiningPieceThenTheNewPiece) {
    const RoadTransition change = Change("RoadRiver", 3);
    RoadTransition maskOnly;
    maskOnly.environmentMask = 4;
    RoadTransitions* road = Sequencer({-93.35f, 0, 0}, {change, maskOnly});
    // -1 means that no step has begun and the start mask still applies.
    EXPECT_EQ(road->transitionIndex, -1);
    Frames(2);
    ASSERT_EQ(road->transitionIndex, 0);
    // roadTransition stays true for the whole change, while transitionStart is true only as long
    // as the joining piece slides in.
    ASSERT_TRUE(road->roadTransition && road->transitionStart);
    tv::SceneObject* joining = road->newRoadObject.get();
    ASSERT_NE(joining, nullptr);
    EXPECT_EQ(joining->name, "Joining(Clone)");

    // The joining piece and the start piece slide together at 7 times the ride speed.
    tv::SceneObject* start = road->currentRoadObject.get();
    const float x0 = joining->transform().position().x, s0 = start->transform().position().x;
    Frame();
    EXPECT_NEAR(joining->transform().position().x - x0, kDt * 7 * kSpeed, 1e-4f);
    EXPECT_NEAR(start->transform().position().x - s0, kDt * 7 * kSpeed, 1e-4f);

    int frames = 0;
    while (road->transitionStart && frames++ < 200) Frame();
    ASSERT_FALSE(road->transitionStart);
    // Exact, because the piece is set to 6.65 on arrival and does not stop wherever its last frame
    // took it.
    EXPECT_EQ(joining->transform().position().x, 6.65f);
    EXPECT_EQ(road->currentRoadObject.get(), joining);
    EXPECT_EQ(Named("Start road"), 0) << "the old piece goes";
    // As soon as the joining piece is current, the piece after it is made and begins to slide,
    // still within the same change.
    ASSERT_NE(road->newRoadObject, nullptr);
    EXPECT_EQ(road->newRoadObject->name, "RoadRiver(Clone)");
    EXPECT_TRUE(road->roadTransition);

    tv::SceneObject* river = road->newRoadObject.get();
    frames = 0;
    while (road->roadTransition && frames++ < 200) Frame();
    ASSERT_FALSE(road->roadTransition);
    EXPECT_EQ(river->transform().position().x, 6.65f);
    EXPECT_EQ(road->currentRoadObject.get(), river);
    // Gives the joining piece time to be removed and the sequence time to take the next step.
    Frames(2);
    EXPECT_EQ(Named("Joining(Clone)"), 0);
    EXPECT_EQ(Named("RoadRiver(Clone)"), 1);
    EXPECT_EQ(road->transitionIndex, 1) << "the sequence goes on to the next step";
    // A step without road pieces only changes the mask and stays.
    Frames(100);
    EXPECT_EQ(road->transitionIndex, 1);
    EXPECT_FALSE(road->roadTransition);

    // The water beside the road is there while a river piece is.
    tv::SceneObject* water = scene->CreateRoot("water");
    road->water = water;
    road->roadPartsWithWater = {"RoadLake", "RoadRiver"};
    // The current piece is the clone "RoadRiver(Clone)" while the list holds the plain template
    // name, so the clone's ending must not prevent a match. The matching name comes second, so the
    // search has to go past the first entry.
    road->checkWater();
    EXPECT_TRUE(water->activeSelf());
    road->roadPartsWithWater = {"RoadLake"};
    road->checkWater();
    EXPECT_FALSE(water->activeSelf());
}

TEST_F(Road, JoiningPieceThatStartsInPlaceSnapsTheNextFrame) {
    RoadTransition change;
    // A delay far longer than the slides, to show that the pieces and the wait for the next step
    // run separately.
    change.minDelay = 5;
    change.maxDelay = 6;
    change.transitionRoadObject = PutTemplate("Test/Ride/Joining", RoadPieceJson("Joining"));
    change.newRoadObject = PutTemplate("Test/Ride/Town", RoadPieceJson("Town"));
    // 9 is already past the resting place at 6.65, so there is no distance to slide. The piece
    // keeps this x for the frame it is made in and is pulled back in the next.
    RoadTransitions* road = Sequencer({9.0f, 0, 0}, {change});
    Frames(2);
    ASSERT_TRUE(road->transitionStart);
    tv::SceneObject* joining = road->newRoadObject.get();
    ASSERT_NE(joining, nullptr);
    EXPECT_EQ(joining->transform().position().x, 9.0f);
    Frame();
    EXPECT_FALSE(road->transitionStart);
    EXPECT_EQ(joining->transform().position().x, 6.65f);
    EXPECT_EQ(road->currentRoadObject.get(), joining);
    ASSERT_NE(road->newRoadObject, nullptr) << "the new piece is made at once";
    EXPECT_EQ(road->newRoadObject->name, "Town(Clone)");
    Frame();
    EXPECT_FALSE(road->roadTransition);
    EXPECT_EQ(road->currentRoadObject->transform().position().x, 6.65f);
    EXPECT_TRUE(road->NextStep) << "the step's delay is still running";
}

TEST_F(Road, NoStartPieceKeepsTheStartMask) {
    RoadTransition change;
    change.environmentMask = 0;
    // The sole step has an empty mask. If the sequence began without a start piece, nothing would
    // spawn and the count below would be 0, not 2.
    RoadTransitions* road = Sequencer({-100, 0, 0}, {change}, false);
    road->startEnvironmentMask = 1;
    Frames(10);
    EXPECT_EQ(road->transitionIndex, -1);
    auto tree = PutTemplate("Test/Ride/Tree", SceneryJson("Tree", {"Oak"}));
    EnvironmentSpawner* e = QuietScenery({tree}, road);
    e->Spawn();
    EXPECT_EQ(e->CreatedCount(), 2);
}

TEST_F(Road, MaskOfTheCurrentStepChoosesTheScenery) {
    auto tree = PutTemplate("Test/Ride/Tree", SceneryJson("Tree", {"Oak"}));
    // With 33 templates the last has index 32, one more than an int has bits. It shares bit 0 with
    // the first, so mask 1 allows both 0 and 32.
    std::vector<std::shared_ptr<tv::Template>> objects(33, tree);
    tv::SceneObject* holderRoad = scene->CreateRoot("Sequencer holder");
    // An inactive sequencer does not advance, so transitionIndex stays where each case puts it.
    holderRoad->SetActive(false);
    auto* road = holderRoad->AddComponent<RoadTransitions>();
    road->startEnvironmentMask = 1 << 1;
    road->roadTransitions.resize(3);
    road->roadTransitions[0].environmentMask = 0;
    road->roadTransitions[1].environmentMask = 1;
    // The shift is done unsigned because bit 31 is the sign bit of an int. The mask is then
    // negative and must still select template 31.
    road->roadTransitions[2].environmentMask = static_cast<int>(1u << 31);
    struct Case {
        int step;
        std::set<int> allowed;
    } cases[] = {{-1, {1}}, {0, {}}, {1, {0, 32}}, {2, {31}}};
    for (const auto& c : cases) {
        EnvironmentSpawner* e = QuietScenery(objects, road);
        road->transitionIndex = c.step;
        // Each call draws a template at random, so forty calls make it very likely that both
        // permitted ones turn up in the third case.
        for (int i = 0; i < 40; ++i) e->Spawn();
        std::map<int, int> made;
        for (MoveObject* m : Pieces()) ++made[m->PoolID];
        std::set<int> seen;
        for (auto& [id, n] : made) seen.insert(id);
        EXPECT_EQ(seen, c.allowed) << "step " << c.step;
        EXPECT_EQ(e->CreatedCount(), c.allowed.empty() ? 0 : 80) << "two pieces per spawn";
        // Pieces left over would be counted in the next case.
        for (MoveObject* m : Pieces()) tv::SceneObject::DestroyImmediate(m->gameObject());
        tv::SceneObject::DestroyImmediate(e->gameObject());
    }
}

// Scenery follows the road, not the step: while a road change slides in, a piece spawned beside
// the old stretch is of the old stretch, one that would stand across both stretches is not made,
// and the new stretch's scenery comes with the new stretch.
TEST_F(Road, SceneryBesideARoadChangeMatchesThePieceItStandsBy) {
    const RoadTransition change = Change("Lake", 1 << 1);
    // Appearing 400 units before its resting place, the joining piece takes long enough that
    // scenery can be tested in the middle of the slide.
    RoadTransitions* road = Sequencer({6.65f - 400.0f, 0, 0}, {change});
    road->startEnvironmentMask = 1 << 0;
    auto houses = PutTemplate("Test/Ride/Houses", SceneryJson("Houses", {"Row"}));
    auto lamps = PutTemplate("Test/Ride/Lamps", SceneryJson("Lamps", {"Posts"}));
    EnvironmentSpawner* e = QuietScenery({houses, lamps}, road);
    auto spawned = [&] {
        // Twenty draws between two templates, so one that should be barred would almost surely
        // show. The pieces are destroyed afterwards to leave the road empty for the next call.
        for (int i = 0; i < 20; ++i) e->Spawn();
        std::set<int> ids;
        for (MoveObject* m : Pieces()) {
            ids.insert(m->PoolID);
            tv::SceneObject::DestroyImmediate(m->gameObject());
        }
        return ids;
    };
    Frames(2);
    ASSERT_TRUE(road->roadTransition && road->transitionStart);
    // -140 is where scenery from the spawn points at -100 ends up. The joining piece begins at
    // -393.35 and reaches backwards, so the start piece is still beside that place.
    EXPECT_EQ(road->MaskAt(-140.0f), 1 << 0);
    EXPECT_EQ(spawned(), (std::set<int>{0})) << "the joining piece is still far off";

    int frames = 0;
    while (road->transitionStart && frames++ < 2000) Frame();
    ASSERT_FALSE(road->transitionStart);
    // The joining piece rests under the bike: the old look in its front half, the new behind.
    EXPECT_EQ(road->MaskAt(-100.0f), 1 << 0);
    EXPECT_EQ(road->MaskAt(-300.0f), 1 << 1);
    EXPECT_EQ(spawned(), (std::set<int>{})) << "no piece across the two stretches";

    while (road->roadTransition && road->currentRoadObject->transform().position().x < 170.0f && frames++ < 4000) Frame();
    // The change must still be running, to prove that the scenery turns with the stretch and not
    // at the end of the change. With the joining piece's root at about 170 its middle is near -30,
    // so -140 is already well inside the new look.
    ASSERT_TRUE(road->roadTransition);
    EXPECT_EQ(spawned(), (std::set<int>{1})) << "the new stretch has come beside the spawn point";
    while (road->roadTransition && frames++ < 4000) Frame();
    ASSERT_FALSE(road->roadTransition);
    EXPECT_EQ(spawned(), (std::set<int>{1}));
}

// Under a look with the street lights on, a piece shows its variant's night lights (lit windows,
// pools of lamp light); under any other it hides them, also when it is used again.
TEST_F(Road, NightLightsShowOnlyWhileTheStreetLightsAreOn) {
    nlohmann::json j = SceneryJson("Houses", {"Row"});
    // The lights are a child of the variant and are off in the template, so it is the piece that
    // has to switch them on.
    j["children"][0]["children"] = nlohmann::json::array({{{"name", "night lights"}, {"active", false}}});
    auto houses = PutTemplate("Test/Ride/LitHouses", j);
    EnvironmentSpawner* e = QuietScenery({houses}, nullptr);
    // The first turn makes two pieces and the later ones take them from the pool, so both
    // switching off and switching on again are tested on used pieces.
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        Manager::lightsOn = on;
        e->Spawn();
        Frames(1);
        for (MoveObject* m : Pieces()) {
            if (!m->gameObject()->activeSelf()) continue;
            tv::SceneObject* night = m->gameObject()->Find("Row/night lights");
            ASSERT_NE(night, nullptr);
            EXPECT_EQ(night->activeSelf(), on);
            // back into the pool, as at the end of its way
            EnvironmentSpawner::AviliableObject[0].objects.emplace_back(m->gameObject());
            m->gameObject()->SetActive(false);
        }
    }
    // The flag is static and would light the scenery of later tests.
    Manager::lightsOn = false;
}

TEST_F(Road, SceneryPiecesMoveReturnAtThirtyFiveAndAreReusedOldestFirst) {
    auto tree = PutTemplate("Test/Ride/Tree", SceneryJson("Tree", {"Oak", "Pine"}));
    EnvironmentSpawner* e = QuietScenery({tree}, nullptr);
    e->Spawn();
    // A frame of zero time lets the pieces start up without moving, so the exact positions can be
    // compared.
    Frame(0.0f);
    std::vector<MoveObject*> first = Pieces();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->transform().position(), tv::Vec3(-140, 0, -13));
    EXPECT_EQ(first[1]->transform().position(), tv::Vec3(-140, 0, 13));
    const float x0 = first[0]->transform().position().x;
    Frame();
    // Scenery moves at 6 times the ride speed, a little slower than the 7 times of sliding road
    // pieces.
    EXPECT_NEAR(first[0]->transform().position().x - x0, kDt * kSpeed * 6, 1e-4f);
    for (MoveObject* m : first) {
        tv::Vec3 p = m->transform().position();
        // Just short of the limit of 35, so the two frames that follow show the piece staying and
        // then leaving.
        p.x = 34.9f;
        m->transform().SetPosition(p);
    }
    Frame();
    EXPECT_TRUE(first[0]->gameObject()->activeSelf()) << "35 is not past yet at 34.9 + one step";
    Frame();
    EXPECT_FALSE(first[0]->gameObject()->activeSelf());
    EXPECT_FALSE(first[1]->gameObject()->activeSelf());
    EXPECT_EQ(e->PooledCount(), 2);
    // Both pieces come from the pool, so the created count stays at 2 and the pool is empty again.
    // Pieces are handed out in the order in which they returned.
    e->Spawn();
    EXPECT_EQ(e->CreatedCount(), 2);
    EXPECT_EQ(e->PooledCount(), 0);
    EXPECT_TRUE(first[0]->gameObject()->activeSelf());
    EXPECT_EQ(first[0]->transform().position(), tv::Vec3(-140, 0, -13)) << "the oldest goes to the first point";
    EXPECT_EQ(first[1]->transform().position(), tv::Vec3(-140, 0, 13));
    int shown = 0;
    for (auto& v : first[0]->prefsIn) shown += v->activeSelf();
    // The template has two variants, and a reused piece must hide the one it does not show.
    EXPECT_EQ(shown, 1);
}

TEST_F(Road, VariantNamesDecideTurnMirrorAndLongerWait) {
    struct Case {
        const char* piece;
        const char* variant;
        float z;
        bool quarterTurn; // any of 0, 90, 180, 270 (else: the yaw below)
        float yaw;
        tv::Vec3 scale;
        bool longer;
    } cases[] = {
        {"Tree", "Oak", 13, false, 0, {1, 1, 1}, false},
        {"Tree", "Oak", -13, false, 180, {1, 1, 1}, false},
        {"House", "House90", 13, true, 0, {1, 1, 1}, false},
        {"House", "House90_2", -13, true, 0, {1, 1, 1}, false},
        {"Barn", "Barn2", -13, false, 30, {-1, 1, -1}, true},
        {"Industrial", "Hall2", 13, false, 30, {-1, 1, 1}, true},
        {"Farm", "Barn2", 13, false, 30, {1, 1, 1}, true},
    };
    for (const auto& c : cases) {
        auto j = SceneryJson(c.piece, {c.variant});
        j["rot"] = {0, 30, 0};
        j["scale"] = {2, 2, 2};
        auto t = PutTemplate(std::string("Test/Ride/") + c.piece + c.variant, j);
        // Static and left over from the case before, so it is cleared before the first piece of
        // each case.
        EnvironmentSpawner::LongerWait = false;
        std::set<int> yaws;
        // Repeated so that all four quarter turns come up; for the other variants the result must
        // be the same each time.
        for (int i = 0; i < 24; ++i) {
            tv::SceneObject* o = tv::SceneLoader::Instantiate(t);
            // The position has to be set before the first frame, because the piece picks its turn
            // and mirror from its z when it starts.
            o->transform().SetPosition({-140, 0, c.z});
            Frame(0.0f);
            auto* m = o->GetComponent<MoveObject>();
            ASSERT_TRUE(m->prefsIn[0]->activeSelf()) << "a single variant is shown";
            const float y = Yaw(o->transform());
            yaws.insert(static_cast<int>(std::lround(y)));
            if (!c.quarterTurn) {
                EXPECT_NEAR(y, c.yaw, 0.01f) << c.variant << " z " << c.z;
            }
            if (c.quarterTurn || !c.longer) EXPECT_EQ(o->transform().localScale, tv::Vec3(2, 2, 2)) << c.variant;
            else EXPECT_EQ(o->transform().localScale, c.scale) << c.piece << " " << c.variant << " z " << c.z;
            EXPECT_EQ(EnvironmentSpawner::LongerWait, c.longer) << c.variant;
            tv::SceneObject::DestroyImmediate(o);
        }
        if (c.quarterTurn) {
            EXPECT_EQ(yaws, (std::set<int>{0, 90, 180, 270})) << c.variant;
        }
    }
}

// A piece mirrored for a long variant shows its own scale again when a later use picks another.
TEST_F(Road, AMirrorDoesNotCarryIntoTheNextVariant) {
    auto j = SceneryJson("Barn", {"Barn2", "Oak"});
    j["scale"] = {2, 2, 2};
    tv::SceneObject* o = tv::SceneLoader::Instantiate(PutTemplate("Test/Ride/BarnOrOak", j));
    o->transform().SetPosition({-140, 0, -13});
    Frame(0.0f);
    auto* m = o->GetComponent<MoveObject>();
    bool mirrored = false, plainAfterMirror = false;
    for (int i = 0; i < 64 && !plainAfterMirror; ++i) {
        // Draws a variant again on the same object, as a later use from the pool would. The loop
        // waits for the long variant and then the plain one, since only that order can reveal a
        // mirror left behind.
        m->SetObject();
        const bool longVariant = m->prefsIn[0]->activeSelf();
        if (longVariant) {
            EXPECT_EQ(o->transform().localScale, tv::Vec3(-1, 1, -1));
            mirrored = true;
        } else if (mirrored) {
            EXPECT_EQ(o->transform().localScale, tv::Vec3(2, 2, 2));
            plainAfterMirror = true;
        }
    }
    EXPECT_TRUE(plainAfterMirror) << "the draw never gave the plain variant after the long one";
}

// Whole spawner: the spawn pause is 14.9 / speed, twice that after a "2" variant; the speed
// lines start at 5 s and ramp up to 200.
TEST_F(Road, SceneryWavesAndSpeedLines) {
    for (const char* variant : {"Oak", "Row2"}) {
        // The fixture prepared one scene, but the test needs a fresh one for each variant. The
        // static pool, the scroller and the game time are cleared too, or the second run would
        // begin with the first run's pieces and clock.
        tv::SceneManager::Reset();
        EnvironmentSpawner::AviliableObject.clear();
        scene = tv::SceneManager::NewEmptyScene("Village");
        holder = scene->CreateRoot("Holder");
        holder->SetActive(false);
        bike = holder->AddComponent<CarControls>();
        bike->highSpeed = static_cast<int>(kSpeed);
        CarControls::instance = bike;
        ScrollTexture::instance.Reset();
        tv::Time::Reset();

        auto t = PutTemplate(std::string("Test/Ride/Wave") + variant, SceneryJson("Piece", {variant}));
        tv::SceneObject* lines = scene->CreateRoot("Speed lines");
        auto* ps = lines->AddComponent<tv::ParticleSystem>();
        ps->speed = {5, 5};
        tv::SceneObject* o = scene->CreateRoot("Environment");
        auto* e = o->AddComponent<EnvironmentSpawner>();
        e->Psrt = ps;
        // Far back, so that pieces take longer to reach the end and return. A reused piece would
        // not raise CreatedCount, which is how the loop below notices a spawn.
        e->spawnPos1 = {-460, 0, -13};
        e->spawnPos2 = {-460, 0, 13};
        // Equal lower and upper limits leave nothing to chance: three spawns in a wave and half a
        // second between waves.
        e->minObjectsPerWave = e->maxObjectsPerWave = 3;
        e->minWaveWait = e->maxWaveWait = 0.5f;
        e->objects = {t};
        std::vector<float> spawnTimes;
        std::map<int, float> lineSpeedAt;
        int made = 0;
        for (int f = 0; f < 1250; ++f) {
            Frame();
            if (e->CreatedCount() != made) {
                made = e->CreatedCount();
                spawnTimes.push_back(tv::Time::time);
            }
            // Taken at the end of each block of fifty frames: frame index 199 fills entry 4, and
            // index 1249 fills entry 25.
            if (f % 50 == 49) lineSpeedAt[(f + 1) / 50] = ps->speed.x;
        }
        const bool longer = std::string(variant) == "Row2";
        const float pause = 14.9f / kSpeed * (longer ? 2.0f : 1.0f);
        ASSERT_GE(spawnTimes.size(), 3u) << variant;
        // Half a second of wave pause plus a couple of frames for starting up.
        EXPECT_NEAR(spawnTimes[0], 0.54f, 0.05f) << variant << ": the first wave after one wave pause";
        EXPECT_NEAR(spawnTimes[1] - spawnTimes[0], pause, 0.05f) << variant;
        EXPECT_NEAR(spawnTimes[2] - spawnTimes[1], pause, 0.05f) << variant;
        EXPECT_EQ(lineSpeedAt[4], 5.0f);
        // From here the speed is ten times one more than the entry: 70 at 6, 80 at 7 and 190 at
        // 18. It reaches 200 at 19 and is held there.
        EXPECT_EQ(lineSpeedAt[6], 70.0f);
        EXPECT_EQ(lineSpeedAt[7], 80.0f);
        EXPECT_EQ(lineSpeedAt[18], 190.0f);
        EXPECT_EQ(lineSpeedAt[19], 200.0f);
        EXPECT_EQ(lineSpeedAt[25], 200.0f);
    }
}

TEST_F(Road, BoatsStartInTheirRangesAndDriftAlongTheRiver) {
    auto boat = PutTemplate("Test/Ride/Boat", {{"name", "Boat"}});
    struct Case {
        int minBoats, maxBoats;
        size_t made;
    } cases[] = {{300, 301, 300}, {0, 1, 0}, {-3, 0, 0}};
    for (const auto& c : cases) {
        tv::SceneObject* river = scene->CreateRoot("River");
        river->transform().localPosition = {5, 1, 2};
        river->transform().SetEulerAngles({0, 90, 0});
        auto* rb = river->AddComponent<RiverBoats>();
        rb->boats = {boat};
        rb->minBoats = c.minBoats;
        rb->maxBoats = c.maxBoats;
        // Zero time, so the boats are made but have not drifted when their places are read.
        Frame(0.0f);
        ASSERT_EQ(rb->moveBoats.size(), c.made);
        std::set<int> xs, zs;
        for (auto& b : rb->moveBoats) {
            ASSERT_EQ(b->parent(), river);
            const tv::Vec3 p = b->transform().position();
            EXPECT_NEAR(p.y, -8.85f, 1e-4f);
            EXPECT_NEAR(p.x, std::round(p.x), 1e-3f);
            EXPECT_NEAR(p.z, std::round(p.z), 1e-3f);
            xs.insert(static_cast<int>(std::lround(p.x)));
            zs.insert(static_cast<int>(std::lround(p.z)));
        }
        if (c.made) {
            EXPECT_EQ(*xs.begin(), -110);
            EXPECT_EQ(*xs.rbegin(), -81);
            EXPECT_GE(*zs.begin(), -100);
            EXPECT_LE(*zs.rbegin(), 99);
            tv::SceneObject* b = rb->moveBoats[0].get();
            const tv::Vec3 before = b->transform().position();
            Frame();
            // The river's forward (world +x at yaw 90) taken in the boat's frame, also turned 90.
            const tv::Vec3 moved = b->transform().position() - before;
            EXPECT_NEAR(moved.z, -kDt * 15, 1e-3f);
            EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
        }
        tv::SceneObject::DestroyImmediate(river);
    }
}

TEST_F(Road, StepsAreReadFromTheSceneFile) {
    // The steps name their pieces by path, so the templates have to be stored before the scene
    // text is read.
    PutTemplate("Test/Ride/Joining", RoadPieceJson("Joining"));
    PutTemplate("Test/Ride/Town", RoadPieceJson("Town"));
    using nlohmann::json;
    json good = {{"name", "Road manager"},
                 {"components", json::array({{{"type", "RoadTransitions"},
                                              {"startEnvironmentMask", 5},
                                              {"roadTransitions", json::array({
                                                  {{"minDelay", 2}, {"maxDelay", 4}, {"environmentMask", 6},
                                                   {"transitionRoadObject", "Test/Ride/Joining"},
                                                   {"newRoadObject", "Test/Ride/Town"}},
                                                  {{"minDelay", 1}, {"maxDelay", 2}, {"environmentMask", 1}},
                                              })}}})}};
    tv::SceneObject* o = tv::SceneLoader::InstantiateJson(good, nullptr);
    ASSERT_NE(o, nullptr);
    auto* road = o->GetComponent<RoadTransitions>();
    ASSERT_EQ(road->roadTransitions.size(), 2u);
    EXPECT_EQ(road->roadTransitions[0].maxDelay, 4);
    EXPECT_EQ(road->roadTransitions[0].environmentMask, 6);
    ASSERT_NE(road->roadTransitions[0].newRoadObject, nullptr);
    EXPECT_EQ(road->roadTransitions[0].newRoadObject->name, "Town");
    // The second step names no pieces, which is permitted and leaves null references: a step that
    // changes only the mask.
    EXPECT_EQ(road->roadTransitions[1].transitionRoadObject, nullptr);
    // Reading the object is enough to set the shared instance; no frame has run yet.
    EXPECT_EQ(RoadTransitions::Instance.get(), road);

    // A delay that is text, a negative delay, a piece given as a number and an unknown key.
    for (json bad : {json{{"minDelay", "soon"}}, json{{"maxDelay", -1}}, json{{"newRoadObject", 3}}, json{{"speed", 1}}}) {
        json j = good;
        j["components"][0]["roadTransitions"] = json::array({bad});
        const int errors = tv::Log::CountCaptured("roadTransitions");
        tv::SceneObject* b = tv::SceneLoader::InstantiateJson(j, nullptr, "bad.json");
        EXPECT_GT(tv::Log::CountCaptured("roadTransitions") + tv::Log::CountCaptured("bad.json"), errors) << bad.dump();
        // A rejected step may still leave an object behind, so it is removed before the next case.
        if (b) tv::SceneObject::DestroyImmediate(b);
    }
}

} // namespace
