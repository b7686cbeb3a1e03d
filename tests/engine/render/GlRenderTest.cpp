/*
 * Renders small scenes and 2D overlays, reads the pixels back and compares colours at chosen
 * points, then checks what remains of the graphics layer when there is no GL context. A test
 * builds its objects from JSON or registers an overlay callback, renders a frame, and only then
 * reads pixels and the statistics of that last frame. Pixel rows count from the top while camera
 * screen points count from the bottom, so projected points are flipped with H - 1 - y before a
 * lookup. The null device tests open and close the graphics themselves instead of using the
 * fixture.
 */
#include "RenderFixture.h"

#include <filesystem>
#include <set>

#include "support/TempDir.h"

using namespace tv;

namespace {

class GlRenderTest : public GlFixture {
protected:
    // The camera pitches down 15 degrees with a 50 degree view, so the top edge still looks 10
    // degrees above the horizon. That leaves sky in the top row for the test to sample.
    void LitBox() {
        Make(R"({"name": "Cam", "tag": "MainCamera", "pos": [0, 1.5, -4], "rot": [15, 0, 0],
            "components": [{"type": "Camera", "fieldOfView": 50}, {"type": "PostProcessing"}]})");
        Make(R"({"name": "Sun", "rot": [50, 30, 0], "components": [{"type": "Light", "kind": "directional", "intensity": 1, "shadows": true}]})");
        Make(R"({"name": "Lamp", "pos": [1, 2, -1], "components": [{"type": "Light", "kind": "point", "color": [1, 0.5, 0.2], "range": 5}]})");
        Make(R"({"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": {"primitive": "plane", "size": [10, 10]},
            "material": {"color": [0.6, 0.6, 0.6]}}]})");
        Make(R"({"name": "Box", "pos": [0, 0.5, 0], "rot": [0, 30, 0], "components": [{"type": "MeshRenderer", "mesh": "box",
            "material": {"color": [0.9, 0.2, 0.1]}}]})");
    }
};

TEST_F(GlRenderTest, LitBoxScreenshotHasShadingAndTheBoxInTheMiddle) {
    LitBox();
    const tvtest::TempDir dir("render-shot");
    const std::string file = dir / "litbox.png";
    Renderer::RenderFrame();
    ASSERT_TRUE(Graphics::Screenshot(file));
    // Loading the file again checks the whole path through the PNG, including its size and row
    // order, not just the frame in memory.
    auto shot = Texture::LoadFile(file);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width, W);
    ASSERT_EQ(shot->height, H);
    // Each pixel is packed into one number without its alpha. Flat, unshaded surfaces would give a
    // handful of distinct values, so more than 50 means that light varies across them.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < shot->pixels.size(); i += 4)
        colours.insert(shot->pixels[i] << 16 | shot->pixels[i + 1] << 8 | shot->pixels[i + 2]);
    EXPECT_GT(colours.size(), 50u);
    // The box is red in the middle of the picture; the sky above is blue-ish.
    auto* cam = Camera::main();
    const Vec3 s = cam->WorldToScreenPoint({0, 0.5f, 0});
    const Color mid = At(shot->pixels, static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
    EXPECT_GT(mid.r, mid.g + 0.2f);
    EXPECT_GT(mid.r, mid.b + 0.2f);
    const Color top = At(shot->pixels, W / 2, 1);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(Renderer::LastFrameStats().drawCalls, 2);
    EXPECT_GT(Renderer::LastFrameStats().shadowCasters, 0);
}

