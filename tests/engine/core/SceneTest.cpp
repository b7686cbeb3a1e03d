/*
 * Drives scene objects and components through hand-stepped frames and checks which callbacks ran
 * and in what order. Probe appends its lifecycle calls to the shared gCalls list and counts its
 * updates, and Frame runs one frame's phases in a fixed order. Each SceneTest starts from an empty
 * scene and an empty list. Further tests cover building from JSON, handlers called by name,
 * routines and timers, while the random and rotation tests at the end need no scene.
 */
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tv;

namespace {

// Shared by all Probes and outliving each scene, so a test that replaces the scene has to clear it
// again.
std::vector<std::string> gCalls;

// A component that records its callbacks as label.method, so tests can compare whole sequences.
// The names given in Reflect are the keys JSON uses.
class Probe : public Component {
    TV_COMPONENT(Probe)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("label", &Probe::label);
        b.Field("count", &Probe::count);
        b.Field("other", &Probe::other);
        b.Handler("onPing", &Probe::onPing);
    }
    std::string label = "p";
    int count = 0;
    Ref<SceneObject> other;
    void Awake() override { gCalls.push_back(label + ".Awake"); }
    void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
    void Start() override { gCalls.push_back(label + ".Start"); }
    // Counted rather than logged, so gCalls.back() still shows the last lifecycle call after a
    // frame.
    void Update() override { ++count; }
    void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
    void onPing() { gCalls.push_back(label + ".onPing"); }
};

// Runs one frame. Starts come before updates, so a component never updates unstarted; time
// advances first, so routines and timers see the new time; EndOfFrame is last, and objects marked
// by Destroy are gone once it returns.
void Frame(float dt = 0.02f) {
    Time::Advance(dt);
    SceneManager::RunStarts();
    SceneManager::Update();
    RoutineScheduler::RunFrame();
    SceneManager::RunTimers();
    SceneManager::LateUpdate();
    SceneManager::EndOfFrame();
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        SceneManager::Reset();
        Time::Reset();
        // JSON refers to Probe by name, so it must be registered before anything is built.
        Types::Add<Probe>();
        SceneLoader::Install();
        SceneManager::NewEmptyScene("T");
        // Cleared last, to drop callbacks that resetting or replacing a scene may have logged.
        gCalls.clear();
    }
    void TearDown() override { SceneManager::Reset(); }
};

TEST_F(SceneTest, LifecycleOrderAndDeactivation) {
    auto* root = SceneManager::ActiveScene()->CreateRoot("Root");
    auto* child = root->CreateChild("Child");
    auto* p = child->AddComponent<Probe>();
    // On an active object both calls happen inside AddComponent; Start waits for the next frame.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Frame();
    EXPECT_EQ(gCalls.back(), "p.Start");
    EXPECT_EQ(p->count, 1);
    root->SetActive(false);
    EXPECT_EQ(gCalls.back(), "p.OnDisable");
    Frame();
    EXPECT_EQ(p->count, 1);
    // Switching off the parent leaves the child's own flag alone, so the child comes back when the
    // parent does.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    root->SetActive(true);
    EXPECT_EQ(gCalls.back(), "p.OnEnable");
    Frame();
    EXPECT_EQ(p->count, 2);
}

