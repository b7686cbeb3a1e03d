// The three generated tyre stations: what the tyre game looks for in each of them.
#include <set>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/SharedTypes.h"
#include "game/minigames/RegisterMiniGames.h"
#include "game/minigames/Vulcanization.h"
#include "game/ui/UiTestSupport.h"

namespace {

// Checks the generated station prefabs rather than a hand-built one, and is skipped when that
// content is absent. Each of the three sets is instantiated and searched for the objects the tyre
// game needs: two pivots, two wheel groups with a wheel for each bike model, and the machine. The
// physics and mini-game types are registered in SetUp, before any station is created from its
// template. One set of strings is shared by the whole loop, to compare the machines at the end.
class TyreStation : public InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        tv::RegisterPhysicsTypes();
        RegisterMiniGameTypes();
    }
};

TEST_F(TyreStation, EverySetHasItsPivotsAndAWheelOfEveryBikeModel) {
    // Only the first station decides about skipping; if it exists, a missing second or third one
    // is a failure.
    if (!tv::Resources::Load<tv::Template>("Prefabs/Tools/Wulkanizacja1")) GTEST_SKIP() << "no generated content";
    std::set<std::string> looks;
    for (int set = 1; set <= 3; ++set) {
        const std::string name = "Wulkanizacja" + std::to_string(set);
        SCOPED_TRACE(name);
        tv::SceneObject* station = tv::SceneLoader::Instantiate("Prefabs/Tools/" + name);
        ASSERT_NE(station, nullptr);
        auto* game = station->GetComponent<Vulcanization>();
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->enabled()) << "closed until a wheel comes";
        ASSERT_TRUE(game->PivotUp && game->PivotSide && game->WheelUp && game->WheelSide);
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        EXPECT_GT(std::fabs(glm::dot(game->PivotUp->transform().rotation(), game->PivotSide->transform().rotation())),
                  0.9999f)
            << "the side view keeps the top view's rotation";
        EXPECT_LT(game->PivotUp->transform().forward().y, -0.5f) << "the top view looks down";
        EXPECT_NE(game->TireMat, nullptr);
        // Count ends the enum, so a bike model added before it is checked here too and needs a
        // wheel in both groups of every station.
        for (int m = 0; m < static_cast<int>(CarState::Count); ++m) {
            const std::string model = "Kolo" + ToString(static_cast<CarState>(m));
            tv::SceneObject* up = game->WheelUp->Find(model);
            tv::SceneObject* side = game->WheelSide->Find(model);
            ASSERT_TRUE(up && side) << model;
            // The tyre is looked for only in the top wheel, the one it is taken off; colliders are
            // needed on both, as both views take gestures.
            EXPECT_NE(up->Find("Tire"), nullptr) << model;
            EXPECT_NE(up->GetComponent<tv::Collider>(), nullptr) << model << " takes a gesture";
            EXPECT_NE(side->GetComponent<tv::Collider>(), nullptr) << model;
        }
        tv::SceneObject* changer = station->Find("TyreChanger");
        ASSERT_NE(changer, nullptr);
        auto* r = changer->GetComponent<tv::MeshRenderer>();
        ASSERT_TRUE(r && r->sharedMesh());
        // Mesh and material names are joined, so two machines may share one of them but not both.
        // A missing material leaves the part after the bar empty.
        looks.insert(r->sharedMesh()->name + "|" + (r->sharedMaterial() ? r->sharedMaterial()->name : std::string()));
    }
    EXPECT_EQ(looks.size(), 3u) << "a machine of its own for each set";
}

}  // namespace
