/*
 * Builds objects and whole scenes from JSON and checks the render components, particle behaviour,
 * quality levels and scene-wide look that result. Component tests pass JSON text to Make and
 * inspect the fields; bad input is tested by capturing the log and counting messages, since
 * loading carries on after such errors. The scene tests write real files into a temporary assets
 * folder and load them by name. Render settings, quality level, time and the resource cache are
 * static, so tests that change them put them back.
 */
#include "RenderFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <filesystem>

#include "support/TempDir.h"

using namespace tv;

namespace {

class SceneJsonTest : public RenderTest {};

// Covers a whole object in one go, from parsed fields to the lists of live lights and renderers.
// Values differ from round defaults where possible, so a field that was not read shows up.
TEST_F(SceneJsonTest, RendererLightAndEffectsFromJson) {
    SceneObject* o = Make(R"({"name": "Lamp", "pos": [0, 3, 0], "components": [
        {"type": "MeshRenderer", "mesh": {"primitive": "cylinder", "radius": 0.3, "height": 1, "segments": 24},
         "materials": [{"color": [1, 0.9, 0.7], "emission": [0.5, 0.4, 0.3], "unlit": true}], "castShadows": false},
        {"type": "Light", "kind": "spot", "color": [1, 0.9, 0.8], "intensity": 2, "range": 12, "spotAngle": 45, "shadows": true},
        {"type": "LensFlare", "brightness": 3, "size": 0.2},
        {"type": "ParticleSystem", "rate": 5, "lifetime": [0.5, 1.5], "speed": 2, "shape": "sphere", "burst": 3}]})");
    ASSERT_NE(o, nullptr);
    auto* r = o->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->mesh, nullptr);
    // The same cylinder spec gives 102 vertices in the primitive table, which shows that the
    // nested object reached the primitive builder whole.
    EXPECT_EQ(r->mesh->vertices.size(), 102u);
    EXPECT_FALSE(r->castShadows);
    ASSERT_EQ(r->sharedMaterials.size(), 1u);
    EXPECT_TRUE(r->sharedMaterial()->unlit);
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(r->sharedMaterial()->emission, Color(0.5f, 0.4f, 0.3f, 1));
    auto* l = o->GetComponent<Light>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, Light::Kind::Spot);
    EXPECT_FLOAT_EQ(l->intensity, 2);
    EXPECT_FLOAT_EQ(l->range, 12);
    EXPECT_FLOAT_EQ(l->spotAngle, 45);
    EXPECT_TRUE(l->shadows);
    EXPECT_EQ(Light::allLights().size(), 1u);
    EXPECT_FLOAT_EQ(o->GetComponent<LensFlare>()->brightness, 3);
    auto* ps = o->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->lifetime, Vec2(0.5f, 1.5f));
    // The JSON gives speed as the single number 2, which becomes a range with equal ends, while
    // lifetime was given as a pair.
    EXPECT_EQ(ps->speed, Vec2(2, 2));
    EXPECT_EQ(ps->shape, ParticleSystem::Shape::Sphere);
    EXPECT_TRUE(ps->isPlaying()); // plays on awake, with its burst
    // No time has been simulated yet, so the 3 particles come from the burst alone and not from
    // the rate.
    EXPECT_EQ(ps->particleCount(), 3);
    // Hiding the renderer takes it out of the frame.
    EXPECT_EQ(MeshRenderer::allRenderers().size(), 1u);
    // The list holds enabled renderers, so disabling one must remove it without destroying the
    // component.
    r->SetEnabled(false);
    EXPECT_TRUE(MeshRenderer::allRenderers().empty());
}

