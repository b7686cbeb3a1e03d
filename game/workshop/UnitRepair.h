#pragma once
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/SharedTypes.h"
#include "game/vehicles/UnitObject.h"

class Unit;

// The repair bench: a copy of a detached part on a stand, repaired by tapping or rubbing it.
// Wheels, belts, computers and air conditioning go to their own repair games when those exist.
class UnitRepair : public tv::Component {
    TV_COMPONENT(UnitRepair)
public:
    template <class B>
    static void Reflect(B&) {}

    bool mCanUse = true;
    tv::Ref<Unit> mUnit;
    static tv::Ref<UnitRepair> mBody;
    tv::RaycastHit mHit;
    int mRepairType = 0;
    tv::Ref<tv::SceneObject> mCameraPivot;
    tv::Vec3 mCameraBackPos{0.0f};
    tv::Quat mCameraBackRot{1, 0, 0, 0};
    tv::Ref<tv::SceneObject> mParts;
    tv::Ref<tv::SceneObject> mPart;
    float mTime = 0.0f;
    int mUnitStatus = 0;
    tv::Ref<tv::ParticleSystem> mSmoke;
    std::vector<UnitObject> mObjects;
    tv::Color mBrokenColor{60.0f / 255.0f, 40.0f / 255.0f, 30.0f / 255.0f, 1.0f};
    tv::Color mGoodColor{1, 1, 1, 1};
    int mStartStatus = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Set(Unit* unit);
    void CreatePart(const std::string& name);
    // Developer steps: copies of every part of each model (or of one) under "Parts", hidden, to be
    // placed by hand before the stand's table is saved. Wheels, belts, windows and trim are left out.
    void SetGroups();
    void InitUnits(CarState car);
    // The copy rests on the stand's pin: its lowest point on the pin's top, centred over it.
    void SeatOnPin(tv::SceneObject* part);
    void AddRenderer(tv::MeshRenderer* renderer);
    void SetColor(int status);
    void Done();
    void Hide();

private:
    // The pointer hits a part by its collision children, whose look is switched off.
    static void AddPickColliders(tv::SceneObject* part);
    bool HitsPart();
    void Progress();
};
