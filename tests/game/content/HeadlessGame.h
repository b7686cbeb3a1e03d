#pragma once
// The game's types and generated content in a headless engine of the test's own, in a temporary
// data folder; skipped when the build has no generated content.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/runner/Runner.h"
#include "game/Game.h"
#include "support/TempDir.h"

class HeadlessGame : public ::testing::Test {
protected:
    std::unique_ptr<tvtest::TempDir> dir;
    // Starts the engine; false (the test skipped) when `probe` is not among the resources.
    bool Start(const std::string& tag, const std::string& probe) {
        tv::Log::SetEcho(false);
        dir = std::make_unique<tvtest::TempDir>(tag);
        tv::RunOptions o;
        o.dataDir = dir->str();
        o.seed = 1;
        o.dt = 0.02f;
        tv::GameHooks hooks;
        hooks.registerTypes = [] { RegisterGameTypes(); };
        if (!tv::Runner::StartHeadless(o, hooks)) {
            ADD_FAILURE() << "the engine did not start";
            return false;
        }
        return Probe(probe);
    }

    void TearDown() override {
        tv::Runner::Shutdown();
        dir.reset();
    }

private:
    bool Probe(const std::string& probe) {
        if (tv::Resources::Load<tv::Template>(probe)) return true;
        Skip();
        return false;
    }
    void Skip() { GTEST_SKIP() << "no generated content in the build"; }
};
