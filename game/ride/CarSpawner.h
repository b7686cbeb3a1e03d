#pragma once
#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"

#include <memory>
#include <vector>

// Parked, inactive vehicles made from one template, reused first in, first out.
struct CarsInMemory {
    std::vector<tv::Ref<tv::SceneObject>> car;
};

// Sends waves of traffic down the four lanes.
class CarSpawner : public tv::Component {
    TV_COMPONENT(CarSpawner)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("leftSameDirection", &CarSpawner::leftSameDirection);
        b.Field("rightSameDirection", &CarSpawner::rightSameDirection);
        b.Field("startSpawnWait", &CarSpawner::startSpawnWait);
        b.Field("maxCarsPerWave", &CarSpawner::maxCarsPerWave);
        b.Field("minCarsPerWave", &CarSpawner::minCarsPerWave);
        b.Field("maxCarSpawnWait", &CarSpawner::maxCarSpawnWait);
        b.Field("minCarSpawnWait", &CarSpawner::minCarSpawnWait);
        b.Field("maxCarWaveWait", &CarSpawner::maxCarWaveWait);
        b.Field("minCarWaveWait", &CarSpawner::minCarWaveWait);
        b.Field("carSpawnPos1", &CarSpawner::carSpawnPos1);
        b.Field("carSpawnPos2", &CarSpawner::carSpawnPos2);
        b.Field("carSpawnPos3", &CarSpawner::carSpawnPos3);
        b.Field("carSpawnPos4", &CarSpawner::carSpawnPos4);
        b.Field("cars", &CarSpawner::cars);
    }

    bool leftSameDirection = false;
    bool rightSameDirection = true;
    float startSpawnWait = 3.0f;
    int maxCarsPerWave = 6;
    int minCarsPerWave = 3;
    float maxCarSpawnWait = 1.6f;
    float minCarSpawnWait = 0.8f;
    float maxCarWaveWait = 2.0f;
    float minCarWaveWait = 1.0f;
    tv::Vec3 carSpawnPos1{0.0f}, carSpawnPos2{0.0f}, carSpawnPos3{0.0f}, carSpawnPos4{0.0f};
    std::vector<std::shared_ptr<tv::Template>> cars;
    std::vector<CarsInMemory> AviliableCars;
    int carsPerWave = 0;
    float carSpawnWait = 0.0f;
    float carWaveWait = 0.0f;
    tv::Vec3 randomPos{0.0f};
    tv::Vec3 lastSpawnPos{0.0f};
    float speed = -1.0f;
    static tv::Ref<CarSpawner> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SpawnNewCar();
    void RandomPosition();

    // Vehicles on the road now, and parked in the pools.
    int ActiveCount() const;
    int PooledCount() const;
    // Objects made from the templates so far (never destroyed during a ride).
    int CreatedCount() const { return mCreated; }
    // The vehicle the last SpawnNewCar put on the road.
    tv::SceneObject* LastSpawned() const { return mLast.get(); }

private:
    tv::Routine StartSequence();
    tv::Routine CarSpawning();
    const tv::Vec3& LanePoint(int i) const;
    int mCreated = 0;
    tv::Ref<tv::SceneObject> mLast;
    std::vector<tv::Ref<tv::SceneObject>> mMade; // every vehicle made, on the road or parked
};
