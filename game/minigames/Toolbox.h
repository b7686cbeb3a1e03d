#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The wrench cabinet: two drawers of wrenches; a tap on a wrench hands its size to the wrench game.
class Toolbox : public tv::Component {
    TV_COMPONENT(Toolbox)
public:
    template <class B>
    static void Reflect(B&) {}

    bool mCanUse = true;
    float mSmooth = 10.0f;
    tv::Ref<tv::SceneObject> Pivot;
    std::vector<tv::Ref<tv::SceneObject>> Drawers;
    std::vector<tv::Ref<tv::SceneObject>> DrawersPivot;
    std::vector<tv::Ref<tv::SceneObject>> DrawersCollider;
    std::vector<bool> mDrawersState;
    std::vector<tv::Vec3> mDrawersPosition;
    std::vector<tv::Vec3> mDrawersNewPosition;
    tv::Vec3 mCameraPosition{0.0f};
    tv::Quat mCameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    tv::RaycastHit mHit;

    void Awake() override;
    void Update() override;

    void Show();
    void Hide();
    void SetDrawer(int index);
    void SetDrawerOn(int index);
    void SetDrawerOff(int index);
    void SetDrawerDisabled(int index);
    static void SetCollision(tv::SceneObject* drawer, bool set);
    void SetDrawer(tv::SceneObject* obj, int index);

    // The size value a wrench object in a drawer stands for by its name (0 for anything else).
    static int WrenchOf(const std::string& name);

private:
    bool Valid(int index) const;
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpToolbox();
