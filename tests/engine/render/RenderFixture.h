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
        tv::QualitySettings::SetLevel(1);
    }
    void TearDown() override {
        tv::SceneManager::Reset();
        tv::Graphics::Close();
        tv::RenderSettings::Reset();
    }
    tv::SceneObject* Make(const char* json) {
        return tv::SceneLoader::InstantiateJson(tv::Json::parse(json), nullptr, "test");
    }
};

inline void ExpectNear(const tv::Vec3& a, const tv::Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
