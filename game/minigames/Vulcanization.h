#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "game/minigames/MiniGame.h"

#include <memory>
#include <nlohmann/json.hpp>

class Unit;
namespace tv {
class Light;
class MeshRenderer;
}

// The tyre game at the tyre station: tyre off, tyre on, pressure, balancing.
class Vulcanization : public tv::Component {
    TV_COMPONENT(Vulcanization)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Field("TireMat", &Vulcanization::TireMat);
    }

    // The play states.
    enum State : int { TireOff = 0, Pause = 1, NewTire = 2, TireOn = 3, Air = 4, ToSide = 5, Balancing = 6, Finished = 7 };

    std::shared_ptr<tv::Material> TireMat;
    bool mCanUse = true;
    tv::Ref<Unit> mUnit;
    tv::RaycastHit mHit;
    bool mRotating = false;
    float mAngle = 0.0f;
    float mAngleProcess = 0.0f;
    float mRotation = 0.0f;
    float mRotationProcess = 0.0f;
    float mBalancingAngle = 1800.0f;
    float mTime = 0.0f;
    int mState = TireOff;
    tv::Vec3 mCenter{0.0f};
    tv::Vec2 mBegin{0.0f};
    tv::Vec2 mEnd{0.0f};
    MiniGame::View mCameraView;
    tv::Ref<tv::SceneObject> PivotUp;
    tv::Ref<tv::SceneObject> PivotSide;
    tv::Ref<tv::SceneObject> WheelUp;
    tv::Ref<tv::SceneObject> WheelSide;
    tv::Ref<tv::SceneObject> Tire;
    tv::Vec3 mTirePosition{0.0f};
    static float mRotationSpeed;
    static const tv::Color mColorFrom;
    static const tv::Color mColorTo;
    tv::Vec2 mPrevPos{0.0f};
    tv::Ref<tv::Light> mLight;
    // Opened from the detached-parts list, which comes back at the close.
    bool mFromList = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show(Unit* unit);
    void Reset();
    void Done();
    void Hide();
    void AirDone();
    void SetLight(bool enabled);
    void SetTireShader(tv::MeshRenderer* tire, bool transparent);

    // The game runs now (from Show to Hide).
    bool IsOpen() const { return enabled(); }

private:
    void Timed(int next);
    void Input();
    void Turn(bool on);
    void Balance();
};

// The figures of the running game for a dump (null while no such game is in the scene).
nlohmann::json DumpVulcanization();
