/*
 * Fills the roadside with scenery for as long as the ride lasts. Start preloads the templates and
 * launches a coroutine that makes one pool per template, then alternates waves of pieces with
 * short pauses. Each Spawn combines the road masks around both spawn points, picks one permitted
 * template and places it on both sides, from its pool if possible and newly built otherwise. The
 * pools and LongerWait are static, so they are reset at the start of a ride and again on
 * destruction.
 */
#include "game/ride/EnvironmentSpawner.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "game/ride/MoveObject.h"
#include "game/ride/RideDecor.h"
#include "game/ride/RoadTransitions.h"
#include "game/ride/ScrollTexture.h"

bool EnvironmentSpawner::LongerWait = false;
std::vector<ObjectInMemmory> EnvironmentSpawner::AviliableObject;

tv::SceneObject* EnvironmentSpawner::TakeFromPool(std::vector<tv::Ref<tv::SceneObject>>& pool) {
    // Dead entries are dropped on the way, so the loop ends with a live piece or an empty pool.
    // The piece leaves the pool before it is returned, so it cannot be handed out twice.
    while (!pool.empty()) {
        tv::SceneObject* o = pool.front().get();
        pool.erase(pool.begin());
        if (o && !o->IsDestroyed()) return o;
    }
    return nullptr;
}

void EnvironmentSpawner::Preload(const std::vector<std::shared_ptr<tv::Template>>& templates) {
    // Built and dropped, never placed: no component wakes, but the meshes and materials stay in
    // the resource cache, so a first piece does not read its files in the middle of the ride.
    for (auto& t : templates) {
        if (!t) continue;
        tv::LoadContext ctx;
        ctx.source = t->source;
        tv::SceneLoader::Build(t->json, ctx, t->name);
    }
}

void EnvironmentSpawner::Start() {
    LongerWait = false;
    Preload(objects);
    StartRoutine(StartSequence());
}

tv::Routine EnvironmentSpawner::StartSequence() {
    // Pool i belongs to template i; Place and the PoolID given to each piece rely on this match.
    AviliableObject.assign(objects.size(), ObjectInMemmory{});
    availableObjects.clear();
    availableObjects.reserve(objects.size());
    Invoke("Startpart", [this] { Startpart(); }, 5.0f);
    co_await tv::NextFrame{};
    roadTransitionsScript = RoadTransitions::Instance;
    speed = ScrollTexture::RideSpeed();
    for (;;) {
        for (int counter = 0; counter < objectsPerWave; ++counter) {
            Spawn();
            // A fixed spacing turned into time: at speed 29.8 a piece comes every 0.5 s.
            spawnWait = 14.9f / speed;
            co_await tv::WaitSeconds{spawnWait};
            // One-shot flag: it adds a single extra gap of the same length and is cleared first.
            if (LongerWait) {
                LongerWait = false;
                co_await tv::WaitSeconds{spawnWait};
            }
        }
        // objectsPerWave starts at 0, so the first pass places nothing and only draws a wave size
        // and a pause.
        objectsPerWave = RideDecor::Range(minObjectsPerWave, maxObjectsPerWave);
        waveWait = RideDecor::Range(minWaveWait, maxWaveWait);
        co_await tv::WaitSeconds{waveWait};
    }
}

int EnvironmentSpawner::MaskBeside(float x) const {
    RoadTransitions* road = roadTransitionsScript.get();
    if (!road) return -1;
    // Every stretch the piece will stand beside: its own length each way, and further back the
    // road that slides in faster than the scenery moves.
    int mask = -1;
    // Eleven samples, from x - 120 to x + 80. The AND means one stretch that forbids a template
    // rules it out for the whole reach.
    for (float dx = -kPieceReachBehind; dx <= kPieceReach; dx += 20.0f) mask &= road->MaskAt(x + dx);
    return mask;
}

void EnvironmentSpawner::Spawn() {
    // Both sides get the same template, so both must allow it. The 40 units taken off here must
    // match those in the Place calls.
    const int mask = MaskBeside(spawnPos1.x - 40.0f) & MaskBeside(spawnPos2.x - 40.0f);
    availableObjects.clear();
    // Bit i % 32 decides for template i, so template 32 shares bit 0 with template 0.
    for (size_t i = 0; i < objects.size(); ++i)
        if (static_cast<unsigned>(mask) & (1u << (i % 32))) availableObjects.push_back(static_cast<int>(i));
    if (availableObjects.empty()) return;
    const int j = availableObjects[RideDecor::Range(0, static_cast<int>(availableObjects.size()))];
    Place(j, {spawnPos1.x - 40.0f, spawnPos1.y, spawnPos1.z});
    Place(j, {spawnPos2.x - 40.0f, spawnPos2.y, spawnPos2.z});
}

tv::SceneObject* EnvironmentSpawner::Place(int index, const tv::Vec3& at) {
    spawnPos = at;
    if (index < static_cast<int>(AviliableObject.size()))
        if (tv::SceneObject* piece = TakeFromPool(AviliableObject[index].objects)) {
            piece->transform().SetPosition(at);
            piece->SetActive(true);
            return piece;
        }
    tv::SceneObject* piece = tv::SceneLoader::Instantiate(objects[index]);
    if (!piece) return nullptr;
    ++mCreated;
    // The piece remembers which pool matches its template.
    if (auto* m = piece->GetComponent<MoveObject>()) m->PoolID = index;
    piece->transform().SetPosition(at);
    return piece;
}

void EnvironmentSpawner::Startpart() {
    if (!Psrt) return;
    Psrt->speed = tv::Vec2(60.0f);
    StartRoutine(Speeeee());
}

tv::Routine EnvironmentSpawner::Speeeee() {
    // From 60 this takes 14 steps of 10, one per second, to reach 200. Psrt is tested again after
    // each wait because it may be gone by then.
    while (Psrt && Psrt->speed.x < 200.0f) {
        Psrt->speed += tv::Vec2(10.0f);
        co_await tv::WaitSeconds{1.0f};
    }
}

int EnvironmentSpawner::PooledCount() const {
    size_t n = 0;
    for (const auto& pool : AviliableObject) n += pool.objects.size();
    return static_cast<int>(n);
}

void EnvironmentSpawner::OnDestroy() {
    AviliableObject.clear();
    LongerWait = false;
}
