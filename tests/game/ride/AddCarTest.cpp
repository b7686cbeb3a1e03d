/*
 * Checks how a ride gets its bike: AddCar picks a model from the collection and creates it from a
 * template, and CarBuilder turns a look made of placeholders into its finished form. The first two
 * tests fill an AddCar with templates made in memory while its object is inactive, then activate
 * it, because activation is what creates the bike. The next two work on packaged placeholder
 * prefabs and skip themselves when these cannot be loaded. The last one checks only the path
 * mapping and needs no scene. The collection is static state, so the tests that depend on it fill
 * it before any bike is created.
 */
#include "ManagerFixture.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "game/ride/AddCar.h"
#include "game/vehicles/CarBuilder.h"

#include <cstring>
#include <functional>

namespace {

class AddCarRide : public RideScene {
protected:
    // Made in memory, so no prefab is needed. The top speed ends up in the manager, which lets a
    // test see that the manager took its values from the created bike.
    static std::shared_ptr<tv::Template> BikeTemplate(int highSpeed, const std::string& name) {
        auto t = std::make_shared<tv::Template>();
        t->name = name;
        t->json = {{"name", name},
                   {"components", {{{"type", "CarControls"}, {"highSpeed", highSpeed}}}},
                   {"children", {{{"name", "car mesh"}}}}};
        return t;
    }
};

// The collected bike at the selection gives the model; any other selection or model rides the first.
TEST_F(AddCarRide, CreatesTheSelectedModelAtTheStartOfTheRoad) {
    const struct {
        std::vector<CarState> cars;
        int selected;
        // Zero-based: Car_3 is 2 and Car_6 is 5. With {Car_3, Car_6} and selection 1 the result is
        // 5; selection 1 with a single bike is past the end and -1 is before the start, so both
        // give 0.
        int model;
    } cases[] = {{{CarState::Car_3, CarState::C_1}, 0, 2}, {{CarState::Car_3, CarState::Car_6}, 1, 5},
                 {{CarState::Car_3}, 1, 0},                  {{CarState::Car_3}, -1, 0},
                 {{CarState::None}, 0, 0},                   {{}, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // A fresh scene per case: four cases expect model 0, and a "Bike0(Clone)" left from an
        // earlier one would satisfy the search below.
        scene = tv::SceneManager::NewEmptyScene("Village");
        PrivateGarageData::Cars = c.cars;
        PrivateGarageData::currSelectedCar = c.selected;
        EXPECT_EQ(AddCar::SelectedModel(), c.model);
        BuildUi();
        tv::SceneObject* world = scene->CreateRoot("World");
        // Kept off until the templates are in place, since the adder reads its list when it
        // becomes active.
        world->SetActive(false);
        tv::SceneObject* adder = world->CreateChild("Add car");
        // The adder stands at its default position but is turned, so the checks below tell the two
        // apart: the bike takes the adder's rotation, while its place is x = 10.
        adder->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        auto* add = adder->AddComponent<AddCar>();
        // Speeds run 4, 5, 6, 7, 4, 5. Bikes 0 and 4 share a speed, so the name is checked as
        // well.
        for (int i = 0; i < 6; ++i) add->drivableCars.push_back(BikeTemplate(4 + i % 4, "Bike" + std::to_string(i)));
        AddManager(world);
        // World is still off, so this only sets the manager's own flag; the next line brings
        // manager and adder up together.
        manager->gameObject()->SetActive(true);
        world->SetActive(true);
        EXPECT_EQ(Manager::currentCarID, c.model);
        tv::SceneObject* created = tv::SceneManager::Find("Bike" + std::to_string(c.model) + "(Clone)");
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->transform().position(), tv::Vec3(10.0f, 0.0f, 0.0f));
        EXPECT_NEAR(created->transform().eulerAngles().y, 90.0f, 1e-3f);
        EXPECT_FLOAT_EQ(manager->carHighSpeed, static_cast<float>(4 + c.model % 4));
    }
}

TEST_F(AddCarRide, AMissingDrivableBikeCreatesNothing) {
    PrivateGarageData::Cars = {CarState::Car_4};
    tv::SceneObject* adder = scene->CreateRoot("Add car");
    adder->SetActive(false);
    // Car_4 is index 3 but the list has one entry. The id is still recorded, while the adder stays
    // the only root.
    adder->AddComponent<AddCar>()->drivableCars = {BikeTemplate(5, "Only")};
    adder->SetActive(true);
    EXPECT_EQ(Manager::currentCarID, 3);
    EXPECT_EQ(scene->roots().size(), 1u);
}

// Depth first, parent before children. The callback must not add or remove children, because their
// list is being iterated.
void Walk(tv::SceneObject* o, const std::function<void(tv::SceneObject*)>& fn) {
    fn(o);
    for (const auto& c : o->children()) Walk(c.get(), fn);
}

// The ride's look of a bike: the part models under their groups in "Body", no placeholder left, no
// workshop component, no collider, the collision helpers hidden; a second call changes nothing.
TEST_F(AddCarRide, TheBikeLookIsAssembledFromItsPlaceholdersOnce) {
    if (!tv::Resources::Load<tv::Template>("Prefabs/CarPlaceholders/C_1")) GTEST_SKIP() << "no generated content";
    for (const char* model : {"C_1", "Car_4"}) {
        SCOPED_TRACE(model);
        tv::SceneObject* holder = scene->CreateRoot("car mesh");
        tv::SceneObject* look = tv::SceneLoader::Instantiate(std::string("Prefabs/CarPlaceholders/") + model, holder);
        ASSERT_NE(look, nullptr);
        size_t placeholders = 0;
        // Counted before the build, which removes the placeholders. "_D" is left out here and "D"
        // below, so both sums cover the same groups.
        for (const auto& g : look->children()) placeholders += g->name == "_D" ? 0 : g->childCount();
        CarBuilder::BuildLook(look);
        tv::SceneObject* body = look->Find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(look->childCount(), 1u) << "the placeholders are gone";
        size_t parts = 0, hidden = 0;
        for (const auto& g : body->children()) {
            EXPECT_NE(g->name.front(), '_');
            EXPECT_TRUE(g->activeSelf()) << g->name;
            if (g->name != "D") parts += g->childCount();
        }
        EXPECT_EQ(parts, placeholders);
        Walk(look, [&](tv::SceneObject* o) {
            for (const auto& c : o->components())
                for (const char* workshop : {"Unit", "SingleCar", "Door", "CarBuilder"})
                    EXPECT_STRNE(c->TypeName(), workshop) << o->Path();
            if (o->name.find("Kolizja") != std::string::npos) {
                EXPECT_FALSE(o->activeSelf()) << o->Path();
                ++hidden;
            }
        });
        // Without this, the check on hidden helpers would also pass for a look that has none.
        EXPECT_GT(hidden, 0u);
        EXPECT_TRUE(look->GetComponentsInChildren<tv::Collider>(false).empty());
        const size_t groups = body->childCount();
        CarBuilder::BuildLook(look);
        EXPECT_EQ(look->childCount(), 1u);
        EXPECT_EQ(body->childCount(), groups);
    }
}

// The bike assembles its look in its creation step, in the ride and on the garage's platform; its
// paint and handlebar follow their parts into the look.
TEST_F(AddCarRide, TheBikeAssemblesItsLookWhenCreated) {
    if (!tv::Resources::Load<tv::Template>("Prefabs/CarPlaceholders/Car_2")) GTEST_SKIP() << "no generated content";
    PrivateGarageData::Cars = {CarState::Car_2};
    // Entry 0 of the colours belongs to entry 0 of the collection.
    PrivateGarageData::CarColor = {tv::Color(0.1f, 0.9f, 0.2f, 1)};
    for (const char* sceneName : {"Village", "Main"}) {
        SCOPED_TRACE(sceneName);
        scene = tv::SceneManager::NewEmptyScene(sceneName);
        auto t = std::make_shared<tv::Template>();
        t->name = "Car_2";
        // Both references are written against the placeholder layout ("_N/..."), which no longer
        // exists once the look is built, so they have to be carried over to "Body/N/...".
        t->json = nlohmann::json::parse(R"({"name": "Car_2",
            "components": [{"type": "CarControls", "nMat": "car mesh/Car_2/_N/C2_N_Bak/Lakier",
                            "Kierownica": "car mesh/Car_2/_N/C2_N_Kierownica/Chrom"}],
            "children": [{"name": "car mesh", "children": [
                {"template": "Prefabs/CarPlaceholders/Car_2", "name": "Car_2"}, {"name": "rider"}]}]})");
        // No frame runs after this, so the look has to be complete when the call returns.
        tv::SceneObject* bikeObject = tv::SceneLoader::Instantiate(t, nullptr);
        ASSERT_NE(bikeObject, nullptr);
        EXPECT_NE(bikeObject->Find("car mesh/Car_2/Body"), nullptr);
        auto* controls = bikeObject->GetComponent<CarControls>();
        // Comes first because two null pointers would compare equal below, and the paint check
        // dereferences it.
        ASSERT_NE(controls->nMat.get(), nullptr);
        EXPECT_EQ(controls->nMat.get(), bikeObject->Find("car mesh/Car_2/Body/N/C2_N_Bak/Lakier"));
        EXPECT_EQ(controls->Kierownica.get(), bikeObject->Find("car mesh/Car_2/Body/N/C2_N_Kierownica/Chrom"));
        ASSERT_NE(controls->Kierownica.get(), nullptr);
        EXPECT_EQ(controls->nMat->GetComponent<tv::MeshRenderer>()->sharedMaterial()->color,
                  tv::Color(0.1f, 0.9f, 0.2f, 1));
    }
}

// The group loses its underscore and moves under "Body". Part names change too: the suffix "_Y1"
// becomes "1", and in group K2 the part "C2T_K_Kolo" becomes "C2T_K2_Kolo", while deeper names
// stay. A path outside a group, or a group alone, gives an empty string.
TEST(LookPath, PlaceholderPathsMapOntoTheBuiltLook) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"_N/C2_N_Bak/Lakier", "Body/N/C2_N_Bak/Lakier"},
                 {"_N/C2_N_Lusterko_Y1", "Body/N/C2_N_Lusterko1"},
                 {"_K2/C2T_K_Kolo/Opona", "Body/K2/C2T_K2_Kolo/Opona"},
                 {"_D/Door1/C5_D_Drzwi/Szyba", "Body/D/Door1/C5_D_Drzwi/Szyba"},
                 {"rider", ""},
                 {"_N", ""}};
    for (const auto& c : cases) EXPECT_EQ(CarBuilder::LookPath(c.in), c.out) << c.in;
}

} // namespace
