/*
 * Drives animator controllers and tweens through Runner::Step with chosen time steps, so each
 * expected value can be worked out by hand. The fixture builds a Panel object with a Window child,
 * a Dialog and an Animator; clip events reach Dialog's handlers by name, and those record
 * themselves in the shared gCalls list. Tests set a parameter or start a state, step, then look at
 * the transforms and that list. The tween tests reuse the fixture because every tween here is
 * given the animator as its owner.
 */
#include "engine/anim/Anim.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/runner/Runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

using namespace tv;

namespace {

// Shared by all tests in the process, so SetUp empties it.
std::vector<std::string> gCalls;

// Stands for a panel: the end of its hide clip calls HideSilent.
class Dialog : public Component {
    TV_COMPONENT(Dialog)
public:
    // The names given here are the strings the clips use under "handler". One handler takes no
    // argument, the other receives the event's "arg".
    template <class B>
    static void Reflect(B& b) {
        b.Handler("HideSilent", &Dialog::HideSilent);
        b.Handler("Mark", &Dialog::Mark);
    }
    // Runs during the animator's own step and deactivates the object that animator sits on.
    void HideSilent() {
        gCalls.push_back("HideSilent");
        gameObject()->SetActive(false);
    }
    void Mark(const std::string& arg) { gCalls.push_back("Mark:" + arg); }
};

// Idle has no clip, so nothing moves until "state" turns true. The "*" transition leads to Show
// from other states, Hide included, while Hide is reached from Show alone. No transition leads to
// Pulse; only Play gets there.
const char* kController = R"({
  "parameters": { "state": false },
  "default": "Idle",
  "states": [
    { "name": "Idle" },
    { "name": "Show", "clip": { "length": 0.5, "tracks": [
        { "property": "localScale", "keys": [ { "t": 0, "v": [0, 0, 1] }, { "t": 0.5, "v": [1, 1, 1] } ] },
        { "path": "Window", "property": "localPosition.y", "ease": "outQuad",
          "keys": [ { "t": 0, "v": -100 }, { "t": 0.5, "v": 0 } ] } ],
      "events": [ { "t": 0.25, "handler": "Mark", "arg": "half" } ] } },
    { "name": "Hide", "clip": { "length": 0.4, "tracks": [
        { "property": "localScale", "keys": [ { "t": 0, "v": [1, 1, 1] }, { "t": 0.4, "v": [0, 0, 1] } ] } ],
      "events": [ { "t": 0.4, "handler": "HideSilent" } ] } },
    { "name": "Pulse", "loop": true, "clip": { "length": 1.0,
      "events": [ { "t": 0.0, "handler": "Mark", "arg": "beat" } ] } }
  ],
  "transitions": [
    { "from": "*", "to": "Show", "when": { "state": true } },
    { "from": "Show", "to": "Hide", "when": { "state": false } }
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // Global engine state is reset first, then types are registered before anything is built.
    // Dialog has to be registered for scene JSON to name it as a component. A parse error ends
    // SetUp with a fatal failure, and the test body is then skipped.
    void SetUp() override {
        Log::SetEcho(false);
        SceneManager::Reset();
        Time::Reset();
        Tween::KillAll();
        SceneLoader::Install();
        RegisterAnimTypes();
        Types::Add<Dialog>();
        SceneManager::NewEmptyScene("T");
        gCalls.clear();
        std::vector<std::string> errors;
        controller = AnimatorController::FromJson(Json::parse(kController), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        panel = SceneManager::ActiveScene()->CreateRoot("Panel");
        window = panel->CreateChild("Window");
        panel->AddComponent<Dialog>();
        animator = panel->AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Tweens go first: one left running could still point at a local variable of the finished
    // test.
    void TearDown() override {
        Tween::KillAll();
        SceneManager::Reset();
    }
    static void Step(float dt) { Runner::Step(dt); }

    std::shared_ptr<AnimatorController> controller;
    // Raw pointers into the active scene, which owns the objects. They dangle once the panel is
    // destroyed or the scene manager is reset.
    SceneObject* panel = nullptr;
    SceneObject* window = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolParameterDrivesTransitionsAndTracks) {
    Step(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(animator->SetBool("state", true));
    EXPECT_TRUE(animator->GetBool("state"));
    // The step that takes the transition also advances the new clip by its full time: 0.25 of 0.5
    // seconds gives a scale of 0.5.
    Step(0.25f);
    EXPECT_EQ(animator->CurrentState(), "Show");
    EXPECT_NEAR(panel->transform().localScale.x, 0.5f, 1e-4f);
    // outQuad at half time: 0.75 of the way.
    EXPECT_NEAR(window->transform().localPosition.y, -25.0f, 1e-3f);
    // Goes far past the clip's end; a clip that doesn't loop holds its last key and stops playing.
    Step(1.0f);
    EXPECT_NEAR(panel->transform().localScale.x, 1.0f, 1e-5f);
    EXPECT_FALSE(animator->IsPlaying());
    animator->SetBool("state", false);
    Step(0.2f);
    EXPECT_EQ(animator->CurrentState(), "Hide");
    EXPECT_NEAR(panel->transform().localScale.x, 0.5f, 1e-4f);

    Log::BeginCapture();
    // An unknown parameter is refused and logged once.
    EXPECT_FALSE(animator->SetBool("missing", true));
    EXPECT_EQ(Log::EndCapture().size(), 1u);
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTime) {
    animator->SetBool("state", true);
    Step(0.2f);
    EXPECT_TRUE(gCalls.empty());
    Step(0.1f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Mark:half"}));
    Step(0.1f);
    // "state" is still true here, so the count of one also shows that the "*" transition doesn't
    // restart Show while it is current.
    Step(1.0f);
    Step(1.0f);
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST_F(AnimatorTest, EndOfHideCallsHideSilentOnce) {
    animator->SetBool("state", true);
    Step(0.6f);
    // Drops the "Mark:half" that Show left behind.
    gCalls.clear();
    animator->SetBool("state", false);
    Step(0.3f);
    EXPECT_TRUE(gCalls.empty());
    EXPECT_TRUE(panel->activeSelf());
    // Clip time goes from 0.3 to 0.6, past the event placed exactly at the 0.4 end, which must
    // still fire.
    Step(0.3f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"HideSilent"}));
    EXPECT_FALSE(panel->activeSelf());
    Step(0.3f);
    EXPECT_EQ(gCalls.size(), 1u) << "an inactive animator does not step";

    // Shown again: it starts over from its defaults, as the panels expect.
    panel->SetActive(true);
    EXPECT_FALSE(animator->GetBool("state"));
    EXPECT_EQ(animator->CurrentState(), "Idle");
    animator->SetBool("state", true);
    Step(0.01f);
    EXPECT_EQ(animator->CurrentState(), "Show");
}

TEST_F(AnimatorTest, PlayByNameAndLooping) {
    EXPECT_TRUE(animator->Play("Pulse"));
    // A step of zero length is enough to fire an event at time 0.
    Step(0.0f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Mark:beat"}));
    Step(0.6f);
    // 0.6 + 0.6 = 1.2 wraps past the 1.0 length, so the event at 0 fires a second time.
    Step(0.6f);
    EXPECT_EQ(gCalls.size(), 2u) << "once a loop";
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_TRUE(animator->IsInState("Pulse"));
    Log::BeginCapture();
    // A failed Play logs the name and leaves the current state running.
    EXPECT_FALSE(animator->Play("Nowhere"));
    EXPECT_EQ(Log::CountCaptured("Nowhere"), 1);
    Log::EndCapture();
    EXPECT_TRUE(animator->IsInState("Pulse"));
}

TEST_F(AnimatorTest, ControllerAndClipFilesLoadByPath) {
    namespace fs = std::filesystem;
    // The assets path is global. It is put back right after the load, before the first ASSERT, so
    // a failure can't leave later tests with the temporary folder.
    const std::string saved = Application::assetsPath;
    const tvtest::TempDir folder("anim");
    const fs::path root = folder.path();
    fs::create_directories(root / "Resources/Animations");
    Files::WriteAtomic((root / "Resources/Animations/Fade.anim.json").string(),
                       R"({ "tracks": [ { "property": "localScale.x", "keys": [ { "t": 0, "v": 2 }, { "t": 1, "v": 4 } ] } ],
                            "events": [ { "t": 1, "handler": "HideSilent" } ] })");
    Files::WriteAtomic((root / "Resources/Animations/Panel.controller.json").string(),
                       R"({ "states": [ { "name": "Fade", "clip": "Animations/Fade" } ] })");
    Application::assetsPath = root.string() + "/";
    // Makes the load read the files just written instead of cached entries.
    Resources::ClearCache();
    auto* o = SceneLoader::InstantiateJson(
        Json::parse(R"({ "name": "P", "components": [ { "type": "Dialog" }, { "type": "Animator", "controller": "Animations/Panel" } ] })"),
        nullptr);
    Application::assetsPath = saved;
    ASSERT_NE(o, nullptr);
    auto* a = o->GetComponent<Animator>();
    ASSERT_NE(a->controller, nullptr);
    ASSERT_NE(a->controller->states[0].clip, nullptr);
    EXPECT_FLOAT_EQ(a->controller->states[0].clip->length, 1.0f) << "length from the last key";
    // Halfway from 2 to 4 is 3. The controller names no default, so its only state plays.
    Step(0.5f);
    EXPECT_NEAR(o->transform().localScale.x, 3.0f, 1e-4f);
    Step(0.5f);
    EXPECT_FALSE(o->activeSelf());

    std::vector<std::string> errors;
    AnimationClip::FromJson(Json::parse(R"({ "tracks": [ { "property": "nope", "keys": [ { "t": 0, "v": 1 } ] } ], "bogus": 1 })"),
                            errors);
    // One error for the unknown property and one for the unknown key: parsing goes on after the
    // first.
    EXPECT_EQ(errors.size(), 2u);
    Resources::ClearCache();
}

// ---------------------------------------------------------------- tweens

TEST(Easing, EndpointsAndShapes) {
    // Relies on InOutBounce being the last enumerator.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f), 1.0f, 1e-5f);
        EXPECT_EQ(Easing::Parse(Easing::Name(e)), e);
    }
    EXPECT_NEAR(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutCubic, 0.5f), 0.875f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f) << "backs up first";
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f) << "overshoots";
    // The first touch of the ground: 7.5625 * (1 / 2.75)^2 = 1.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
    EXPECT_FALSE(Easing::Parse("wobbly").has_value());
}

class TweenTest : public AnimatorTest {};

TEST_F(TweenTest, ReachesTheTargetThenCompletesOnce) {
    float v = 10.0f;
    int done = 0;
    Tween::To(animator, &v, 20.0f, 1.0f, Ease::Linear).OnComplete([&] { ++done; });
    Step(0.25f);
    EXPECT_NEAR(v, 12.5f, 1e-4f);
    // Overshoots the duration by 0.25 seconds; the value stops exactly at the target.
    Step(1.0f);
    EXPECT_FLOAT_EQ(v, 20.0f);
    EXPECT_EQ(done, 1);
    Step(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);

    // A completion that starts the next tween, as a swinging needle does.
    int swings = 0;
    // A std::function, because the callback has to name itself. Each completion reads v after it
    // has reached its target, so the three tweens end at 21, 22 and 23.
    std::function<void()> swing = [&] {
        if (++swings < 3) Tween::To(animator, &v, v + 1.0f, 0.1f).OnComplete(swing);
    };
    Tween::To(animator, &v, 21.0f, 0.1f).OnComplete(swing);
    for (int i = 0; i < 10; ++i) Step(0.1f);
    EXPECT_EQ(swings, 3);
    EXPECT_FLOAT_EQ(v, 23.0f);
}

TEST_F(TweenTest, DelayKillAndOwnerDeath) {
    Vec3 p(0.0f);
    auto h = Tween::To<Vec3>(animator, [&] { return p; }, [&](Vec3 x) { p = x; }, Vec3(10, 0, 0), 1.0f).SetDelay(0.5f);
    // Uses up the delay exactly, so the value hasn't moved; the next half second covers half the
    // way.
    Step(0.5f);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    Step(0.5f);
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    // Kill with true jumps to the target before ending the tween.
    h.Kill(true);
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FALSE(h.IsActive());

    float f = 0.0f;
    int done = 0;
    Tween::To(animator, &f, 1.0f, 1.0f).OnComplete([&] { ++done; });
    // Counts one, since the tween above is already dead. Killing by owner leaves the value where
    // it was and skips the completion.
    EXPECT_EQ(Tween::Kill(animator), 1);
    Step(2.0f);
    EXPECT_EQ(f, 0.0f);

    Tween::To(animator, &f, 1.0f, 1.0f).OnComplete([&] { ++done; });
    // Destroys the animator too, so the fixture's pointers must not be used after this.
    SceneObject::DestroyImmediate(panel);
    Step(2.0f);
    EXPECT_EQ(done, 0) << "died with its owner";
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, LocalRotateTakesTheShorterWay) {
    panel->transform().SetLocalEulerAngles({0, 0, 350});
    Tween::LocalRotate(animator, {0, 0, 10}, 1.0f);
    Step(0.5f);
    // From 350 to 10 the short way is 20 degrees through 0, so halfway is 0; the long way would
    // give 180. The angle may read as just under 360, hence the fold to a small negative number.
    const float z = panel->transform().localEulerAngles().z;
    EXPECT_NEAR(z < 180.0f ? z : z - 360.0f, 0.0f, 0.05f);
}

} // namespace
