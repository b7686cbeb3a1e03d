/*
 * Starts the whole game headless in its first scene and checks three small visual components where
 * the scene has placed them: a rotating object, the frame-rate text and the post-processing
 * switch. Every step lasts 0.02 seconds, so angles and frame rates can be worked out beforehand.
 * The components are looked up in the running scene rather than created, so the test also fails
 * when the scene lacks one.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/ui/FPS.h"
#include "support/TempDir.h"
#include "game/ui/PostProcesManager.h"
#include "game/ui/Rotate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The workshop scene as the game starts it, headless, in a data folder of its own.
class WorkshopVisuals : public ::testing::Test {
protected:
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::RunOptions o;
        o.dataDir = mDir.str();
        o.editor = true;  // the frame-rate read-out shows in the developer build only
        o.seed = 5;
        o.dt = 0.02f;
        auto hooks = GameHooks();
        hooks.firstScene = "Main";
        ASSERT_TRUE(tv::Runner::StartHeadless(o, hooks));
        // A failed ASSERT leaves SetUp before this line, so TearDown does not shut down a runner
        // that never started.
        mStarted = true;
    }
    void TearDown() override {
        // The quality level is static and the test ends on 0, so it is put back for the tests that
        // follow.
        tv::QualitySettings::SetLevel(1);
        if (mStarted) tv::Runner::Shutdown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) tv::Runner::Step(0.02f);
    }
    tvtest::TempDir mDir{"visuals"};
    bool mStarted = false;
};

TEST_F(WorkshopVisuals, FrameCounterRotatorAndPostProcessingArePlacedAndRun) {
    Frames(2);
    auto* rotate = tv::SceneManager::FindObjectOfType<Rotate>();
    ASSERT_NE(rotate, nullptr);
    const float startY = rotate->transform().eulerAngles().y;
    // Ten steps of 0.02 seconds at 100 degrees a second make 0.2 * 100 = 20 degrees.
    Frames(10);
    // 100 degrees a second about the vertical axis.
    EXPECT_NEAR(rotate->transform().eulerAngles().y - startY, 20.0f, 0.5f);

    auto* fps = tv::SceneManager::FindObjectOfType<FPS>();
    ASSERT_NE(fps, nullptr);
    tv::Text* text = fps->GetComponent<tv::Text>();
    ASSERT_NE(text, nullptr);
    // Gives the counter 0.6 seconds of frames to fill its text. One frame every 0.02 seconds is 1
    // / 0.02 = 50 frames a second.
    Frames(30);
    EXPECT_EQ(text->text.substr(0, text->text.find('\n')), "50.00 FPS");
    EXPECT_NE(text->text.find("\nTime: "), std::string::npos);
    EXPECT_EQ(text->color, tv::Color(0, 1, 0, 1));

    PostProcesManager* manager = PostProcesManager::instance.get();
    ASSERT_NE(manager, nullptr);
    tv::Camera* camera = tv::Camera::main();
    ASSERT_NE(camera, nullptr);
    tv::PostProcessing* post = manager->post.get();
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post, camera->GetComponent<tv::PostProcessing>());
    // The order switches the effect on, off, on and off again, so both directions of the change
    // are covered. SetQuality has to be called after each new level for the component to follow.
    for (int level : {2, 1, 2, 0}) {
        tv::QualitySettings::SetLevel(level);
        manager->SetQuality();
        EXPECT_EQ(post->enabled(), level == 2) << level;
    }
}

} // namespace
