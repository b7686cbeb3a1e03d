// The generated fan-belt game: for every bike model a set the game can open and finish, laid out
// so that every roll can be picked and dragged across onto its axle under the game's own view.
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Render.h"
#include "game/core/Player.h"
#include "game/core/SharedTypes.h"
#include "game/minigames/FanBeltGame.h"
#include "game/minigames/RegisterMiniGames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using tv::Vec3;

// The width of an object's drop zone or collider across the screen.
float WorldSize(tv::SceneObject* o) {
    // The local x size is multiplied by the world scale, so a scaled object reports what it covers
    // in the world. An object without a box counts as zero wide, which drops its share from the
    // clearance check below.
    auto* box = o->GetComponent<tv::BoxCollider>();
    return box ? box->size.x * o->transform().lossyScale().x : 0.0f;
}

// Puts one instance of the generated prefab into an empty scene. The game is never opened through
// Show, so the test switches the model sets and fills the axle list itself.
class FanBeltContent : public ::testing::Test {
protected:
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::SceneManager::Reset();
        tv::SceneLoader::Install();
        tv::RegisterRenderTypes();
        tv::RegisterPhysicsTypes();
        RegisterMiniGameTypes();
        Player::ResetToDefaults();
        tv::SceneManager::NewEmptyScene("Main");
        // A build without the generated prefab skips the test. Once the template loads, a missing
        // root or game component is a real failure.
        if (!tv::Resources::Load<tv::Template>("Prefabs/MiniGames/FanBeltGame"))
            GTEST_SKIP() << "no generated content in the build";
        root = tv::SceneLoader::Instantiate("Prefabs/MiniGames/FanBeltGame", nullptr);
        ASSERT_NE(root, nullptr);
        game = root->GetComponent<FanBeltGame>();
        ASSERT_NE(game, nullptr);
        root->SetActive(true);
    }
    void TearDown() override {
        tv::SceneManager::Reset();
        tv::Physics::Reset();
    }

    // A world point in the game's view: across, up the screen, and its depth.
    Vec3 View(const Vec3& p) const {
        // Dot products with the root's three axes turn the world offset into the game's own
        // coordinates. Depth grows along forward, so a point ahead of the pivot has a positive z.
        const tv::Transform& t = root->transform();
        const Vec3 d = p - t.position();
        return {glm::dot(d, t.right()), glm::dot(d, t.up()), glm::dot(d, t.forward())};
    }
    tv::SceneObject* FirstHit(const Vec3& p) const {
        // The test moves rolls by hand between rays, so the colliders are brought up to date
        // before the cast.
        tv::Physics::SyncTransforms();
        tv::RaycastHit hit;
        // Taking the depth back along forward puts the ray's origin in the pivot's plane at the
        // same across and up. The rays are therefore parallel, as in an orthographic view, and do
        // not fan out from one point.
        const Vec3 from = p - root->transform().forward() * View(p).z;
        return tv::Physics::Raycast(from, root->transform().forward(), hit) ? hit.gameObject() : nullptr;
    }

    tv::SceneObject* root = nullptr;
    FanBeltGame* game = nullptr;
};