TEST_F(SceneJsonTest, BadRenderFieldsAreLoadErrors) {
    Log::BeginCapture();
    // One component with three faults: an unknown mesh, a missing material file and a material
    // that is a number. All three must be reported, so reading must not stop at the first.
    Make(R"({"name": "X", "components": [{"type": "MeshRenderer", "mesh": "teapot", "materials": ["Materials/None", 3]}]})");
    Make(R"({"name": "Y", "components": [{"type": "MeshRenderer", "mesh": {"primitive": "sphere", "radius": 0}}]})");
    Make(R"({"name": "Z", "components": [{"type": "Light", "kind": "laser", "colour": [1, 1, 1]}]})");
    // The counts are exact: 0 would mean a fault went unnoticed, 2 that it was reported twice.
    EXPECT_EQ(Log::CountCaptured("no primitive or mesh named teapot"), 1);
    EXPECT_EQ(Log::CountCaptured("material not found: Materials/None"), 1);
    EXPECT_EQ(Log::CountCaptured("a material is a path or an object"), 1);
    EXPECT_EQ(Log::CountCaptured("bad radius"), 1);
    EXPECT_EQ(Log::CountCaptured("Light.kind"), 1);
    EXPECT_EQ(Log::CountCaptured("unknown field Light.colour"), 1);
    Log::EndCapture();
}

TEST_F(SceneJsonTest, ObjectsOfTheWrongShapeAreLoadErrorsNotExceptions) {
    Log::BeginCapture();
    // A top-level value that is not an object has nothing to build, so the result is null.
    EXPECT_EQ(SceneLoader::InstantiateJson(Json::parse("2"), nullptr, "test"), nullptr);
    SceneObject* o = Make(R"({"name": 5, "children": [3, {"name": ["A"]}, {"name": "B"}]})");
    ASSERT_NE(o, nullptr);
    // A name that is not a string falls back to "Object" and the object is still built.
    EXPECT_EQ(o->name, "Object");
    // Three children are listed but the number 3 is dropped, so the others move up and "B" is at
    // position 1. The two messages counted below come from this child and the top-level 2.
    ASSERT_EQ(o->children().size(), 2u);
    EXPECT_EQ(o->children()[0]->name, "Object");
    EXPECT_EQ(o->children()[1]->name, "B");
    EXPECT_EQ(Log::CountCaptured("object is not a JSON object"), 2);
    Log::EndCapture();
}

TEST_F(SceneJsonTest, RuntimeMeshByPath) {
    auto mesh = Primitives::Box(Vec3(1, 2, 3));
    // Stored under a path with no file behind it, so the renderer can find it only through the
    // resource cache.
    Resources::Put<Mesh>("Meshes/Generated", mesh);
    auto* r = Make(R"({"name": "G", "components": [{"type": "MeshRenderer", "mesh": "Meshes/Generated"}]})")
                  ->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->mesh, mesh);
    // The base fixture does not empty the cache, so the generated mesh would stay visible to later
    // tests.
    Resources::ClearCache();
}

// Follows one system through its states. The order matters, since every step starts from the
// particles and clock the previous one left.
TEST_F(SceneJsonTest, ParticlesPlayStopAndRunOut) {
    auto* ps = Make(R"({"name": "P", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false,
        "duration": 1, "rate": 10, "lifetime": 0.5, "maxParticles": 4}]})")
                   ->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());
    // Time passes while the system is stopped, and nothing may be emitted.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // Five steps of 0.1 s at 10 per second make about 5 particles, and with a lifetime of 0.5 s
    // they pile up to the limit of 4.
    for (int i = 0; i < 5; ++i) ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 4); // capped
    // The clock is now at about 1.1 s, past the duration of 1, so emission has ended while the
    // youngest particles still live.
    for (int i = 0; i < 6; ++i) ps->Simulate(0.1f);
    EXPECT_FALSE(ps->isEmitting()); // the one cycle is over
    EXPECT_TRUE(ps->isPlaying());   // until its particles are gone
    // Another 0.6 s is longer than the 0.5 s lifetime, so even the last particle is gone and
    // playing ends by itself.
    for (int i = 0; i < 6; ++i) ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // With looping on, the system cannot run out by itself, so the stop seen below is the work of
    // Stop.
    ps->loop = true;
    ps->Play();
    ps->Simulate(0.3f);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0); // live particles fade out
    ps->Play();
    // With true, Stop removes the live particles at once instead of letting them fade.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    // Deactivating clears it; the frame loop's Update moves it by the frame time.
    ps->Play();
    // Update takes its step from this static value: 0.2 s at 10 per second gives 2 particles.
    // Time::Reset at the end keeps it from reaching other tests.
    Time::deltaTime = 0.2f;
    ps->Update();
    EXPECT_EQ(ps->particleCount(), 2);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    Time::Reset();
}