TEST_F(GlRenderTest, MainLightShadowDarkensTheFloorUnderABox) {
    Make(R"({"name": "Cam", "pos": [0, 5, -5], "rot": [45, 0, 0], "components": [{"type": "Camera"}]})");
    Make(R"({"name": "Sun", "rot": [90, 0, 0], "components": [{"type": "Light", "kind": "directional", "shadows": true, "shadowStrength": 1}]})");
    Make(R"({"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": {"primitive": "plane", "size": [20, 20]}}]})");
    Make(R"({"name": "Box", "pos": [0, 1.5, 0], "components": [{"type": "MeshRenderer", "mesh": {"primitive": "box", "size": 1}}]})");
    // The sun shines straight down, so the shadow of the raised box falls around the origin. The
    // camera's line to that point passes below the near edge of the box, so the floor there stays
    // visible.
    const Vec3 s = Camera::main()->WorldToScreenPoint({0, 0, 0});
    const int x = static_cast<int>(s.x), y = H - 1 - static_cast<int>(s.y);
    for (int level : {0, 1, 2}) {
        // The scene is built once and drawn at each level, so a level change has to take effect in
        // the next frame without rebuilding any object.
        QualitySettings::SetLevel(level);
        const auto px = Frame();
        const Color under = At(px, x, y), beside = At(px, x + 30, y);
        if (level == 0) EXPECT_NEAR(under.r, beside.r, 0.1f) << "no shadows at low quality";
        else EXPECT_LT(under.r, beside.r - 0.2f) << "level " << level;
    }
}

TEST_F(GlRenderTest, TransparentAndUnlitMaterialsAndParticlesDraw) {
    Make(R"({"name": "Cam", "pos": [0, 0, -3], "components": [{"type": "Camera", "clearFlags": "color", "backgroundColor": [0, 0, 0, 1]}]})");
    Make(R"({"name": "Back", "pos": [0, 0, 1], "components": [{"type": "MeshRenderer", "mesh": {"primitive": "quad", "size": [10, 10]},
        "material": {"color": [0, 0, 1], "unlit": true}}]})");
    Make(R"({"name": "Glass", "components": [{"type": "MeshRenderer", "mesh": {"primitive": "quad", "size": [10, 10]},
        "material": {"color": [1, 0, 0, 0.5], "unlit": true, "transparent": true}}]})");
    const auto px = Frame();
    const Color c = At(px, W / 2, H / 2);
    // Half-opaque red over blue gives 0.5 * 1 + 0.5 * 0 for red and the same amount for blue.
    // Drawing the glass before the quad behind it would lose this mix.
    EXPECT_NEAR(c.r, 0.5f, 0.05f);
    EXPECT_NEAR(c.b, 0.5f, 0.05f);
    auto* smoke = Make(R"({"name": "Smoke", "pos": [0, 0, -1], "components": [{"type": "ParticleSystem", "burst": 50, "rate": 0,
        "speed": 0, "size": 2, "startColor": [0, 1, 0, 1], "endColor": [0, 1, 0, 1], "shape": "point"}]})");
    // The burst is already out before a frame is rendered. With a rate of 0 nothing is added
    // later, so the count in the statistics can be compared exactly.
    ASSERT_EQ(smoke->GetComponent<ParticleSystem>()->particleCount(), 50);
    const auto px2 = Frame();
    // With no speed and a point shape the particles pile up on one spot in front of the glass, so
    // their green covers the mix behind them.
    EXPECT_GT(At(px2, W / 2, H / 2).g, 0.8f);
    EXPECT_EQ(Renderer::LastFrameStats().particles, 50);
}

