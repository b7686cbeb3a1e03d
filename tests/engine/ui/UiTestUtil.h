/*
 * Gives UI tests a known starting point: static engine state is reset, component types are
 * registered, and an empty scene is opened under a 1920 by 1080 screen. Its helpers then build
 * canvases and boxes, send taps and step frames. A fixture that overrides SetUp must call this one
 * first.
 */
#pragma once
#include "engine/anim/Anim.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runner/Runner.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

namespace uitest {

using namespace tv;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        SceneManager::Reset();
        Time::Reset();
        SceneLoader::Install();
        RegisterAnimTypes();
        RegisterUiTypes();
        SceneManager::NewEmptyScene("T");
        UiSystem::Reset();
        // Keeps real input out of the tests; TearDown turns it on again because the flag is
        // static.
        UiSystem::readInput = false;
        UiSystem::SetScreenSize(1920, 1080);
    }
    void TearDown() override {
        SceneManager::Reset();
        UiSystem::Reset();
        UiSystem::readInput = true;
    }

    SceneObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        auto* o = SceneManager::ActiveScene()->CreateRoot(name);
        auto* c = o->AddComponent<Canvas>();
        c->sortOrder = sortOrder;
        return o;
    }
    static RectTransform* Rect(SceneObject* o, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
        // An object may already have a RectTransform, which is then reused.
        auto* r = o->GetComponent<RectTransform>();
        if (!r) r = o->AddComponent<RectTransform>();
        r->anchorMin = amin, r->anchorMax = amax, r->pivot = pivot, r->anchoredPosition = pos, r->sizeDelta = size;
        return r;
    }
    static SceneObject* Box(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
        auto* o = parent->CreateChild(name);
        // Anchors and pivot at the centre make pos an offset from the parent's middle and size the
        // full size.
        Rect(o, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), pos, size);
        o->AddComponent<Image>();
        return o;
    }
    static void Tap(Vec2 p, int id = 0) {
        UiSystem::PointerDown(id, p);
        UiSystem::PointerUp(id, p);
    }
    static void Frame(float dt = 0.02f) { Runner::Step(dt); }
};

inline void ExpectNear(Vec2 a, Vec2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

} // namespace uitest