TEST_F(SceneTest, InactiveObjectAwakesOnFirstActivation) {
    auto* root = SceneManager::ActiveScene()->CreateRoot("Root");
    root->SetActive(false);
    // Under an inactive object adding a component calls nothing; even Awake waits for the first
    // activation.
    root->AddComponent<Probe>();
    EXPECT_TRUE(gCalls.empty());
    root->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

// A pooled entry switched on and off again before its first frame, by each way a component
// stops and resumes running: it waits for its Start once, leaves the queue while it is off,
// and starts once, before its first Update, when it is finally left on.
TEST_F(SceneTest, StartQueueHoldsEachWaitingComponentOnce) {
    // One way of switching the component off and on. All three share a signature so the loop can
    // treat them alike, and the lambdas capture nothing, as a plain function pointer requires.
    struct Way {
        const char* name;
        void (*set)(SceneObject* parent, SceneObject* entry, Probe* p, bool on);
    };
    const Way ways[] = {
        {"entry", [](SceneObject*, SceneObject* e, Probe*, bool on) { e->SetActive(on); }},
        {"parent", [](SceneObject* parent, SceneObject*, Probe*, bool on) { parent->SetActive(on); }},
        {"component", [](SceneObject*, SceneObject*, Probe* p, bool on) { p->SetEnabled(on); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        SceneManager::NewEmptyScene("T");
        // Must follow NewEmptyScene, since tearing down the previous way's scene may log calls of
        // its own.
        gCalls.clear();
        auto* list = SceneManager::ActiveScene()->CreateRoot("List");
        auto* entry = list->CreateChild("Entry");
        auto* p = entry->AddComponent<Probe>();
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < 50; ++i) {
                way.set(list, entry, p, false);
                way.set(list, entry, p, true);
            }
            // Fifty off-and-on rounds still leave one entry; queueing on each enable would give at
            // least fifty.
            EXPECT_EQ(SceneManager::GetStats().pendingStarts, 1u);
            way.set(list, entry, p, false);
            Frame();
            EXPECT_EQ(SceneManager::GetStats().pendingStarts, 0u);
        }
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "p.Start"), 0);
        way.set(list, entry, p, true);
        Frame();
        Frame();
        EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "p.Start"), 1);
        // Both frames count an update, so the first one ran in the same frame as the Start.
        EXPECT_EQ(p->count, 2);
        EXPECT_EQ(SceneManager::GetStats().pendingStarts, 0u);
    }
}

// Switched on by another component's Start after its own turn had passed: it still starts
// in that frame, before its first Update.
TEST_F(SceneTest, ComponentEnabledByAStartStartsInTheSameFrame) {
    struct Enabler : Component {
        Probe* target = nullptr;
        void Start() override { target->SetEnabled(true); }
    };
    auto* root = SceneManager::ActiveScene()->CreateRoot("Root");
    auto* p = root->AddComponent<Probe>();
    // target is set after AddComponent, which is early enough because Start runs only in Frame.
    root->AddComponent<Enabler>()->target = p;
    p->SetEnabled(false);
    Frame();
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "p.Start"), 1);
    // RunStarts has to go on until no new starts appear; a single pass over the components would
    // leave p to a later frame.
    EXPECT_EQ(p->count, 1);
}

