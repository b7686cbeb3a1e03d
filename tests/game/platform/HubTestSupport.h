/*
 * Gives hub tests a repeatable phone run: global services, recorded calls, player data and the
 * scene are put into a known state before a test and cleaned up after it. WriteSettings supplies
 * the identifiers file, Frame advances the game and CountCalls inspects what was sent.
 */
#pragma once
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Services.h"
#include "engine/runner/Runner.h"
#include "game/career/Achievement.h"
#include "game/core/Player.h"
#include "game/platform/Bridge.h"
#include "game/platform/Native.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// A phone run of the hub without the workshop interface: the stand-in services, an identifiers file
// of the test's own, the scene "Main".
class HubFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tv::Log::SetEcho(false);
        tv::SceneManager::Reset();
        tv::Time::Reset();
        tv::Services::UseStandIns();
        tv::PlatformServices::ClearCalls();
        // Results queued by an earlier test could otherwise answer the first video of this one, so
        // the queue is taken empty.
        while (tv::PlatformServices::TakeAdResult()) {}
        tv::PlatformServices::SetSignInResult(true);
        tv::JavaSide::TakeAnswers();
        // The application's own path and platform are saved before they are overwritten, since
        // they are global and TearDown hands them back.
        mAssets = tv::Application::assetsPath;
        mPlatform = tv::Application::platform;
        tv::Application::assetsPath = dir.slash();
        tv::Application::platform = tv::PlatformKind::Android;
        Player::ResetToDefaults();
        Native::Reset();
        tv::SceneManager::NewEmptyScene("Main");
        tv::Log::BeginCapture();
    }
    void TearDown() override {
        tv::Log::EndCapture();
        Native::Reset();
        tv::SceneManager::Reset();
        tv::JavaSide::TakeAnswers();
        tv::PlatformServices::ClearCalls();
        tv::Application::assetsPath = mAssets;
        tv::Application::platform = mPlatform;
    }

    void WriteSettings(const std::string& json) {
        tv::Files::MakeDirs(dir / "Resources");
        // A failed write ends just this helper; the test goes on, already marked as failed.
        ASSERT_TRUE(tv::Files::WriteAtomic(dir / "Resources/Platform.json", json));
    }
    static void Frame() { tv::Runner::Step(0.02f); }
    // Calls of one service and method sent since the test began.
    static int CountCalls(const std::string& service, const std::string& method) {
        int n = 0;
        for (auto& c : tv::PlatformServices::Calls()) n += c.service == service && c.method == method;
        return n;
    }

    tvtest::TempDir dir{"hub"};
    std::string mAssets;
    tv::PlatformKind mPlatform = tv::PlatformKind::Desktop;
};