TEST_F(FanBeltContent, EveryModelHasASetThatCanBePlayedToTheEnd) {
    // The half width comes to 0.25 * 4 / 3, about 0.333.
    constexpr float kHalfHeight = 0.25f, kHalfWidth = kHalfHeight * 4.0f / 3.0f;  // a 4:3 screen
    std::set<std::vector<int>> layouts;
    for (int m = 0; m < static_cast<int>(CarState::Count); ++m) {
        const std::string name = "Rolki" + ToString(static_cast<CarState>(m));
        // Just the set under test stays active, so the ray checks concern this model alone.
        for (const auto& child : root->children()) child->SetActive(child->name == name);
        tv::SceneObject* set = root->Find(name);
        ASSERT_NE(set, nullptr) << name;
        tv::SceneObject* rolls = set->Find(name + "/Rolki");
        tv::SceneObject* axes = set->Find(name + "/Os");
        ASSERT_TRUE(rolls && axes) << name;
        EXPECT_GE(rolls->childCount(), 3u) << name;
        EXPECT_LE(rolls->childCount(), 5u) << name;
        EXPECT_EQ(axes->childCount(), rolls->childCount()) << name;
        // CheckCorrect is called further down without an opened game, so its axles are listed here
        // afresh for every model, in child order.
        game->mAxes.clear();
        for (const auto& a : axes->children()) {
            auto* c = a->GetComponent<tv::Collider>();
            ASSERT_NE(c, nullptr) << a->name;
            EXPECT_TRUE(c->isTrigger) << a->name << ": a drop zone never takes the pointer";
            game->mAxes.emplace_back(c);
            // Nothing may answer a ray at an axle: neither its own trigger nor a roll that starts
            // out covering it.
            EXPECT_EQ(FirstHit(a->transform().position()), nullptr) << name << " " << a->name;
        }
        std::vector<int> layout;
        for (const auto& r : rolls->children()) {
            tv::SceneObject* roll = r.get();
            const std::string what = name + " " + roll->name;
            auto* c = roll->GetComponent<tv::Collider>();
            ASSERT_TRUE(c && !c->isTrigger) << what;
            ASSERT_NE(roll->GetComponent<tv::MeshRenderer>(), nullptr) << what;
            int own = 0;
            tv::SceneObject* axle = nullptr;
            // The last letter of the names pairs a roll with its axle, as Rolka_A with Os_A.
            // Counting the matches catches both a missing axle and a second one with the same
            // letter.
            for (const auto& a : axes->children())
                if (a->name.back() == roll->name.back()) ++own, axle = a.get();
            ASSERT_EQ(own, 1) << what;
            const Vec3 start = roll->transform().position();
            const Vec3 v = View(start), va = View(axle->transform().position());
            for (const Vec3& p : {v, va}) {
                EXPECT_LT(std::abs(p.x), kHalfWidth) << what;
                EXPECT_LT(std::abs(p.y), kHalfHeight) << what;
                EXPECT_GT(p.z, 1.0f) << what;
                EXPECT_LT(p.z, 59.0f) << what << ": inside the main camera's far plane";
            }
            EXPECT_NEAR(v.y, va.y, 1e-4f) << what << ": a drag moves a roll across the screen only";
            EXPECT_EQ(FirstHit(start), roll) << what;
            // On its way across it passes over no other axle's outline.
            const float size = WorldSize(roll);
            for (const auto& a : axes->children()) {
                const Vec3 o = View(a->transform().position());
                // Its own axle is left out, and so are axles whose centre lies outside the stretch
                // between start and target.
                if (a.get() == axle || o.x < std::min(v.x, va.x) || o.x > std::max(v.x, va.x)) continue;
                // Half the sum of both widths is the distance at which the outlines touch. A roll
                // 0.06 wide and a zone 0.1 wide need rows more than 0.08 apart.
                EXPECT_GT(std::abs(o.y - v.y), (size + WorldSize(a.get())) * 0.5f) << what << " over " << a->name;
            }
            // Axle positions are cut to whole thousandths, 0.1234 becoming 123, so the layouts
            // compare as integers. The rolls' start positions are not part of the key.
            layout.push_back(static_cast<int>(va.x * 1000.0f));
            layout.push_back(static_cast<int>(va.y * 1000.0f));

            game->mSelectedRoll.Reset(roll);
            EXPECT_FALSE(game->CheckCorrect()) << what << ": a tap on the loose roll places nothing";
            // Dragged there it floats above the board; the longer the drag the higher.
            for (float lift : {0.05f, 10.0f}) {
                // Each lift is measured from the axle, so the snap after the first drop does not
                // affect the second.
                roll->transform().SetPosition(axle->transform().position() - root->transform().forward() * lift);
                EXPECT_TRUE(game->CheckCorrect()) << what << " lifted " << lift;
                EXPECT_NEAR(glm::length(roll->transform().position() - axle->transform().position()), 0.0f, 1e-4f);
            }
            // The roll goes back to its start so that the rays for the next rolls meet the
            // untouched layout.
            roll->transform().SetPosition(start);
        }
        // The insert reports false when an earlier model already gave the same list of numbers.
        EXPECT_TRUE(layouts.insert(layout).second) << name << " repeats another model's layout";
    }
}

}  // namespace
