// Still geometry merged into few draws: the picture stays that of every renderer drawn by itself,
// also in the frame something moves, goes, comes or changes colour.
#include "RenderFixture.h"

#include "engine/render/StaticBatch.h"

#include <functional>

using namespace tv;

namespace {

class BatchTest : public GlFixture {
protected:
    void TearDown() override {
        Renderer::SetBatching(true);
        GlFixture::TearDown();
    }
    std::vector<uint8_t> Frame(bool batching) {
        Renderer::SetBatching(batching);
        return GlFixture::Frame();
    }
    static constexpr int kStill = detail::kStillFrames + 2;
    std::shared_ptr<Material> shared;
    // A room: floor, two walls, a row of boxes in one look but three colours, a lamp, a mirrored box.
    void Room() {
        shared = std::make_shared<Material>();
        shared->color = Color(0.7f, 0.7f, 0.65f, 1);
        Resources::Put<Material>("BatchTest/Shared", shared);
        Make(R"({"name": "Cam", "pos": [0, 2, -6], "rot": [15, 0, 0], "components": [{"type": "Camera", "fieldOfView": 60}]})");
        Make(R"({"name": "Sun", "rot": [50, 30, 0], "components": [{"type": "Light", "kind": "directional", "intensity": 0.8, "shadows": true}]})");
        Make(R"({"name": "Lamp", "pos": [-2, 1.5, -1], "components": [{"type": "Light", "kind": "point", "color": [1, 0.6, 0.3], "range": 3}]})");
        Make(R"({"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": {"primitive": "plane", "size": [12, 12]},
            "material": "BatchTest/Shared"}]})");
        Make(R"({"name": "Wall", "pos": [0, 2, 4], "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [12, 4, 0.2]},
            "material": "BatchTest/Shared"}]})");
        const char* colours[] = {"[0.9, 0.2, 0.1]", "[0.1, 0.7, 0.2]", "[0.2, 0.3, 0.9]"};
        for (int i = 0; i < 6; ++i) {
            const std::string j = R"({"name": "Box)" + std::to_string(i) + R"(", "pos": [)" + std::to_string(-3 + i * 1.2f) +
                                  R"(, 0.5, 0.5], "rot": [0, )" + std::to_string(i * 15) +
                                  R"(, 0], "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": )" +
                                  colours[i % 3] + "}}]}";
            Make(j.c_str());
        }
        Make(R"({"name": "Mirrored", "pos": [2, 1.6, -1], "scale": [-0.6, 0.6, 0.6], "rot": [0, 40, 0],
            "components": [{"type": "MeshRenderer", "mesh": {"primitive": "cylinder", "radius": 0.5, "height": 1},
            "material": {"color": [0.8, 0.8, 0.2]}}]})");
    }
    // Pixels of two pictures that differ by more than rounding. Where two surfaces meet at one
    // depth the one drawn first shows, so a pixel or two on such an edge may differ.
    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a.size() != b.size() || a.empty()) return W * H;
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 4) {
            bool differs = false;
            for (size_t c = 0; c < 3; ++c) differs |= std::abs(int(a[i + c]) - int(b[i + c])) > 2;
            n += differs;
        }
        return n;
    }
    static constexpr int kEdgePixels = 3;
    static constexpr int kShadowEdgePixels = W * H / 500;
};

TEST_F(BatchTest, StillGeometryDrawsInFewerCallsAndLooksTheSame) {
    Room();
    const auto alone = Frame(false);
    const int aloneDraws = Renderer::LastFrameStats().drawCalls;
    for (int i = 0; i < kStill; ++i) Frame(true);
    const auto merged = Frame(true);
    EXPECT_LE(Differing(alone, merged), kEdgePixels);
    EXPECT_GT(Renderer::LastFrameStats().batches, 0);
    EXPECT_LT(Renderer::LastFrameStats().drawCalls, aloneDraws / 2) << "alone: " << aloneDraws;
    EXPECT_LT(Renderer::LastFrameStats().shadowDraws, 3);
}

