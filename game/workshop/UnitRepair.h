#pragma once
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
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
    void AddRenderer(tv::MeshRenderer* renderer);
    void SetColor(int status);
    void Done();
    void Hide();

private:
    bool HitsPart();
    void Progress();
};
