/*
 * Gives render tests a running engine: one fixture without OpenGL for logic, one with a small
 * offscreen context for reading back pixels. Both open graphics, install the scene loader and
 * register the render types before making an empty scene, so that Make can turn JSON into live
 * objects. Graphics, scenes and settings are static state, so TearDown resets them for the next
 * test. A derived fixture that overrides SetUp or TearDown has to call the base version too.
 */
#pragma once
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Render.h"

#include <gtest/gtest.h>

// Null graphics (no GL) at 800 x 600 with an empty scene; the render types registered.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::Graphics::Open(tv::GraphicsMode::Null, 800, 600, "test");
        tv::SceneLoader::Install();
        tv::RegisterRenderTypes();
        tv::SceneManager::NewEmptyScene("Test");
        // The level is static and outlives a test, so it is set again for each one.
        tv::QualitySettings::SetLevel(1);
    }
    void TearDown() override {
        // The scene goes first, so its objects are destroyed while graphics is still open.
        tv::SceneManager::Reset();
        tv::Graphics::Close();
        tv::RenderSettings::Reset();
    }
    tv::SceneObject* Make(const char* json) {
        return tv::SceneLoader::InstantiateJson(tv::Json::parse(json), nullptr, "test");
    }
};

// Offscreen OpenGL (SDL_VIDEODRIVER=offscreen on Mesa) at 160 x 120; skipped where no context can be made.
class GlFixture : public ::testing::Test {
protected:
    static constexpr int W = 160, H = 120;
    void SetUp() override {
        tv::Log::SetEcho(false);
        // HasContext is asked only if Open succeeded. Either failure closes graphics before the
        // skip, and TearDown still runs after a skipped SetUp.
        if (!tv::Graphics::Open(tv::GraphicsMode::Offscreen, W, H, "test") || !tv::Graphics::HasContext()) {
            tv::Graphics::Close();
            GTEST_SKIP() << "no offscreen OpenGL context here";
        }
        tv::SceneLoader::Install();
        tv::RegisterRenderTypes();
        tv::SceneManager::NewEmptyScene("Gl");
        tv::QualitySettings::SetLevel(1);
    }
    void TearDown() override {
        tv::SceneManager::Reset();
        tv::Graphics::Close();
        tv::RenderSettings::Reset();
        tv::QualitySettings::SetLevel(1);
    }
    tv::SceneObject* Make(const char* json) {
        return tv::SceneLoader::InstantiateJson(tv::Json::parse(json), nullptr, "gl");
    }
    // Draws one frame and returns its pixels, four bytes each. The size is checked because At
    // works out offsets from W.
    std::vector<uint8_t> Frame() {
        tv::Renderer::RenderFrame();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(tv::Graphics::ReadPixels(px, w, h));
        EXPECT_EQ(w, W);
        EXPECT_EQ(h, H);
        return px;
    }
    // Pixel at screen point (x, y) counted from the top-left.
    static tv::Color At(const std::vector<uint8_t>& px, int x, int y) {
        // Rows follow one another without gaps: point (80, 60) starts at byte (60 * 160 + 80) * 4
        // = 38720. The alpha byte is ignored and 1 is returned in its place.
        const uint8_t* p = &px[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

// Compares each component on its own, so a failure shows which axis is off.
inline void ExpectNear(const tv::Vec3& a, const tv::Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
