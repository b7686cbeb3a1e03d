/*
 * Carries vehicles and scenery along +x, one fixed step at a time, and hands them to a pool once
 * they pass a fixed x. The car flag picks the path: scenery draws a variant on activation and then
 * just slides, while vehicles also join the bike's active list, probe for obstacles, change lanes
 * across z and give way after a hit. FixedUpdate does the moving, steered by flags that the
 * routines and callbacks set. A pooled vehicle needs ResetForReuse before it is activated, because
 * OnEnable uses up the lane-change try that the reset grants.
 */
#include "game/ride/MoveObject.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/ride/CarControls.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/EnvironmentSpawner.h"
#include "game/ride/Manager.h"
#include "game/ride/RideDecor.h"
#include "game/ride/ScrollTexture.h"
#include "game/ride/SimpleCarWheel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {
constexpr float kCarReturnX = 16.0f;
constexpr float kSceneryReturnX = 35.0f;
constexpr float kLaneChangeSpeed = 2.0f;
// Sideways speed of a vehicle giving way after a hit, and the room it leaves beside the bike for
// the chase camera's sway and near plane.
constexpr float kGiveWaySpeed = 7.0f;
constexpr float kCameraRoom = 0.6f;

// Depth-first search below root, which is not tested itself. The first match wins, so a name found
// deep in an early child hides the same name on a later sibling.
tv::SceneObject* FindByName(tv::SceneObject* root, const std::string& name) {
    for (auto& ch : root->children()) {
        if (ch->name == name) return ch.get();
        if (tv::SceneObject* deeper = FindByName(ch.get(), name)) return deeper;
    }
    return nullptr;
}

void SetYaw(tv::Transform& t, float yaw) { t.SetRotation(tv::math::Euler({0.0f, yaw, 0.0f})); }
} // namespace

std::vector<tv::Ref<MoveObject>>* MoveObject::ActiveList() {
    CarControls* bike = CarControls::instance.get();
    return bike ? &bike->moveObjectScript : nullptr;
}

void MoveObject::AddToActiveList() {
    auto* list = ActiveList();
    if (!list) return;
    // A vehicle already listed is not added twice, so the single erase in RemoveFromActiveList is
    // enough to take it out.
    for (auto& r : *list)
        if (r.get() == this) return;
    list->push_back(tv::Ref<MoveObject>(this));
}

void MoveObject::RemoveFromActiveList() {
    auto* list = ActiveList();
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](const tv::Ref<MoveObject>& r) {
        return r.GetUnchecked() == this;
    });
    if (it != list->end()) list->erase(it);
}

void MoveObject::SameDirection(bool value) {
    sameDirection = value;
    // The half turn also flips the vehicle's right axis, which FixedUpdate relies on to carry both
    // directions of traffic towards +x.
    if (car) SetYaw(transform(), value ? 0.0f : 180.0f);
}

void MoveObject::LightUp() {
    isLightUped = true;
    // The mark is set even on an inactive vehicle, but the flash routine is started just for one
    // that is active in the scene.
    if (gameObject() && gameObject()->activeInHierarchy()) StartRoutine(ONOFF());
}

tv::Routine MoveObject::ONOFF() {
    // Pairs of brightness and seconds: three flashes with two dim gaps, 1.3 seconds in all.
    // Afterwards the lights stay at 1.0, and ResetForReuse brings back the levels recorded in
    // Start.
    static constexpr float kSteps[][2] = {{8, 0.3f}, {1, 0.2f}, {10, 0.3f}, {1, 0.2f}, {18, 0.3f}};
    for (const auto& s : kSteps) {
        for (auto& l : lights)
            if (l) l->brightness = s[0];
        co_await tv::WaitSeconds{s[1]};
    }
    for (auto& l : lights)
        if (l) l->brightness = 1.0f;
}