TEST_F(GlRenderTest, Draw2DFromTheTopLeftWithClipping) {
    const int id = Renderer::AddOverlay([](int w, int h) {
        Draw2D::Begin(w, h);
        Draw2D::Quad({0, 0}, {float(w), float(h)}, {0, 0, 1, 1}, nullptr, Color(0, 0, 1, 1));
        // The red quad asks for the full screen, but the clip keeps it to the left half. The right
        // half stays blue, which shows that the clip was applied.
        Draw2D::PushClip({0, 0}, {float(w) / 2, float(h)});
        Draw2D::Quad({0, 0}, {float(w), float(h)}, {0, 0, 1, 1}, nullptr, Color(1, 0, 0, 1));
        Draw2D::PopClip();
        auto tex = Texture::FromPixels(1, 1, {0, 255, 0, 255});
        Draw2D::Quad({0, 0}, {10, 10}, {0, 0, 1, 1}, tex, Color(1, 1, 1, 1));
        // A coverage mask draws its colour where covered and nothing elsewhere.
        auto mask = Texture::FromAlpha(2, 1, {255, 0});
        // With linear filtering the two texels would blend across the stretched quad. The pixel at
        // W - 15 has its centre 5.5 of 20 pixels in, slightly past the centre of the first texel,
        // so it would not be pure yellow and the exact comparison would fail.
        mask->linearFilter = false;
        Draw2D::Quad({float(w) - 20, float(h) - 10}, {20, 10}, {0, 0, 1, 1}, mask, Color(1, 1, 0, 1));
        Draw2D::End();
    });
    const auto px = Frame();
    Renderer::RemoveOverlay(id);
    EXPECT_EQ(At(px, 2, 2), Color(0, 1, 0, 1));
    EXPECT_EQ(At(px, W - 15, H - 5), Color(1, 1, 0, 1));
    EXPECT_EQ(At(px, W - 5, H - 5), Color(0, 0, 1, 1));
    EXPECT_EQ(At(px, W / 4, H / 2), Color(1, 0, 0, 1));
    EXPECT_EQ(At(px, 3 * W / 4, H / 2), Color(0, 0, 1, 1));
    // The bottom left corner is still red, so the small green quad at (0, 0) really went to the
    // top.
    EXPECT_EQ(At(px, 2, H - 3), Color(1, 0, 0, 1));
}

// Consecutive quads share a draw while they use at most eight textures (plain quads are white's) and one clip; each quad
// still shows its own texture, in the order drawn.
TEST_F(GlRenderTest, Draw2DQuadsOfSeveralTexturesShareADraw) {
    std::vector<std::shared_ptr<Texture>> texs;
    for (int i = 0; i < 9; ++i)
        texs.push_back(Texture::FromPixels(1, 1, {uint8_t(i * 28), uint8_t(255 - i * 28), uint8_t(i % 2 * 255), 255}));
    // The tenth texture holds coverage only. Drawn in white it has to appear as plain white, so
    // the check below treats it apart from the coloured ones.
    texs.push_back(Texture::FromAlpha(1, 1, {255}));
    // The plain quads take one of the eight places. Seven textures and white fill one draw, and an
    // eighth texture opens a second. Ten textures also need just two draws, as the second has room
    // for the rest. The clip case uses five in all and would fit one draw, but changing the clip
    // splits it.
    struct Case {
        const char* name;
        int textures;
        bool clipInMiddle;
        int draws;
    } cases[] = {{"seven textures and the plain quads", 7, false, 1}, {"eight and the plain quads", 8, false, 2}, {"a coverage mask among them", 10, false, 2},
                 {"a clip in the middle", 4, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = Renderer::AddOverlay([&](int w, int h) {
            Draw2D::Begin(w, h);
            for (int i = 0; i < c.textures; ++i) {
                // This clip covers the whole screen, so it changes no pixel and affects just the
                // number of draws.
                if (c.clipInMiddle && i == c.textures / 2) Draw2D::PushClip({0, 0}, {float(w), float(h)});
                // Overlapping columns: each one's right half is covered by the next.
                Draw2D::Quad({float(i * 10), 0}, {20, 20}, {0, 0, 1, 1}, texs[size_t(i) % texs.size()], Color(1, 1, 1, 1));
                // A plain quad between them, as a panel behind text would be.
                Draw2D::Quad({float(i * 10), 30}, {10, 10}, {0, 0, 1, 1}, nullptr, Color(0.5f, 0.5f, 0.5f, 1));
            }
            if (c.clipInMiddle) Draw2D::PopClip();
            Draw2D::End();
        });
        const auto px = Frame();
        // The callback refers to the current case and would add its quads to the next frame's
        // count, so it goes before the next case starts.
        Renderer::RemoveOverlay(id);
        EXPECT_EQ(Renderer::LastFrameStats().uiDrawCalls, c.draws);
        for (int i = 0; i < c.textures; ++i) {
            const auto& t = texs[size_t(i)];
            const Color want = t->alphaOnly ? Color(1, 1, 1, 1) : Color(t->pixels[0] / 255.0f, t->pixels[1] / 255.0f, t->pixels[2] / 255.0f, 1);
            // Column i starts at i * 10, where the previous quad's right half also lies. Three
            // pixels in, the previous texture would show if the drawing order were lost.
            const Color got = At(px, i * 10 + 3, 10);
            EXPECT_NEAR(got.r, want.r, 0.01f) << i;
            EXPECT_NEAR(got.g, want.g, 0.01f) << i;
            EXPECT_NEAR(got.b, want.b, 0.01f) << i;
            EXPECT_NEAR(At(px, i * 10 + 5, 35).g, 0.5f, 0.01f) << i;
        }
    }
}

// Closing the context leaves the null device behind; a new context draws again from scratch.
TEST(NullGraphicsTest, ClosingAContextFallsBackAndReopeningDrawsAgain) {
    Log::SetEcho(false);
    int calls = 0;
    const int id = Renderer::AddOverlay([&](int w, int h) {
        ++calls;
        Draw2D::Begin(w, h);
        Draw2D::Quad({0, 0}, {static_cast<float>(w), static_cast<float>(h)}, {0, 0, 1, 1}, nullptr, {0, 1, 0, 1});
        Draw2D::End();
    });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Opening can succeed without giving a context, so both are checked. The overlay is
        // removed before skipping because it refers to the local counter.
        if (!Graphics::Open(GraphicsMode::Offscreen, 32, 24, "again") || !Graphics::HasContext()) {
            Graphics::Close();
            Renderer::RemoveOverlay(id);
            GTEST_SKIP() << "no offscreen OpenGL context here";
        }
        Renderer::RenderFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(Graphics::ReadPixels(px, w, h));
        // The first pixel's green and red bytes: the overlay fills the screen with green, in the
        // second round as well as in the first.
        EXPECT_EQ(px[1], 255);
        EXPECT_EQ(px[0], 0);
        Graphics::Close();
        EXPECT_FALSE(Graphics::HasContext());
        Renderer::RenderFrame();
        EXPECT_FALSE(Graphics::ReadPixels(px, w, h));
    }
    Renderer::RemoveOverlay(id);
    // Each of the two rounds renders one frame with a context and one without, so overlays are
    // called on the null device too.
    EXPECT_EQ(calls, 4);
}

