/*
 * Tests how the workshop building is put together from the selections stored in Career. The
 * fixture registers an empty template for each piece and tool station, so tests can follow by name
 * which objects hang under the workshop and which wait in the pool. Usually a test sets
 * selections, calls Building::Create or SetElement, and compares the children, the written-back
 * fields and the bike stand's height. The last test leaves the fixture aside and checks that the
 * real content has each of these names.
 */
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Render.h"
#include "game/career/Building.h"
#include "game/career/BuildingData.h"
#include "game/career/BuildingElementData.h"
#include "game/career/Career.h"
#include "game/core/Content.h"
#include "game/core/Player.h"
#include "game/core/PoolManager.h"
#include "game/minigames/Tool.h"
#include "game/minigames/ToolData.h"
#include "game/workshop/RegisterWorkshop.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Workshop.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using Type = BuildingElementType;

// The middle of a piece's name, between the building's prefix and the variant number, as in
// "W1_Brama1".
const char* const kParts[] = {"Brama", "Podloga", "Sciana", "Sufit", "Szafy", "Wentylacja"};
const Type kGroups[] = {Type::Door, Type::Floor, Type::Wall, Type::Ceiling, Type::Cabinets, Type::Ventilation};

// Builds a template in memory, so no content file is needed.
std::shared_ptr<tv::Template> Prefab(const std::string& name, tv::Json json) {
    auto t = std::make_shared<tv::Template>();
    t->name = name;
    t->json = std::move(json);
    return t;
}

void ResetSelections() {
    // Stored selections count from 1, while Building::mSelected is an index from 0, so both of
    // these mean the first building.
    Career::mWorkshopSet = 1;
    for (int* f : {&Career::mDoorSetW1, &Career::mFloorSetW1, &Career::mWallSetW1, &Career::mCeilingSetW1,
                   &Career::mCabinetsSetW1, &Career::mVentilationSetW1, &Career::mDoorSetW2, &Career::mFloorSetW2,
                   &Career::mWallSetW2, &Career::mCeilingSetW2, &Career::mCabinetsSetW2, &Career::mVentilationSetW2,
                   &Career::mToolboxSet, &Career::mVulcanizationSet})
        *f = 1;
    Building::mSelected = 0;
    Building::MotorToMoveUp = 0;
}

// A workshop object and a pool in an empty scene; every piece of both buildings and every tool
// station as an empty template of its name, so the pool and the lookups can be watched.
class BuildingScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters. The component types are registered before any component is added, and
        // the data tables are filled before Career::Init, which runs on emptied lists.
        tv::Log::SetEcho(false);
        tv::SceneManager::Reset();
        tv::SceneLoader::Install();
        tv::RegisterRenderTypes();
        RegisterWorkshopTypes();
        Player::ResetToDefaults();
        tv::SceneManager::NewEmptyScene("Main");
        ToolData::Init();
        BuildingData::Init();
        BuildingElementData::Init();
        Career::mTools.clear();
        Career::mBuildings.clear();
        Career::Init();
        ResetSelections();
        Content::Init();
        // Drops the tools Content::Init may have loaded, so only the empty templates put in below
        // can be found.
        Content::mTools.clear();
        for (const char* kind : {"Narzedzia", "Wulkanizacja"})
            for (int i = 1; i <= 3; ++i) Put(kind + std::to_string(i), "", true);
        for (int b = 1; b <= 2; ++b) {
            // For each building, eighteen variants, the details and a marker set are stored under
            // the paths the assembly looks up.
            const std::string w = "W" + std::to_string(b) + "_";
            for (const char* part : kParts)
                for (int i = 1; i <= 3; ++i) Put(w + part + std::to_string(i), "Workshops/W" + std::to_string(b) + "/");
            Put(w + "Detale1", "Workshops/W" + std::to_string(b) + "/");
            // The two buildings get different marker positions, so a station's place tells whose
            // markers were used.
            const double x = b == 1 ? -6.9 : -9.9;
            tv::Resources::Put("Workshops/W" + std::to_string(b) + "/" + w + "Marker_poz",
                               Prefab(w + "Marker_poz",
                                      {{"name", w + "Marker_poz"},
                                       {"children", {{{"name", "Narzedzia_poz"}, {"pos", {x, 0, 2.8}}},
                                                     {{"name", "Wulkanizacja_poz"}, {"pos", {-x, 0, 0.4}}}}}}));
        }
        pool = tv::SceneManager::ActiveScene()->CreateRoot("Pool");
        workshop = tv::SceneManager::ActiveScene()->CreateRoot("Workshop")->AddComponent<Workshop>();
        // The building code is static and reaches the workshop through the player, so this must be
        // set before Create.
        Player::mWorkshop.Reset(workshop);
        // Capture starts after the setup, so only messages from the test itself are counted.
        tv::Log::BeginCapture();
    }
    void TearDown() override {
        tv::Log::EndCapture();
        Content::mTools.clear();
        Career::mTools.clear();
        Career::mBuildings.clear();
        ResetSelections();
        // The references are cleared before the scene is reset, since the objects they point to go
        // away with it.
        Player::mWorkshop.Reset();
        Player::mCar.Reset();
        tv::SceneManager::Reset();
        // Removes the empty templates from the cache so they cannot hide the real content from a
        // later test.
        tv::Resources::ClearCache();
    }

    // Tool stations are found in Content's list, building pieces in the resources under folder and
    // name, so a template goes to one place or the other.
    static void Put(const std::string& name, const std::string& folder, bool tool = false) {
        auto t = Prefab(name, {{"name", name}});
        if (tool) Content::mTools.push_back(t);
        else tv::Resources::Put(folder + name, t);
    }

    std::set<std::string> Pieces() const {
        std::set<std::string> names;
        for (const auto& c : workshop->gameObject()->children()) names.insert(c->name);
        return names;
    }
    tv::SceneObject* Piece(const std::string& name) const {
        for (const auto& c : workshop->gameObject()->children())
            if (c->name == name) return c.get();
        return nullptr;
    }
    // Only an inactive child counts as pooled; a piece in use hangs under the workshop instead.
    tv::SceneObject* Pooled(const std::string& name) const {
        for (const auto& c : pool->children())
            if (c->name == name && !c->activeSelf()) return c.get();
        return nullptr;
    }

    tv::SceneObject* pool = nullptr;
    Workshop* workshop = nullptr;
};