void MoveObject::SetObject() {
    for (auto& v : prefsIn)
        if (v) v->SetActive(false);
    tv::SceneObject* shown = nullptr;
    if (!prefsIn.empty()) {
        // With a single variant nothing is drawn and prefToShow keeps its configured value, which
        // is why the range check below is needed.
        if (prefsIn.size() > 1) prefToShow = RideDecor::Range(0, static_cast<int>(prefsIn.size()));
        if (prefToShow < 0 || prefToShow >= static_cast<int>(prefsIn.size())) {
            tv::Log::Warning("Scenery variant " + std::to_string(prefToShow) + " out of range on " + gameObject()->name);
            prefToShow = 0;
        }
        shown = prefsIn[prefToShow].get();
        if (shown) shown->SetActive(true);
    }
    if (shown)
        if (tv::SceneObject* night = shown->Find("night lights")) night->SetActive(Manager::lightsOn);
    tv::Transform& t = transform();
    // The scale is recorded once, before any mirroring below. Taken on a later use, it could pick
    // up a mirrored scale as the base.
    if (!mHasBaseScale) {
        mBaseScale = t.localScale;
        mHasBaseScale = true;
    }
    const std::string_view variant = shown ? std::string_view(shown->name) : std::string_view();
    // A mirror belongs to the variant that asked for it, not to the piece's next use.
    if (variant.find('2') == std::string_view::npos || variant.find("90") != std::string_view::npos) t.localScale = mBaseScale;
    // "90" is tested before '2', so a name containing both gets a random quarter turn and no
    // mirroring.
    if (variant.find("90") != std::string_view::npos) {
        t.SetLocalEulerAngles({0.0f, 90.0f * static_cast<float>(RideDecor::Range(0, 4)), 0.0f});
    } else if (variant.find('2') != std::string_view::npos) {
        EnvironmentSpawner::LongerWait = true;
        if (t.position().z < 0.0f) t.localScale = {-1.0f, 1.0f, -1.0f};
        else if (gameObject()->name.find("Industri") != std::string::npos) t.localScale = {-1.0f, 1.0f, 1.0f};
        else t.localScale = {1.0f, 1.0f, 1.0f};
    } else {
        SetYaw(t, t.position().z < 0.0f ? 180.0f : 0.0f);
    }
}

void MoveObject::GetcChildren() {
    prefsIn.clear();
    for (auto& ch : gameObject()->children()) {
        prefsIn.emplace_back(ch.get());
        if (ch->activeSelf()) ch->SetActive(false);
    }
}

void MoveObject::OnEnable() {
    if (!car) {
        SetObject();
        return;
    }
    if (mLaneTryPending) {
        mLaneTryPending = false;
        TryLaneChange();
    }
}

// The draw comes before the switchLine test, so a vehicle that cannot change lanes uses up a
// random number as well.
void MoveObject::TryLaneChange() {
    if (tv::Random::Range(0, 3) == 0 && switchLine) StartRoutine(otherLine());
}

void MoveObject::Start() {
    mStartedOnce = true;
    m_transform = &transform();
    scrollSpeed = ScrollTexture::RideSpeed();
    if (!car) {
        SetObject();
        return;
    }
    lights.clear();
    mLightBrightness.clear();
    for (tv::LensFlare* l : gameObject()->GetComponentsInChildren<tv::LensFlare>(true)) {
        lights.emplace_back(l);
        mLightBrightness.push_back(l->brightness);
    }
    AddToActiveList();
    randomSpeed = tv::Random::Range(2.5f, 3.0f);
    const int draw = tv::Random::Range(0, 3);
    // The factor is multiplied into the wheel's own value, so running this twice on one vehicle
    // would compound it.
    for (SimpleCarWheel* w : gameObject()->GetComponentsInChildren<SimpleCarWheel>(true))
        w->rotation *= randomSpeed * scrollSpeed;
    // otherLine begins with a timed wait, so the indicator and spawner lookups below are done
    // before it reaches BeginLaneChange.
    if (draw == 0 && switchLine) StartRoutine(otherLine());
    if (switchLine) {
        lightLeft = FindByName(gameObject(), "light left");
        lightRight = FindByName(gameObject(), "light right");
        if (!lightLeft || !lightRight) tv::Log::Warning("Indicator lights missing on " + gameObject()->name);
        HideIndicators();
        tv::SceneObject* gm = tv::SceneManager::Find("Game Manager");
        carSpawner = gm ? gm->GetComponent<CarSpawner>() : nullptr;
        if (!carSpawner) carSpawner = CarSpawner::instance;
    }
}

void MoveObject::HideIndicators() {
    if (lightLeft) lightLeft->SetActive(false);
    if (lightRight) lightRight->SetActive(false);
}

// The box's z size is the one that lies across the road. The absolute value keeps the result
// positive under a negative scale: size 2 and scale -1 give 1.0, the same as the fallback for a
// vehicle without a box.
float MoveObject::HalfWidth() const {
    if (const auto* box = GetComponent<tv::BoxCollider>())
        return 0.5f * std::abs(box->size.z * transform().localScale.z);
    return 1.0f;
}

void MoveObject::GiveWay(const tv::Vec3& bikePosition, float bikeHalfWidth) {
    if (!car) return;
    const tv::Vec3 pos = transform().position();
    const float off = pos.z - bikePosition.z;
    // Away from the bike; from straight ahead, towards its own side of the road.
    mWayDirection = std::abs(off) > 0.01f ? (off > 0.0f ? 1.0f : -1.0f) : (pos.z >= 0.0f ? 1.0f : -1.0f);
    mWayHoldX = pos.x;
    // Measured between centres: half widths of 1.0 and 0.4 plus the camera room give 2.0.
    // FixedUpdate ends the manoeuvre once the z distance reaches this.
    mWayClearance = HalfWidth() + bikeHalfWidth + kCameraRoom;
    mGivingWay = true;
    // Clearing both flags drops a lane change in progress and lets the blinking routines run out.
    isMovingLeft = false;
    isMovingRight = false;
    HideIndicators();
}

