// Every generated bike template, assembled by the game's own assembler: each placed part row is a
// part with its collider under its group, and the attachment graph is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "game/vehicles/CarBuilder.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "support/TempDir.h"

namespace {

// Gives the test a headless engine, an empty scene to build in and the bike table it walks. When
// Start returns false, neither the scene nor the table is set up.
class BikeAssemblyTest : public HeadlessGame {
protected:
    void SetUp() override {
        if (!Start("bikeassembly", "Prefabs/Cars/C_1")) return;
        tv::SceneManager::NewEmptyScene("Bikes");
        CarData::Init();
    }
};

// Compares the object behind the reference, so a different part of the same name does not count.
bool Has(const std::vector<tv::Ref<Unit>>& list, const Unit* u) {
    return std::any_of(list.begin(), list.end(), [u](const tv::Ref<Unit>& r) { return r.get() == u; });
}

TEST_F(BikeAssemblyTest, EveryBikeTemplateAssemblesToItsPartTable) {
    for (const auto& data : CarData::mList) {
        const std::string& model = data->mTypeName;
        SCOPED_TRACE(model);
        // The capture spans loading and building, since messages from either step are judged
        // below.
        tv::Log::BeginCapture();
        tv::SceneObject* tmpl = tv::SceneLoader::Instantiate("Prefabs/Cars/" + model);
        ASSERT_NE(tmpl, nullptr);
        auto* builder = tmpl->GetComponent<CarBuilder>();
        ASSERT_NE(builder, nullptr) << "the bike template carries no assembler";
        tmpl->name = model;
        builder->Build();
        const auto log = tv::Log::EndCapture();
        tv::SceneObject* bike = builder->mCar.get();
        ASSERT_NE(bike, nullptr);
        auto* car = bike->GetComponent<SingleCar>();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(bike->tag, "Car");
        EXPECT_EQ(bike->layer, 8);
        EXPECT_NE(car->mEngine.get(), nullptr);
        EXPECT_NE(car->mChassis.get(), nullptr);
        EXPECT_FALSE(car->mNeutrals.empty());
        EXPECT_FALSE(car->mMaterialsNeutral.empty()) << "no paint objects";
        EXPECT_FALSE(car->mConstructions.empty());

        // placed holds the rows that must stand on the bike; premium variants are left out.
        // lacking holds the exact messages that are allowed because a row names a prerequisite
        // outside placed.
        std::set<std::string> placed, lacking;
        for (const UnitData* row : data->mParts)
            if (row->mPremium != PremiumState::Part) placed.insert(row->mName);
        // a row naming a prerequisite that is no part of this bike may say so; nothing else may
        for (const UnitData* row : data->mParts)
            for (const std::string& child : row->mDetached)
                if (!placed.count(child)) lacking.insert("Child is null in unit: " + row->mName);
        // Each part model loaded is named in one warning line: "<model> (template)::<bike>::<model>".
        std::vector<std::string> problems;
        size_t traced = 0;
        for (const auto& l : log) {
            // Splits a trace line and compares the model name at both ends. The marker "
            // (template)::" has 13 characters and the second "::" has 2. For "A
            // (template)::C_1::A" the marker is at 1, so the second name starts at 1 + 13 + 3 + 2
            // = 19.
            const size_t sep = l.text.find(" (template)::" + model + "::");
            if (l.level == tv::LogLevel::Warning && sep != std::string::npos &&
                l.text.substr(0, sep) == l.text.substr(sep + 13 + model.size() + 2)) {
                ++traced;
                continue;
            }
            // A line above or below Info level is a problem unless it was counted as a trace. An
            // Info line is one only when it reports a missing child that no row explains.
            if (l.level != tv::LogLevel::Info || (l.text.rfind("Child is null", 0) == 0 && !lacking.count(l.text)))
                problems.push_back(l.text);
        }
        size_t placeholders = 0;
        // Placeholders are the grandchildren of the template, one level under the groups, and each
        // loads one model. A lower trace count means a model did not load.
        for (const auto& group : tmpl->children()) placeholders += group->children().size();
        EXPECT_EQ(traced, placeholders) << "one line for each part model loaded";
        EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << (problems.empty() ? "" : problems[0]);
        for (const UnitData* row : data->mParts) {
            if (row->mPremium == PremiumState::Part) continue;
            SCOPED_TRACE(row->mName);
            // The lookup goes by the row's name, and the parent is then compared with the row's
            // group, so a part hung under a wrong group fails.
            Unit* u = CarBuilder::GetUnit(car->mUnits, row->mName);
            ASSERT_NE(u, nullptr) << "no part object for the row";
            tv::SceneObject* o = u->gameObject();
            ASSERT_NE(o->parent(), nullptr);
            EXPECT_EQ(o->parent()->name, row->mGroup);
            EXPECT_EQ(o->layer, 8);
            tv::SceneObject* coll = u->mCollision.get();
            ASSERT_NE(coll, nullptr) << "no collision child";
            EXPECT_EQ(coll->parent(), o);
            EXPECT_NE(coll->GetComponent<tv::Collider>(), nullptr);
            EXPECT_TRUE(coll->tag == "Collision" || coll->tag == "CollisionGroup") << coll->tag;
            EXPECT_EQ(coll->layer, 8);
            // The attachment is stored on both sides, and both are checked. Prerequisites that are
            // not placed have no part to look up; their messages were dealt with above.
            for (const std::string& child : row->mDetached) {
                if (!placed.count(child)) continue;
                Unit* c = CarBuilder::GetUnit(car->mUnits, child);
                ASSERT_NE(c, nullptr) << child;
                EXPECT_TRUE(Has(u->mChilds, c)) << child;
                EXPECT_TRUE(Has(c->mParents, u)) << child;
            }
        }
        // the engine and chassis groups start closed, the wheel groups open
        EXPECT_FALSE(car->mEngine->activeSelf());
        EXPECT_FALSE(car->mChassis->activeSelf());
        // Destroyed at once, so the next bike is built without this one in the scene. The bike
        // goes first, as it was reached through a component of the template.
        tv::SceneObject::DestroyImmediate(bike);
        tv::SceneObject::DestroyImmediate(tmpl);
    }
}

}  // namespace
