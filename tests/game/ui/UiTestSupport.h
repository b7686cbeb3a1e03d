/*
 * Provides the fixture for the interface tests: it builds the interface canvas into an empty scene
 * and steps the runner by hand. SetUp clears the engine's static state, registers the component
 * types, resets the player and only then instantiates the template. Tests feed input through Frame
 * or Tap and use Settle to wait for animations. TearDown clears the same statics, since they
 * outlive the fixture.
 */
#pragma once
#include "engine/anim/Anim.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Render.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Ui.h"
#include "game/core/Player.h"
#include "game/frame/RegisterPanels.h"
#include "game/minigames/Tutorial.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The workshop interface built from its template into an empty scene, driven frame by frame.
class InterfaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::SceneManager::Reset();
        tv::Time::Reset();
        tv::Input::Reset();
        tv::SceneLoader::Install();
        tv::RegisterRenderTypes();
        tv::RegisterUiTypes();
        tv::RegisterAnimTypes();
        tv::RegisterAudioTypes();
        // The types are registered before the template is instantiated below, because the loader
        // has to create these components from it.
        RegisterPanelTypes();
        Localization::Init();
        Player::ResetToDefaults();
        Tutorial::mActive = false;
        tv::Application::quitRequested = false;
        tv::SceneManager::NewEmptyScene("Main");
        tv::UiSystem::Reset();
        // Pointer events come from Tap alone; the interface does not read the input layer until
        // TearDown turns this back on.
        tv::UiSystem::readInput = false;
        tv::UiSystem::SetScreenSize(1920, 1080);
        // Capturing starts before the template is built, so that a test can look for messages
        // logged while loading.
        tv::Log::BeginCapture();
        root = tv::SceneLoader::Instantiate("Prefabs/Interface/CanvasInterface");
        Frame();
    }
    void TearDown() override {
        tv::Log::EndCapture();
        tv::SceneManager::Reset();
        tv::UiSystem::Reset();
        tv::UiSystem::readInput = true;
        tv::Input::Reset();
        tv::Application::quitRequested = false;
    }

    // One frame of the runner; `events` are this frame's input.
    static void Frame(const std::function<void()>& events = {}, float dt = 0.02f) { tv::Runner::Step(dt, events); }
    // Long enough for every show and hide animation to end.
    static void Settle() {
        // Thirty frames of 0.02 seconds make 0.6 seconds.
        for (int i = 0; i < 30; ++i) Frame();
    }
    // Press and release on an element, as a finger does.
    static void Tap(tv::SceneObject* element) {
        // A failed ASSERT returns from Tap only. The test is marked as failed but carries on after
        // the call.
        ASSERT_NE(element, nullptr);
        auto at = tv::UiSystem::ScreenCenterOf(element);
        ASSERT_TRUE(at.has_value()) << element->Path();
        tv::UiSystem::PointerDown(0, *at);
        tv::UiSystem::PointerUp(0, *at);
    }
    // The path is relative to the canvas. Without a canvas the result is null, which Tap reports
    // instead of crashing.
    tv::SceneObject* Child(const std::string& path) const { return root ? root->Find(path) : nullptr; }

    tv::SceneObject* root = nullptr;
};