TEST_F(BuildingScene, AFreshGameAssemblesTheFirstBuildingWithItsFreeVariants) {
    Building::Create();
    // One variant of each of the six parts, plus the details, the marker set and the two stations.
    const std::set<std::string> expected = {"W1_Brama1",      "W1_Podloga1", "W1_Sciana1",    "W1_Sufit1",
                                            "W1_Szafy1",      "W1_Wentylacja1", "W1_Detale1", "W1_Marker_poz",
                                            "Narzedzia1",     "Wulkanizacja1"};
    EXPECT_EQ(Pieces(), expected);
    EXPECT_EQ(Building::MotorToMoveUp, 0);
    EXPECT_EQ(Building::mSelected, 0);
    EXPECT_EQ(workshop->mBuilding, Career::mBuildings[0]);
    ASSERT_TRUE(workshop->mToolsMarker && workshop->mVulcanizationMarker);
    // The station stands at the position of its place in the marker set, here -6.9 and 2.8 for the
    // first building.
    EXPECT_EQ(Piece("Narzedzia1")->transform().position(), tv::Vec3(-6.9f, 0, 2.8f));
    EXPECT_EQ(Piece("Wulkanizacja1")->transform().position(), tv::Vec3(6.9f, 0, 0.4f));
    // The assembly writes every selection back unchanged.
    EXPECT_EQ(Career::mDoorSetW1, 1);
    EXPECT_EQ(Career::mVentilationSetW1, 1);
    EXPECT_EQ(Career::mWorkshopSet, 1);
}

TEST_F(BuildingScene, SwitchingBuildingsSwapsEveryPieceAndKeepsEachBuildingsSelections) {
    Career::mDoorSetW1 = 3;
    Career::mWallSetW1 = 2;
    Career::mToolboxSet = 2;
    Building::Create();
    // Kept to prove later that switching back brings this very object out of the pool and not a
    // new copy.
    tv::SceneObject* door1 = Piece("W1_Brama3");
    ASSERT_NE(door1, nullptr);

    Career::mDoorSetW2 = 2;
    Career::mCeilingSetW2 = 3;
    Building::SetSelected(Career::mBuildings[1]);
    Building::Create();
    // The parts follow the second building's own fields, but the toolbox and vulcanization
    // selections are shared, so the toolbox stays at variant 2 in both buildings.
    const std::set<std::string> second = {"W2_Brama2",  "W2_Podloga1",   "W2_Sciana1", "W2_Sufit3",
                                          "W2_Szafy1",  "W2_Wentylacja1", "W2_Detale1", "W2_Marker_poz",
                                          "Narzedzia2", "Wulkanizacja1"};
    EXPECT_EQ(Pieces(), second);
    EXPECT_EQ(Career::mWorkshopSet, 2);
    EXPECT_EQ(Building::mSelected, 1);
    EXPECT_EQ(workshop->mBuilding, Career::mBuildings[1]);
    for (const char* name : {"W1_Brama3", "W1_Sciana2", "W1_Detale1", "W1_Marker_poz"})
        EXPECT_NE(Pooled(name), nullptr) << name;
    // The stations stand on the second building's own markers.
    EXPECT_EQ(Piece("Narzedzia2")->transform().position(), tv::Vec3(-9.9f, 0, 2.8f));
    // The stored ceiling selection is 3 and the getter counts from 0, hence 2.
    EXPECT_EQ(BuildingElement::GetSelectedGroupElement(Type::Ceiling), 2);

    Building::SetSelected(Career::mBuildings[0]);
    Building::Create();
    EXPECT_EQ(Piece("W1_Brama3"), door1) << "the pooled piece comes back";
    EXPECT_NE(Piece("W1_Sciana2"), nullptr);
    EXPECT_NE(Pooled("W2_Sufit3"), nullptr);
    // Going back to the first building must not touch what was chosen in the second.
    EXPECT_EQ(Career::mDoorSetW2, 2);
    EXPECT_EQ(Career::mCeilingSetW2, 3);
    EXPECT_EQ(Career::mDoorSetW1, 3);
}

