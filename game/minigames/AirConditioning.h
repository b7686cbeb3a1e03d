#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "game/minigames/MiniGame.h"

#include <nlohmann/json.hpp>
#include <vector>

class Unit;
namespace tv {
class Collider;
class MeshRenderer;
class ParticleSystem;
}

// The air-conditioning game: clean the spots with the spray of their colour.
class AirConditioning : public tv::Component {
    TV_COMPONENT(AirConditioning)
public:
    template <class B>
    static void Reflect(B&) {}

    // A spot counts as clean at this progress (its alpha at 0.2).
    static constexpr float kClean = 0.8f;

    bool mCanUse = true;
    tv::Ref<Unit> mUnit;
    tv::Ref<tv::SceneObject> mSpraySelected;
    tv::Ref<tv::ParticleSystem> mParticle;
    tv::Ref<tv::MeshRenderer> mTip;
    std::vector<tv::Ref<tv::Collider>> mDirt;
    std::vector<float> mProgress;
    std::vector<tv::Vec2> mVelocity;  // of each spot, in its group's plane, per second
    tv::Vec3 mBackPosition{0.0f};
    tv::Ref<tv::Collider> mCleanedDirt;
    float mRandomTime = 3.0f;
    tv::Ref<tv::SceneObject> mCameraPivot;
    MiniGame::View mCameraBack;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override { UpdateMove(); }

    void Show(Unit* unit);
    void Hide();
    void Done();

    // True from Show (or the developer launcher) until Hide.
    bool IsOpen() const;
    void UpdateMove();
    // Each spot back into the box x -3..1, y -1.5..2 of "dirts", flat on it.
    void KeepSpotsInBox();
    void Clean();
    // The world box of a spot or spray collider; empty (contains nothing) while it is hidden.
    static bool WorldBounds(const tv::Collider* c, tv::Bounds& out);
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpAirConditioning();