TEST_F(SceneTest, DestroyIsDeferredAndRefsGoEmpty) {
    auto* root = SceneManager::ActiveScene()->CreateRoot("Root");
    auto* child = root->CreateChild("Child");
    Ref<Probe> ref(child->AddComponent<Probe>());
    Ref<SceneObject> objRef(child);
    Frame();
    SceneObject::Destroy(child);
    EXPECT_TRUE(objRef); // still there until the end of the frame
    // The refs empty themselves when the objects go, so holders can test them instead of keeping
    // raw pointers.
    Frame();
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(ref);
    EXPECT_EQ(gCalls.back(), "p.OnDestroy");
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(SceneTest, FindByPathsIncludingInactive) {
    auto* root = SceneManager::ActiveScene()->CreateRoot("Canvas");
    auto* panel = root->CreateChild("Panel");
    panel->CreateChild("Loading");
    panel->SetActive(false);
    // A leading slash anchors the path at a root object; without one it may begin at any depth.
    // Hence Panel/Loading is found but /Panel/Loading is not, as Panel is no root.
    EXPECT_EQ(SceneManager::Find("/Canvas/Panel/Loading")->name, "Loading");
    EXPECT_EQ(SceneManager::Find("Panel/Loading")->Path(), "/Canvas/Panel/Loading");
    EXPECT_EQ(SceneManager::Find("/Panel/Loading"), nullptr);
    // Loading is itself switched on, but its inactive parent is enough to hide it from FindActive.
    EXPECT_EQ(SceneManager::FindActive("Panel/Loading"), nullptr);
}

// The routine keeps the bare pointer across its waits, so the vector has to live as long as the
// routine can run.
Routine Steps(std::vector<std::string>* log) {
    log->push_back("a");
    co_await NextFrame{};
    log->push_back("b");
    co_await WaitSeconds{1.0f};
    log->push_back("c");
}

TEST_F(SceneTest, RoutinesResumeByFrameAndTimeAndDieWithOwner) {
    auto* root = SceneManager::ActiveScene()->CreateRoot("Root");
    auto* p = root->AddComponent<Probe>();
    std::vector<std::string> log;
    // Runs at once up to the first co_await, so "a" is logged before any frame.
    p->StartRoutine(Steps(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    Frame(0.5f);
    EXPECT_EQ(log.size(), 2u);
    Frame(0.5f);
    EXPECT_EQ(log.size(), 2u);
    // The one-second wait began in the first frame; 0.5 s was too short and 0.5 + 0.6 = 1.1 s is
    // enough.
    Frame(0.6f);
    EXPECT_EQ(log.size(), 3u);

    std::vector<std::string> log2;
    p->StartRoutine(Steps(&log2));
    SceneObject::Destroy(root);
    Frame();
    Frame(2.0f);
    // Not even "b" was logged, although RunFrame comes before EndOfFrame: destroying the owner
    // stops its routines before the object itself is removed.
    EXPECT_EQ(log2.size(), 1u);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(SceneTest, TimersOnceAndRepeating) {
    auto* p = SceneManager::ActiveScene()->CreateRoot("Root")->AddComponent<Probe>();
    int once = 0, rep = 0;
    p->Invoke("once", [&] { ++once; }, 0.05f);
    p->InvokeRepeating("rep", [&] { ++rep; }, 0.0f, 0.1f);
    for (int i = 0; i < 10; ++i) Frame(0.02f); // 0.2 s
    EXPECT_EQ(once, 1);
    // Three calls show that repeats follow the schedule and not the moment of the last call. The
    // first call falls at 0.02; counting from there would give 0.12 and 0.22, only two within 0.2
    // s.
    EXPECT_EQ(rep, 3); // at 0, 0.1, 0.2
    p->CancelInvoke("rep");
    // Long enough for several more periods, had the cancel not worked.
    Frame(0.5f);
    EXPECT_EQ(rep, 3);
}

TEST_F(SceneTest, JsonBuildResolvesReferencesAndRejectsUnknowns) {
    Json j = Json::parse(R"({"name":"A","components":[{"type":"Probe","label":"x","other":"B/C"}],
        "children":[{"name":"B","children":[{"name":"C"}]}]})");
    auto* a = SceneLoader::InstantiateJson(j, nullptr);
    ASSERT_NE(a, nullptr);
    auto* p = a->GetComponent<Probe>();
    // The path is relative to the object holding the component and names a child listed after it,
    // so it can be resolved only once the children exist.
    ASSERT_TRUE(p->other);
    EXPECT_EQ(p->other->Path(), "/A/B/C");
    // The label from the JSON is already in place, so fields are read before Awake runs.
    EXPECT_EQ(gCalls.front(), "x.Awake");

    Log::BeginCapture();
    Json bad = Json::parse(R"({"name":"Bad","components":[{"type":"Probe","nope":1},{"type":"Missing"}]})");
    SceneLoader::InstantiateJson(bad, nullptr);
    auto lines = Log::EndCapture();
    int errors = 0;
    for (auto& l : lines) errors += l.level == LogLevel::Error ? 1 : 0;
    // An unknown field and an unknown type each log an error, and the build carries on past the
    // first to report the second.
    EXPECT_GE(errors, 2);
}

TEST_F(SceneTest, HandlersByName) {
    Json j = Json::parse(R"({"name":"Panel","components":[{"type":"Probe","label":"q"}],"children":[{"name":"Btn"}]})");
    auto* panel = SceneLoader::InstantiateJson(j, nullptr);
    HandlerRef h;
    LoadContext ctx;
    ASSERT_TRUE(FieldCodec<HandlerRef>::Read(h, Json("Probe.onPing"), ctx));
    // Btn has no Probe of its own; the call finds the one on its parent Panel.
    EXPECT_TRUE(h.Call(panel->Find("Btn")));
    EXPECT_EQ(gCalls.back(), "q.onPing");
}

TEST(RandomTest, RangesAndSeeding) {
    Random::Seed(42);
    int a = Random::Range(0, 1000);
    Random::Seed(42);
    EXPECT_EQ(Random::Range(0, 1000), a);
    // Integer ranges leave out the upper end, so an empty or reversed range returns the lower
    // bound. Float ranges may reach theirs.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(-3, 4);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        float f = Random::Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
}

TEST(MathTest, EulerRoundTrip) {
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(350, 5, 90), Vec3(45, 0, 0)}) {
        Vec3 back = math::ToEuler(math::Euler(e));
        Quat a = math::Euler(e), b = math::Euler(back);
        // A quaternion and its negative are the same rotation, hence the absolute value. Rotations
        // are compared rather than angles because different angles can describe one rotation.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // A positive turn about Y takes forward (+Z) to right (+X).
    Vec3 f = math::Euler({0, 90, 0}) * Vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
}

} // namespace
