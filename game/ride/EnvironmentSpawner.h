#pragma once
#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"

#include <memory>
#include <vector>

class RoadTransitions;

// Parked, inactive scenery pieces made from one template, reused first in, first out.
struct ObjectInMemmory {
    std::vector<tv::Ref<tv::SceneObject>> objects;
};

// Waves of roadside scenery, filtered by the current road stretch's mask, and the speed lines.
class EnvironmentSpawner : public tv::Component {
    TV_COMPONENT(EnvironmentSpawner)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("Psrt", &EnvironmentSpawner::Psrt);
        b.Field("minObjectsPerWave", &EnvironmentSpawner::minObjectsPerWave);
        b.Field("maxObjectsPerWave", &EnvironmentSpawner::maxObjectsPerWave);
        b.Field("minSpawnWait", &EnvironmentSpawner::minSpawnWait);
        b.Field("maxSpawnWait", &EnvironmentSpawner::maxSpawnWait);
        b.Field("minWaveWait", &EnvironmentSpawner::minWaveWait);
        b.Field("maxWaveWait", &EnvironmentSpawner::maxWaveWait);
        b.Field("spawnPos1", &EnvironmentSpawner::spawnPos1);
        b.Field("spawnPos2", &EnvironmentSpawner::spawnPos2);
        b.Field("randomSpawnRange", &EnvironmentSpawner::randomSpawnRange);
        b.Field("objects", &EnvironmentSpawner::objects);
    }

    tv::Ref<tv::ParticleSystem> Psrt;
    int minObjectsPerWave = 4;
    int maxObjectsPerWave = 8;
    float minSpawnWait = 0.0f;
    float maxSpawnWait = 0.0f;
    float minWaveWait = 0.5f;
    float maxWaveWait = 1.0f;
    tv::Vec3 spawnPos1{0.0f};
    tv::Vec3 spawnPos2{0.0f};
    int randomSpawnRange = 0;
    std::vector<std::shared_ptr<tv::Template>> objects;
    tv::Vec3 randomPos{0.0f};
    tv::Vec3 spawnPos{0.0f};
    tv::Ref<RoadTransitions> roadTransitionsScript;
    static bool LongerWait;
    int objectsPerWave = 0;
    float spawnWait = 0.0f;
    float waveWait = 0.0f;
    static std::vector<ObjectInMemmory> AviliableObject;
    std::vector<int> availableObjects;
    float speed = 0.0f;

    void Start() override;
    void OnDestroy() override;
    void Spawn();
    void Startpart();

    // Scenery pieces parked in the pools, and made from the templates so far.
    int PooledCount() const;
    int CreatedCount() const { return mCreated; }

    // Loads what the templates' pieces use (meshes, materials) without making any piece.
    static void Preload(const std::vector<std::shared_ptr<tv::Template>>& templates);

    // Takes the oldest live piece out of a pool; nullptr when it holds none.
    static tv::SceneObject* TakeFromPool(std::vector<tv::Ref<tv::SceneObject>>& pool);

    // The templates allowed beside a piece placed at x: those every road stretch along its reach
    // allows (-1 without a road sequencer).
    int MaskBeside(float x) const;
    // How far a piece reaches along the road from its origin, ahead (+x) and behind.
    static constexpr float kPieceReach = 80.0f;
    static constexpr float kPieceReachBehind = 120.0f;

private:
    tv::Routine StartSequence();
    tv::Routine Speeeee();
    tv::SceneObject* Place(int index, const tv::Vec3& at);
    int mCreated = 0;
};