// Uses no fixture, so it silences the log itself and sets the level back to 1 at the end.
TEST(QualityTest, LevelsAndOutOfRange) {
    Log::SetEcho(false);
    QualitySettings::SetLevel(2);
    EXPECT_EQ(QualitySettings::GetLevel(), 2);
    EXPECT_GE(QualitySettings::MaxLights(), 8);
    Log::BeginCapture();
    QualitySettings::SetLevel(3);
    QualitySettings::SetLevel(-1);
    EXPECT_EQ(Log::CountCaptured("Quality level out of range"), 2);
    Log::EndCapture();
    // A refused level must leave the one in force unchanged, not clamp it to the nearest valid
    // one; after trying 3 and -1 it is still 2.
    EXPECT_EQ(QualitySettings::GetLevel(), 2);
    QualitySettings::SetLevel(0);
    // The lowest level has a shadow map size of 0 and allows fewer than 8 lights, where level 2
    // allows at least 8.
    EXPECT_EQ(QualitySettings::ShadowMapSize(), 0);
    EXPECT_LT(QualitySettings::MaxLights(), 8);
    QualitySettings::SetLevel(1);
}

// The scene-level "render" key, through real scene files.
class RenderSettingsSceneTest : public RenderTest {
protected:
    tvtest::TempDir folder{"render-scene"};
    // Must follow folder, whose path it takes. It is joined directly to names such as
    // "Scenes/Foggy.json", so it has to end in a slash.
    std::string root = folder.slash(), oldAssets;
    void SetUp() override {
        RenderTest::SetUp();
        // Saved because the path is static; TearDown puts it back before the temporary folder is
        // removed along with the fixture's members.
        oldAssets = Application::assetsPath;
        Application::assetsPath = root;
    }
    void TearDown() override {
        Application::assetsPath = oldAssets;
        RenderTest::TearDown();
    }
};

TEST_F(RenderSettingsSceneTest, SceneSetsTheLookAndTheNextSceneStartsFresh) {
    // This scene sets many look fields at once. Plain has no "render" key, so any value it shows
    // must be a default and not a leftover from Foggy.
    ASSERT_TRUE(Files::WriteAtomic(root + "Scenes/Foggy.json", R"({"name": "Foggy",
        "render": {"ambient": [0.2, 0.3, 0.4], "ambientIntensity": 1.5, "fog": {"color": [0.5, 0.6, 0.7], "start": 5, "end": 50},
                   "sky": {"top": [0, 0, 1], "horizon": [1, 1, 1]}, "shadowDistance": 12},
        "objects": [{"name": "Cam", "components": [{"type": "Camera"}]}]})"));
    ASSERT_TRUE(Files::WriteAtomic(root + "Scenes/Plain.json", R"({"name": "Plain", "objects": []})"));
    ASSERT_TRUE(Files::WriteAtomic(root + "Scenes/Bad.json", R"({"name": "Bad", "render": {"fog": {"start": 9, "end": 3}, "glow": 1}, "objects": []})"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Foggy"));
    EXPECT_EQ(RenderSettings::ambientLight, Color(0.2f, 0.3f, 0.4f, 1));
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 1.5f);
    // Giving a "fog" object turns fog on; the file has no separate switch for it.
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor, Color(0.5f, 0.6f, 0.7f, 1));
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 5);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 50);
    EXPECT_EQ(RenderSettings::skyTop, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(RenderSettings::shadowDistance, 12);
    // The camera has no tag here and still counts as the main one. After loading Plain there must
    // be none, which shows that the old scene's objects are gone.
    EXPECT_NE(Camera::main(), nullptr);

    ASSERT_TRUE(SceneManager::LoadSceneNow("Plain"));
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 1.0f);
    EXPECT_EQ(Camera::main(), nullptr);

    Log::BeginCapture();
    // Bad render fields are logged, but the scene still loads.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Bad"));
    EXPECT_EQ(Log::CountCaptured("unknown render field glow"), 1);
    EXPECT_EQ(Log::CountCaptured("end must lie beyond start"), 1);
    Log::EndCapture();
    // The file asked for fog from 9 to 3. Whatever is kept instead must have its end beyond its
    // start, as the distance between them has to stay positive.
    EXPECT_GT(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance);
}

} // namespace
