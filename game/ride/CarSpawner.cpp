/*
 * Sends vehicles out in waves, one after another, with random gaps, for as long as the component's
 * routine runs. SpawnNewCar picks a lane and a template, takes a parked vehicle from that
 * template's pool or makes a new one, and sets its driving direction by the side of the road. Each
 * vehicle keeps its pool's index in PoolID, so the order of cars must not change while vehicles
 * exist.
 */
#include "game/ride/CarSpawner.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ride/EnvironmentSpawner.h"
#include "game/ride/MoveObject.h"
#include "game/ride/ScrollTexture.h"

tv::Ref<CarSpawner> CarSpawner::instance;

void CarSpawner::Awake() { instance = this; }

void CarSpawner::Start() { StartRoutine(StartSequence()); }

tv::Routine CarSpawner::StartSequence() {
    instance = this;
    co_await tv::NextFrame{};
    AviliableCars.assign(cars.size(), CarsInMemory{});
    co_await tv::NextFrame{};
    speed = ScrollTexture::RideSpeed();
    StartRoutine(CarSpawning());
}

// carsPerWave starts at 0, so the first pass sends nothing: it only draws a wave size and waits
// carWaveWait on top of startSpawnWait.
tv::Routine CarSpawner::CarSpawning() {
    co_await tv::WaitSeconds{startSpawnWait};
    if (!(speed > 0.0f)) speed = ScrollTexture::RideSpeed();
    for (;;) {
        for (int counter = 0; counter < carsPerWave; ++counter) {
            SpawnNewCar();
            // The gap shrinks as the ride gets faster, which keeps the spacing on the road
            // similar. A drawn 1.2 seconds stays 1.2 at speed 10 and becomes 0.6 at speed 20.
            carSpawnWait = tv::Random::Range(minCarSpawnWait, maxCarSpawnWait) * (1.0f / speed) * 10.0f;
            co_await tv::WaitSeconds{carSpawnWait};
        }
        carsPerWave = tv::Random::Range(minCarsPerWave, maxCarsPerWave);
        carWaveWait = tv::Random::Range(minCarWaveWait, maxCarWaveWait);
        co_await tv::WaitSeconds{carWaveWait};
    }
}

const tv::Vec3& CarSpawner::LanePoint(int i) const {
    switch (i) {
    case 0: return carSpawnPos1;
    case 1: return carSpawnPos2;
    case 2: return carSpawnPos3;
    default: return carSpawnPos4;
    }
}

void CarSpawner::RandomPosition() { randomPos = LanePoint(tv::Random::Range(0, 4)); }

void CarSpawner::SpawnNewCar() {
    if (cars.empty()) return;
    auto same = [](const tv::Vec3& a, const tv::Vec3& b) { const tv::Vec3 d = a - b;
        return glm::dot(d, d) < 1e-10f; };
    bool another = false;
    // Checks that some lane differs from the last one used. Without this the loop below, which
    // redraws until the lane changes, would never end when all four points coincide.
    for (int i = 0; i < 4; ++i) another = another || !same(LanePoint(i), lastSpawnPos);
    int index = 0;
    do {
        RandomPosition();
        index = tv::Random::Range(0, static_cast<int>(cars.size()));
    } while (another && same(randomPos, lastSpawnPos));
    if (!another) tv::Log::Warning("Every traffic lane starts at the same point");

    // SpawnNewCar is public and may be called before StartSequence has sized the pools.
    if (AviliableCars.size() < cars.size()) AviliableCars.resize(cars.size());
    tv::SceneObject* vehicle = EnvironmentSpawner::TakeFromPool(AviliableCars[index].car);
    MoveObject* move = nullptr;
    if (!vehicle) {
        vehicle = tv::SceneLoader::Instantiate(cars[index]);
        if (!vehicle) return;
        ++mCreated;
        mMade.emplace_back(vehicle);
        move = vehicle->GetComponent<MoveObject>();
        if (move) move->PoolID = index;
        vehicle->transform().SetPosition(randomPos);
    } else {
        move = vehicle->GetComponent<MoveObject>();
        if (move) {
            move->ResetForReuse();
            if (auto* list = MoveObject::ActiveList()) {
                bool listed = false;
                // The list is searched first so that a reused vehicle is not entered twice.
                for (auto& r : *list) listed = listed || r.get() == move;
                if (!listed) list->emplace_back(move);
            }
        }
        vehicle->transform().SetPosition(randomPos);
        // A reused vehicle may still be set to oncoming from its last lane, so it is reset here
        // and turned again below if its new lane needs it.
        if (move) move->SameDirection(true);
        vehicle->SetActive(true);
    }
    lastSpawnPos = randomPos;
    mLast = vehicle;
    // Negative z is the left side, as in CarControls; a lane at z 0 keeps the same direction.
    if (move && ((randomPos.z < 0.0f && !leftSameDirection) || (randomPos.z > 0.0f && !rightSameDirection)))
        move->SameDirection(false);
}

int CarSpawner::ActiveCount() const {
    int n = 0;
    // Vehicles that are gone or parked are passed over.
    for (auto& r : mMade)
        if (r && r->activeInHierarchy()) ++n;
    return n;
}

int CarSpawner::PooledCount() const {
    size_t n = 0;
    for (const auto& pool : AviliableCars) n += pool.car.size();
    return static_cast<int>(n);
}

void CarSpawner::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}