void MoveObject::ResetForReuse() {
    mGivingWay = false;
    randomSpeed = tv::Random::Range(2.5f, 3.0f);
    nearMiss = false;
    collision = false;
    isLightUped = false;
    isMovingLeft = false;
    isMovingRight = false;
    nextPos = 0.0f;
    HideIndicators();
    for (size_t i = 0; i < lights.size() && i < mLightBrightness.size(); ++i)
        if (lights[i]) lights[i]->brightness = mLightBrightness[i];
    // A vehicle that has not started yet makes its try in its first start.
    mLaneTryPending = mStartedOnce;
}

// Walks up the parents, so colliders on child objects count as the vehicle's own. A null collider
// does not, and Probe then treats the hit as an obstacle.
bool MoveObject::OwnCollider(const tv::Collider* c) const {
    for (const tv::SceneObject* o = c ? c->gameObject() : nullptr; o; o = o->parent())
        if (o == gameObject()) return true;
    return false;
}

bool MoveObject::Probe(const tv::Vec3& origin, const tv::Vec3& direction, float distance) const {
    tv::Vec3 from = origin;
    float left = distance;
    for (int i = 0; i < 4 && left > 0.0f; ++i) {
        tv::RaycastHit hit;
        if (!tv::Physics::Raycast(from, direction, hit, left)) return false;
        if (!OwnCollider(hit.collider.get())) return true;
        // Step just inside the own collider: a ray starting inside one does not hit it.
        const float step = hit.distance + 0.01f;
        from += direction * step;
        left -= step;
    }
    return false;
}

void MoveObject::FixedUpdate() {
    const float dt = tv::Time::fixedDeltaTime;
    tv::Transform& t = transform();
    tv::Vec3 pos = t.position();
    if (!car) {
        if (pos.x > kSceneryReturnX) {
            auto& pools = EnvironmentSpawner::AviliableObject;
            if (PoolID >= 0 && PoolID < static_cast<int>(pools.size())) pools[PoolID].objects.emplace_back(gameObject());
            else tv::Log::Warning("No scenery pool " + std::to_string(PoolID) + " for " + gameObject()->name);
            gameObject()->SetActive(false);
        }
        pos.x += dt * scrollSpeed * 6.0f;
        t.SetPosition(pos);
        return;
    }

    if (pos.x > kCarReturnX) {
        RemoveFromActiveList();
        CarSpawner* spawner = CarSpawner::instance ? CarSpawner::instance.get() : carSpawner.get();
        if (spawner && PoolID >= 0 && PoolID < static_cast<int>(spawner->AviliableCars.size()))
            spawner->AviliableCars[PoolID].car.emplace_back(gameObject());
        else tv::Log::Warning("No traffic pool " + std::to_string(PoolID) + " for " + gameObject()->name);
        gameObject()->SetActive(false);
    }

    const tv::Quat rot = t.rotation();
    const tv::Vec3 right = rot * tv::Vec3(1.0f, 0.0f, 0.0f);
    // For a vehicle driving the bike's way, the ray looks towards -x, up the road. Raising
    // randomSpeed makes it fall back towards +x faster, which opens the gap; a second of blocked
    // ray adds 1 to the factor.
    if (Probe(pos + tv::Vec3(0.0f, 0.5f, 0.0f), -right, static_cast<float>(slowDownDistance))) randomSpeed += dt;

    // With scrollSpeed 1 and randomSpeed 2.5, traffic in the same direction passes at 2.5 units a
    // second and oncoming traffic at 8.75.
    if (sameDirection) pos += right * (dt * scrollSpeed * randomSpeed);
    else pos -= right * (dt * scrollSpeed * randomSpeed * 3.5f);

    if (mGivingWay) {
        CarControls* bike = CarControls::instance.get();
        if (!bike || !bike->gameObject()->activeInHierarchy() ||
            std::abs(pos.z - bike->transform().position().z) >= mWayClearance) {
            mGivingWay = false;
        } else {
            // The step along the road was already added above, so x is held at the place of the
            // hit while z moves. From 0.6 to a clearance of 2.0 takes 1.4 / 7 = 0.2 seconds.
            // Returning here keeps the lane-change code from moving z as well.
            pos.x = std::min(pos.x, mWayHoldX);
            pos.z += mWayDirection * dt * kGiveWaySpeed;
            t.SetPosition(pos);
            return;
        }
    }

    // Lane changes run across the road in world terms, whichever way the vehicle faces.
    if (isMovingLeft && nextPos < pos.z) {
        pos.z -= dt * kLaneChangeSpeed;
        // A step can overshoot, so z is set to the exact target. Clearing the flag also ends the
        // blinking in leftLight.
        if (pos.z <= nextPos) {
            pos.z = nextPos;
            isMovingLeft = false;
        }
    } else if (isMovingRight && nextPos > pos.z) {
        pos.z += dt * kLaneChangeSpeed;
        if (pos.z >= nextPos) {
            pos.z = nextPos;
            isMovingRight = false;
        }
    }
    t.SetPosition(pos);
}

