#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/render/LensFlare.h"

#include <vector>

class CarSpawner;

// Moves a traffic vehicle or a roadside scenery piece past the bike and returns it to its pool.
class MoveObject : public tv::Component {
    TV_COMPONENT(MoveObject)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("PoolID", &MoveObject::PoolID);
        b.Field("car", &MoveObject::car);
        b.Field("switchLine", &MoveObject::switchLine);
        b.Field("slowDownDistance", &MoveObject::slowDownDistance);
        b.Field("vehicleLength", &MoveObject::vehicleLength);
        b.Field("sameDirection", &MoveObject::sameDirection);
        b.Field("prefsIn", &MoveObject::prefsIn);
        b.Field("prefToShow", &MoveObject::prefToShow);
        b.Handler("GetcChildren", &MoveObject::GetcChildren);
    }

    int PoolID = 0;
    bool car = true;
    bool switchLine = false;
    int slowDownDistance = 10;
    float vehicleLength = 6.0f;
    bool isLightUped = false;
    bool sameDirection = true;
    std::vector<tv::Ref<tv::SceneObject>> prefsIn;
    bool nearMiss = false;
    bool collision = false;
    float randomSpeed = 2.5f;
    tv::Transform* m_transform = nullptr;
    float nextPos = 0.0f;
    bool isMovingLeft = false;
    bool isMovingRight = false;
    tv::Ref<tv::SceneObject> lightLeft;
    tv::Ref<tv::SceneObject> lightRight;
    std::vector<tv::Ref<tv::LensFlare>> lights;
    tv::Ref<CarSpawner> carSpawner;
    float scrollSpeed = 0.0f;
    int prefToShow = 0;

    bool SameDirection() const { return sameDirection; }
    void SameDirection(bool value);
    void LightUp();
    void SetObject();
    void GetcChildren();

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const tv::Collision& c) override;

    // A vehicle taken from its pool starts again with clean marks: a new speed factor, no
    // near-miss, hit, flash or lane-change marks, indicators off, headlights as at first, and
    // one more lane-change try when it is activated.
    void ResetForReuse();

    // A lane change toward -z (left) or +z, when the side probes, the centre line and the road's
    // edge allow it; returns whether it started.
    bool BeginLaneChange(bool toLeft);

    // A vehicle that hit the bike gives way: it keeps its place along the road in front of the
    // bike and moves aside until it clears the bike and its camera, then drives on.
    void GiveWay(const tv::Vec3& bikePosition, float bikeHalfWidth);
    bool GivingWay() const { return mGivingWay; }

    // The active traffic list of the running bike, or nullptr when no bike rides.
    static std::vector<tv::Ref<MoveObject>>* ActiveList();

private:
    // The piece's own scale, which every variant but a mirrored one shows.
    tv::Vec3 mBaseScale{1.0f};
    bool mHasBaseScale = false;
    void AddToActiveList();
    void RemoveFromActiveList();
    void TryLaneChange();
    void HideIndicators();
    // A ray that passes through this vehicle's own colliders.
    bool Probe(const tv::Vec3& origin, const tv::Vec3& direction, float distance) const;
    bool OwnCollider(const tv::Collider* c) const;
    tv::Routine otherLine();
    tv::Routine leftLight();
    tv::Routine rightLight();
    tv::Routine ONOFF();

    std::vector<float> mLightBrightness; // the headlights' brightness at first start
    bool mLaneTryPending = false;
    bool mStartedOnce = false;
    bool mGivingWay = false;
    float mWayDirection = 1.0f;
    float mWayHoldX = 0.0f;
    float mWayClearance = 0.0f;
    // Half the vehicle's width across the road, from its box.
    float HalfWidth() const;
};