TEST(NullGraphicsTest, NoContextNoPixels) {
    Log::SetEcho(false);
    ASSERT_TRUE(Graphics::Open(GraphicsMode::Null, 320, 200, "null"));
    EXPECT_FALSE(Graphics::HasContext());
    EXPECT_EQ(Graphics::Width(), 320);
    EXPECT_EQ(Graphics::NativeWindow(), nullptr);
    int calls = 0;
    // A call counts only if it is given the size passed to Open, so the total also checks the
    // dimensions.
    const int id = Renderer::AddOverlay([&](int w, int h) { calls += w == 320 && h == 200; });
    Renderer::RenderFrame();
    Renderer::RemoveOverlay(id);
    // A second frame after the removal must leave the count at 1.
    Renderer::RenderFrame();
    EXPECT_EQ(calls, 1);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(Graphics::ReadPixels(px, w, h));
    Log::BeginCapture();
    const tvtest::TempDir dir("render-null");
    EXPECT_FALSE(Graphics::Screenshot(dir / "never.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
    EXPECT_EQ(Log::CountCaptured("Screenshot needs a GL context"), 1);
    // A bad size is reported and replaced by the default.
    EXPECT_TRUE(Graphics::Open(GraphicsMode::Null, 0, -5, "null"));
    // Both dimensions are bad, but they are reported in one message, and opening still succeeds.
    EXPECT_EQ(Log::CountCaptured("Graphics: bad size"), 1);
    Log::EndCapture();
    EXPECT_EQ(Graphics::Width(), 1280);
    EXPECT_EQ(Graphics::Height(), 720);
    Graphics::Close();
}

} // namespace
