#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/physics/Physics.h"

class Order;
class Unit;

// The bike on the lift: its parts, the job applied to them, selection and the whole-bike view.
class SingleCar : public tv::Component {
    TV_COMPONENT(SingleCar)
public:
    template <class B>
    static void Reflect(B&) {}

    // The whole bike's pivot over the lift's deck. The service camera keeps this far over the
    // floor under the bike, and under this height (the lowest lamps of the rooms hang above it).
    static constexpr float kBodyPivotHeight = 1.122f;
    static constexpr float kCameraOverFloor = 0.15f;
    static constexpr float kCameraTop = 3.0f;

    tv::Ref<tv::SceneObject> mBody;
    tv::Ref<tv::SceneObject> mEngine;
    tv::Ref<tv::SceneObject> mChassis;
    bool mTouch = false;
    float mRotating = 0.0f;
    float mRotatingSelect = 10.0f;
    tv::Vec3 mPosition{0.0f};
    tv::RaycastHit mHit;
    tv::Ref<tv::SceneObject> mSelectedGroup;
    tv::Vec3 mSelectedGroupPosition{0.0f};
    tv::Ref<tv::SceneObject> mCollisionBody;
    tv::Ref<Unit> mSelectedUnit;
    std::shared_ptr<Order> mOrder;
    std::vector<tv::Ref<Unit>> mUnits;
    std::vector<tv::Ref<tv::SceneObject>> mConstructions;
    std::vector<tv::Ref<tv::SceneObject>> mNeutrals;
    std::vector<tv::Ref<tv::SceneObject>> mMaterialsNeutral;
    tv::Ref<tv::SceneObject> mPivot;
    tv::Ref<tv::SceneObject> mCamera;
    float mRotationSpeed = 180.0f;
    float mMaxAngleVert = 85.0f;
    float mMinAngleVert = 275.0f;
    float mPivotLerpSpeed = 8.0f;
    tv::Vec3 mBodyPivotPos{0.0f, kBodyPivotHeight, 0.0f};
    tv::Vec3 mPivotTargetPos{0.0f, kBodyPivotHeight, 0.0f};
    tv::Vec3 mCameraTargetPos{0.0f};
    tv::Vec3 mCameraPosition{0.0f};
    tv::Quat mCameraRotation{1, 0, 0, 0};
    float mCameraZoom = 1.0f;
    float mZoom = 1.0f;
    float mMaxZoom = 0.1f;
    float mMinZoom = 2.0f;
    float mTargetZoom = 1.0f;
    float mZoomSpeed = 110.0f;
    bool mZoomingToGroup = false;
    bool mInputEnabled = true;

    float CameraFloor() const;
    // The unit direction from the pivot to the camera, turned up or down only as far as it takes to
    // keep a camera `zoom` away in the room.
    tv::Vec3 KeepInRoom(const tv::Vec3& pivot, tv::Vec3 dir, float zoom) const;

private:
    int mDragSubscription = 0;
    bool PointerBlocked() const;
    void BindBack(void (SingleCar::*action)());
public:

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    // Camera and gestures of the service.
    void UpdateCamera();
    void OnTouchDown();
    void UpdateTouching();
    void OnTouchUp();
    void OnPointerDrag(tv::Vec2 previous, tv::Vec2 current, int pointerId);
    void SetPivotPos(tv::SceneObject* selection, bool hard);
    void SetGroupCameraZoom(const std::string& groupName);
    void SetBodyCameraZoom();

    // The job on the bike.
    void SetOrder(const std::shared_ptr<Order>& order);
    void SetCarMaterial(bool reflection);
    void ShowBody();
    // Developer view: the mechanical parts and the construction pieces, no lights or windows.
    void ShowUnitsEngineWheelChassis();
    Unit* GetUnitByName(const std::string& name) const;
    Unit* GetUnitByCode(const std::string& code) const;
    bool AnyDetected() const;

    // Selection.
    bool SelectGroup(tv::Collider* collider);
    bool SelectGroup(tv::SceneObject* group);
    void DeselectGroup();
    void SelectUnit(tv::Collider* collider);
    void SelectUnit(Unit* unit);
    void DeselectUnit();
    void StartOrder();
    void Detach();
    void CheckFinished();

    // Leaving the service: the back button's actions and the parking question.
    void BackShowBody();
    void BackEndOrder();
    void EndOrder();
    void onYes();
    void onNo() {}
    void BackToParking();
    void SetBaseValues();

    // Authoring: the part and paint lists from the object's own hierarchy.
    void CollectUnits();
};