tv::Routine MoveObject::otherLine() {
    // The delay shrinks as the ride gets faster: 2 to 5 seconds at scrollSpeed 1, 1 to 2.5 at
    // scrollSpeed 2.
    co_await tv::WaitSeconds{tv::Random::Range(0.2f, 0.5f) * (1.0f / scrollSpeed) * 10.0f};
    BeginLaneChange(tv::Random::Range(0, 2) == 0);
}

bool MoveObject::BeginLaneChange(bool toLeft) {
    const tv::Vec3 pos = transform().position();
    const float startZ = pos.z;
    const float L = vehicleLength;
    const tv::Vec3 across = toLeft ? tv::Vec3(0.0f, 0.0f, -1.0f) : tv::Vec3(0.0f, 0.0f, 1.0f);
    // Five parallel rays cover a vehicle length ahead and behind: for length 6 they start at x
    // offsets 6, 3, 0, -3 and -6. One obstacle on any of them refuses the change.
    const float offsets[] = {L, L * 0.5f, 0.0f, -L * 0.5f, -L};
    for (int i = 0; i < 5; ++i) {
        const float reach = (toLeft && i == 0) ? 12.0f : 16.0f;
        if (Probe({pos.x + offsets[i], pos.y + 0.5f, pos.z}, across, reach)) return false;
    }
    CarSpawner* spawner = carSpawner ? carSpawner.get() : CarSpawner::instance.get();
    // When the two sides run in opposite directions, a change may not cross the centre: from z = 2
    // a left change would end at -2, among oncoming traffic. From z = 5 it ends at 1 and is
    // allowed.
    if (spawner && spawner->leftSameDirection != spawner->rightSameDirection) {
        if (toLeft && startZ > 0.0f && startZ < 4.0f) return false;
        if (!toLeft && startZ < 0.0f && startZ > -4.0f) return false;
    }
    // The target stays on the road: between the outermost lanes.
    float lo = -6.0f, hi = 6.0f;
    if (spawner) {
        const float zs[] = {spawner->carSpawnPos1.z, spawner->carSpawnPos2.z, spawner->carSpawnPos3.z,
                            spawner->carSpawnPos4.z};
        const float a = *std::min_element(std::begin(zs), std::end(zs));
        const float b = *std::max_element(std::begin(zs), std::end(zs));
        // Spawn points that all share one z give no road width, so the default limits stay.
        if (b > a) lo = a, hi = b;
    }
    if (toLeft && startZ > -5.8f) {
        // With lanes from -6 to 6, a start at -4 aims for -6 rather than -8.
        nextPos = std::max(startZ - 4.0f, lo);
        // The flag must be set before leftLight starts, because its loop tests it first.
        isMovingLeft = true;
        StartRoutine(leftLight());
        return true;
    }
    if (!toLeft && startZ < 5.8f) {
        nextPos = std::min(startZ + 4.0f, hi);
        isMovingRight = true;
        StartRoutine(rightLight());
        return true;
    }
    return false;
}

// Toggles the indicator every quarter second until something clears the flag: arrival, a hit,
// giving way or a reset. A full change of 4 units at 2 units a second gives about eight toggles.
tv::Routine MoveObject::leftLight() {
    while (isMovingLeft) {
        if (lightLeft) lightLeft->SetActive(!lightLeft->activeSelf());
        co_await tv::WaitSeconds{0.25f};
    }
    if (lightLeft) lightLeft->SetActive(false);
}

tv::Routine MoveObject::rightLight() {
    while (isMovingRight) {
        if (lightRight) lightRight->SetActive(!lightRight->activeSelf());
        co_await tv::WaitSeconds{0.25f};
    }
    if (lightRight) lightRight->SetActive(false);
}

void MoveObject::OnCollisionEnter(const tv::Collision& c) {
    if (!car || !switchLine) return;
    // Touching the road is normal contact; without this test it would cancel lane changes.
    if (c.otherObject && c.otherObject->name == "road") return;
    isMovingLeft = false;
    isMovingRight = false;
    HideIndicators();
}

void MoveObject::OnDestroy() {
    // Scenery never joins the active list, so it has nothing to leave.
    if (car) RemoveFromActiveList();
}