TEST_F(BuildingScene, TheFloorOfTheSecondBuildingMovesTheBikeStand) {
    // Each floor selection of the second building is a lift height; the first building's lift never moves.
    tv::SceneObject* slots = tv::SceneManager::ActiveScene()->CreateRoot("Slots");
    // The slots stand at heights 0, 0.3 and 0.6, so the bike's height shows which floor variant
    // was applied.
    for (int i = 1; i <= 3; ++i) {
        tv::SceneObject* s = slots->CreateChild("Slot" + std::to_string(i));
        s->transform().SetPosition({0, 0.3f * static_cast<float>(i - 1), 0});
        workshop->Car2Pos.emplace_back(s);
    }
    tv::SceneObject* bike = tv::SceneManager::ActiveScene()->CreateRoot("Car_2");
    // The bike the player works on is the object that gets lifted, so the test needs one in place.
    Player::mCar.Reset(bike->AddComponent<SingleCar>());
    Building::Create();
    struct Case {
        int building, floor, motor;
        float bikeY;
    };
    // Building 2 with floor 3 gives motor 3 and height 0.6. The last two rows come after a lifted
    // stand, so they also show that the first building brings the bike back down to 0.
    const Case cases[] = {{2, 3, 3, 0.6f}, {2, 1, 1, 0.0f}, {2, 2, 2, 0.3f}, {1, 3, 0, 0.0f}, {1, 2, 0, 0.0f}};
    for (const Case& c : cases) {
        Building::SetSelected(Career::mBuildings[static_cast<size_t>(c.building - 1)]);
        // SetElement alone changes the piece, the stored selection and the lift; no Create is
        // needed in between.
        Building::SetElement(Type::Floor, c.floor);
        EXPECT_EQ(Building::MotorToMoveUp, c.motor) << "building " << c.building << " floor " << c.floor;
        EXPECT_NEAR(bike->transform().position().y, c.bikeY, 1e-4f) << "building " << c.building << " floor " << c.floor;
        EXPECT_EQ(c.building == 1 ? Career::mFloorSetW1 : Career::mFloorSetW2, c.floor);
        EXPECT_EQ(Pieces().count("W" + std::to_string(c.building) + "_Podloga" + std::to_string(c.floor)), 1u);
    }
    // Switching back to the second building lifts the stand to its stored floor again.
    Building::SetSelected(Career::mBuildings[1]);
    Building::Create();
    // The third row stored floor 2 for the second building, and the rows for the first building
    // did not overwrite it.
    EXPECT_EQ(Building::MotorToMoveUp, 2);
}

TEST_F(BuildingScene, PlacingTheSameSelectionAgainReusesThePooledPiece) {
    Building::Create();
    tv::SceneObject* wall = Piece("W1_Sciana1");
    ASSERT_NE(wall, nullptr);
    // Choosing the variant already in place must end with the same object, neither a copy nor an
    // empty spot.
    Building::SetElement(Type::Wall, 1);
    EXPECT_EQ(Piece("W1_Sciana1"), wall);
    Building::SetElement(Type::Wall, 2);
    EXPECT_EQ(Pooled("W1_Sciana1"), wall);
    Building::SetElement(Type::Wall, 1);
    EXPECT_EQ(Piece("W1_Sciana1"), wall);
    // Counts the wall pieces by name, so an old variant left under the workshop would make it more
    // than one.
    int walls = 0;
    for (const auto& name : Pieces()) walls += name.find("Sciana") != std::string::npos;
    EXPECT_EQ(walls, 1);
}

TEST_F(BuildingScene, ASelectionOutsideOneToThreeKeepsThePieceInPlace) {
    Career::mFloorSetW1 = 2;
    Building::Create();
    // One below, one above and a negative number. Each is refused with a message, while the old
    // floor and its stored selection stay.
    for (int bad : {0, 4, -1}) {
        Building::SetElement(Type::Floor, bad);
        EXPECT_EQ(Pieces().count("W1_Podloga2"), 1u) << bad;
        EXPECT_EQ(Career::mFloorSetW1, 2) << bad;
    }
    EXPECT_GE(tv::Log::CountCaptured("no selection"), 3);
}