// Each change after the geometry was merged: the very next frame and the frames after, once the
// changed renderer has joined again, look as when every renderer draws by itself.
TEST_F(BatchTest, ChangesShowInTheNextFrameAndAfterTheyAreMergedAgain) {
    auto box = [](int i) { return SceneManager::Find("Box" + std::to_string(i)); };
    auto renderer = [&](int i) { return box(i)->GetComponent<MeshRenderer>(); };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a box moves", [&] { box(2)->transform().localPosition += Vec3(0, 0.8f, -0.5f); }},
        {"a box turns", [&] { box(1)->transform().Rotate({0, 30, 0}); }},
        {"a box is switched off", [&] { box(3)->SetActive(false); }},
        {"a renderer is disabled", [&] { renderer(4)->SetEnabled(false); }},
        {"a box is destroyed", [&] { SceneObject::DestroyImmediate(box(0)); }},
        {"a box appears", [&] { Make(R"({"name": "New", "pos": [0, 1.5, 1], "components": [{"type": "MeshRenderer", "mesh": "box",
            "material": {"color": [0.9, 0.9, 0.9]}}]})"); }},
        {"the shared material changes colour", [&] { shared->color = Color(0.3f, 0.5f, 0.9f, 1); }},
        {"a box gets a colour of its own", [&] { renderer(5)->material()->color = Color(1, 1, 0, 1); }},
        {"a box gets another material", [&] { renderer(2)->SetSharedMaterial(shared); }},
        {"a box gets another mesh", [&] { renderer(1)->mesh = Primitives::Sphere(0.6f, 16, 12); }},
        {"a mesh is changed in place", [&] {
             auto m = std::make_shared<Mesh>(*renderer(3)->mesh);
             renderer(3)->mesh = m;
             Frame(true);
             for (Vec3& v : m->vertices) v.y *= 2.0f;
             m->RecalculateBounds();
             m->MarkDirty();
         }},
        {"a box stops casting shadows", [&] { renderer(2)->castShadows = false; }},
        {"the mirrored one moves", [&] { SceneManager::Find("Mirrored")->transform().localPosition.x -= 1.0f; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        SceneManager::Reset();
        SceneManager::NewEmptyScene("Batch");
        Room();
        for (int i = 0; i < kStill; ++i) Frame(true);
        ASSERT_GT(Renderer::LastFrameStats().batches, 0);
        change();
        const auto next = Frame(true);
        for (int i = 0; i < 4 * kStill; ++i) Frame(true);
        const auto later = Frame(true);
        const int laterDraws = Renderer::LastFrameStats().drawCalls;
        const auto alone = Frame(false);
        EXPECT_LE(Differing(next, alone), kEdgePixels);
        EXPECT_LE(Differing(later, alone), kEdgePixels);
        EXPECT_LT(laterDraws, Renderer::LastFrameStats().drawCalls);
    }
}

// What moves every frame stays out of the batches and is drawn where it is; copies of one mesh
// in one look are drawn at once, each in its own colour, their shadows too.
TEST_F(BatchTest, MovingCopiesOfOneMeshAreDrawnAtOnceWhereTheyAre) {
    Room();
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(SceneManager::Find("Box" + std::to_string(i)));
    for (int i = 0; i < 3 * kStill; ++i) {
        for (size_t k = 0; k < boxes.size(); ++k) boxes[k]->transform().localPosition.y += 0.02f * float(k + 1);
        const auto merged = Frame(true);
        const int instanced = Renderer::LastFrameStats().instanced;
        const auto alone = Frame(false);
        ASSERT_LE(Differing(merged, alone), kEdgePixels) << "frame " << i;
        EXPECT_GE(instanced, 2) << "frame " << i; // the boxes and their shadows
    }
}