TEST_F(BuildingScene, ABuildingNumberOutsideOneOrTwoAssemblesTheFirstBuilding) {
    // The number is corrected in Career too, so the stored value matches the building that was
    // assembled.
    Career::mWorkshopSet = 7;
    Building::Create();
    EXPECT_EQ(Career::mWorkshopSet, 1);
    EXPECT_EQ(Pieces().count("W1_Podloga1"), 1u);
    EXPECT_EQ(Pieces().count("W1_Marker_poz"), 1u);
}

TEST_F(BuildingScene, TheSelectedVariantOfAGroupIsReadFromTheBuildingInUse) {
    Building::Create();
    const auto& w1 = Career::mBuildings[0];
    const auto& w2 = Career::mBuildings[1];
    // An element's index counts from 0 and the stored field from 1, so index 2 of the doors is
    // stored as 3.
    BuildingElement::SetSelected(w1->mDoor[2]);
    EXPECT_EQ(Career::mDoorSetW1, 3);
    // An element of the other building writes the field of the building in use.
    BuildingElement::SetSelected(w2->mCabinets[1]);
    EXPECT_EQ(Career::mCabinetsSetW1, 2);
    EXPECT_EQ(Career::mCabinetsSetW2, 1);
    struct Case {
        Type type;
        int expected;
    };
    // The values read back count from 0 again: door 3 gives 2, cabinets 2 gives 1 and the
    // untouched floor gives 0. Types that have no selection of their own give -1.
    const Case cases[] = {{Type::Door, 2}, {Type::Cabinets, 1}, {Type::Floor, 0}, {Type::Details, -1}, {Type::None, -1},
                          {Type::Count, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(BuildingElement::GetSelectedGroupElement(c.type), c.expected) << static_cast<int>(c.type);
    // Choosing the building is enough to change the fields that are read, even before it is
    // assembled. Its cabinets are still at 1, which gives 0.
    Building::SetSelected(w2);
    EXPECT_EQ(BuildingElement::GetSelectedGroupElement(Type::Cabinets), 0);
}

TEST_F(BuildingScene, AMarkerSetWithoutItsPlacesLeavesTheMarkersEmpty) {
    // Replaces the marker set from the fixture with one that has no children, so the places for
    // both stations cannot be found.
    tv::Resources::Put("Workshops/W1/W1_Marker_poz", Prefab("W1_Marker_poz", {{"name", "W1_Marker_poz"}}));
    Building::Create();
    EXPECT_FALSE(workshop->mToolsMarker);
    EXPECT_FALSE(workshop->mVulcanizationMarker);
    // Without markers the station is still created, and the assembly carries on with the other
    // pieces.
    EXPECT_EQ(Pieces().count("Narzedzia1"), 1u);
    EXPECT_EQ(Pieces().count("W1_Detale1"), 1u);
}

// The generated content: every name the assembly builds exists, with the stations' places.
TEST(BuildingContent, EveryPieceOfBothBuildingsExists) {
    // This test has no fixture, so it prepares the log, the scene and the component types itself.
    tv::Log::SetEcho(false);
    tv::SceneManager::Reset();
    tv::SceneLoader::Install();
    tv::RegisterRenderTypes();
    tv::SceneManager::NewEmptyScene("Content");
    tv::Log::BeginCapture();
    for (int b = 1; b <= 2; ++b) {
        const std::string w = "W" + std::to_string(b) + "_";
        std::vector<std::string> names = {w + "Detale1", w + "Marker_poz"};
        for (const char* part : kParts)
            for (int i = 1; i <= 3; ++i) names.push_back(w + part + std::to_string(i));
        for (const auto& name : names) {
            // Looks the piece up the way the game does, by building number and full name.
            auto t = Content::GetBuildingElement(b, name);
            ASSERT_NE(t, nullptr) << name;
            tv::SceneObject* o = tv::SceneLoader::Instantiate(t);
            ASSERT_NE(o, nullptr) << name;
            if (name == w + "Marker_poz") {
                EXPECT_NE(o->Find("Narzedzia_poz"), nullptr);
                EXPECT_NE(o->Find("Wulkanizacja_poz"), nullptr);
            } else {
                // A piece without children would have nothing to show; the marker set is checked
                // for its two places instead.
                EXPECT_FALSE(o->children().empty()) << name;
            }
        }
    }
    // Leaves out the first letter so that both "Error" and "error" match.
    EXPECT_EQ(tv::Log::CountCaptured("rror"), 0);
    tv::Log::EndCapture();
    tv::SceneManager::Reset();
    tv::Resources::ClearCache();
}

} // namespace