// A car of several parts driving along is merged in its own space and drawn where it is; a
// wheel that turns under it is drawn by itself. Its corners are placed in two steps then, so an
// edge of its shadow may fall a texel aside: a few short lines of pixels.
TEST_F(BatchTest, PartsMovingWithTheirTopObjectAreMergedThere) {
    Room();
    SceneObject* car = Make(R"({"name": "Car", "pos": [-2, 0, -2], "children": [
        {"name": "Body", "pos": [0, 0.6, 0], "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [1.6, 0.5, 0.8]},
            "material": {"color": [0.8, 0.1, 0.1]}}]},
        {"name": "Cabin", "pos": [0, 1.0, 0], "children": [{"name": "Roof", "pos": [0, 0.2, 0], "scale": [-1, 1, 1],
            "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [0.9, 0.1, 0.7]}, "material": {"color": [0.9, 0.9, 0.9]}}]}],
            "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [0.8, 0.4, 0.7]}, "material": {"color": [0.2, 0.2, 0.8]}}]},
        {"name": "Wheel", "pos": [0.5, 0.3, -0.45], "rot": [90, 0, 0], "components": [{"type": "MeshRenderer",
            "mesh": {"primitive": "cylinder", "radius": 0.3, "height": 0.1}, "material": {"color": [0.1, 0.1, 0.1]}}]}]})");
    SceneObject* wheel = SceneManager::Find("Wheel");
    int fewest = 1 << 20;
    for (int i = 0; i < 4 * kStill; ++i) {
        car->transform().localPosition += Vec3(0.08f, 0, 0.03f);
        car->transform().Rotate({0, 2, 0});
        wheel->transform().Rotate({0, 15, 0});
        const auto merged = Frame(true);
        fewest = std::min(fewest, Renderer::LastFrameStats().drawCalls);
        const auto alone = Frame(false);
        ASSERT_LE(Differing(merged, alone), kShadowEdgePixels) << "frame " << i;
    }
    const int aloneDraws = Renderer::LastFrameStats().drawCalls;
    EXPECT_LT(fewest, aloneDraws / 2) << "alone: " << aloneDraws;
    // The car's space is gone with the car.
    SceneObject::DestroyImmediate(car);
    const auto merged = Frame(true);
    EXPECT_LE(Differing(merged, Frame(false)), kEdgePixels);
}

// Road pieces sliding under a road that stays put: the parts of each piece are merged in the
// piece's space, those of a piece that stops or one part that moves on a piece leave in the
// same frame, and a piece hung under another object leaves its old space.
TEST_F(BatchTest, PartsMovingWithTheNearestMovingObjectAreMergedThere) {
    Room();
    SceneObject* road = Make(R"({"name": "Road", "pos": [0, 0, 1]})");
    auto piece = [&](int i) {
        const std::string x = std::to_string(-3 + 2 * i);
        SceneObject* p = Make((R"({"name": "Piece)" + std::to_string(i) + R"(", "pos": [)" + x + R"(, 0, 0], "children": [
            {"name": "Kerb", "pos": [0, 0.1, -0.8], "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [1.8, 0.2, 0.2]},
                "material": {"color": [0.9, 0.9, 0.9]}}]},
            {"name": "Post", "pos": [0.5, 0.6, 0.8], "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": [0.2, 1.2, 0.2]},
                "material": {"color": [0.3, 0.6, 0.2]}}]},
            {"name": "Sign", "pos": [-0.4, 0.9, 0.8], "scale": [-1, 1, 1], "components": [{"type": "MeshRenderer",
                "mesh": {"primitive": "cylinder", "radius": 0.3, "height": 0.1}, "material": {"color": [0.8, 0.2, 0.2]}}]}]})").c_str());
        p->SetParent(road, false);
        return p;
    };
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 3; ++i) pieces.push_back(piece(i));
    auto slide = [&] {
        for (SceneObject* p : pieces) p->transform().localPosition.x -= 0.05f;
    };
    auto same = [&](const char* when) {
        const auto merged = Frame(true);
        const int draws = Renderer::LastFrameStats().drawCalls;
        const auto alone = Frame(false);
        EXPECT_LE(Differing(merged, alone), kShadowEdgePixels) << when;
        return std::pair(draws, Renderer::LastFrameStats().drawCalls);
    };
    int fewest = 1 << 20, aloneDraws = 0;
    for (int i = 0; i < 3 * kStill; ++i) {
        slide();
        const auto [draws, alone] = same("sliding");
        fewest = std::min(fewest, draws);
        aloneDraws = alone;
    }
    EXPECT_LT(fewest, aloneDraws * 2 / 3) << "alone: " << aloneDraws;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a piece stops", [&] { pieces[1]->transform().localPosition.x += 0.05f; }},
        {"a post moves on its piece", [&] { SceneManager::Find("Post")->transform().localPosition.y += 0.3f; }},
        {"a piece is hung under another", [&] { pieces[2]->SetParent(pieces[0], true); }},
        {"a piece is switched off", [&] { pieces[0]->SetActive(false); }},
        {"a piece is destroyed", [&] { SceneObject::DestroyImmediate(pieces[1]); pieces.erase(pieces.begin() + 1); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        slide();
        change();
        same("the frame of the change");
        for (int i = 0; i < 2 * kStill; ++i) {
            slide();
            same("after");
        }
    }
}

} // namespace
