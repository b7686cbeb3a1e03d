/*
 * Declares the ridden bike's component: the tuning values bound by name in Reflect, and the state
 * that its frame step, collision handlers and timed routines share. The routines run across many
 * frames on the same fields, so crash and mBoost tell the other methods what is already under way.
 * The transforms and part lists are filled by StartSequence, not on construction, and are null or
 * empty until then.
 */
#pragma once
#include "engine/audio/AudioEngine.h"
#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

#include <memory>
#include <vector>

class Manager;
class MoveObject;

// The ridden bike: roll-in, steering by tilt or touch, lean and camera sway, near misses,
// wrong-lane bonus, hits, the crash and the continue after a video. In "Main" an inert display copy.
class CarControls : public tv::Component {
    TV_COMPONENT(CarControls)
public:
    // Binds the tunable members to names. Running state such as rotation, crash and collisionCount
    // is left out and starts from its initialiser.
    template <class B>
    static void Reflect(B& b) {
        b.Field("PivotKierownicy", &CarControls::PivotKierownicy);
        b.Field("MaxAngel", &CarControls::MaxAngel);
        b.Field("Kamerka", &CarControls::Kamerka);
        b.Field("ToDisable", &CarControls::ToDisable);
        b.Field("ToEnable", &CarControls::ToEnable);
        b.Field("suwak1", &CarControls::suwak1);
        b.Field("suwak2", &CarControls::suwak2);
        b.Field("movespeed", &CarControls::movespeed);
        b.Field("moveRange", &CarControls::moveRange);
        b.Field("highSpeed", &CarControls::highSpeed);
        b.Field("boostLength", &CarControls::boostLength);
        b.Field("sparks", &CarControls::sparks);
        b.Field("boostParticles", &CarControls::boostParticles);
        b.Field("vibrateOnHit", &CarControls::vibrateOnHit);
        b.Field("steerRotationSpeed", &CarControls::steerRotationSpeed);
        b.Field("nearMissDistance", &CarControls::nearMissDistance);
        b.Field("nearMissCoinEffect", &CarControls::nearMissCoinEffect);
        b.Field("motorRider", &CarControls::motorRider);
        b.Field("motorRiderRagdoll", &CarControls::motorRiderRagdoll);
        b.Field("Kierownica", &CarControls::Kierownica);
        b.Field("MaterialID", &CarControls::MaterialID);
        b.Field("showAdToContinue", &CarControls::showAdToContinue);
        b.Field("nMat", &CarControls::nMat);
        b.Handler("GetPostproces", &CarControls::GetPostproces);
    }

    // Lean in degrees about the car mesh's x axis, as reached while steering or settling; the
    // camera rolls by three times this.
    float angle = 0.0f;
    // Seconds since steering ended, counted until 1.5. Below that the body settles upright,
    // afterwards it wobbles.
    float trzes = 0.0f;
    // The vehicles tested for near misses; empty references are skipped.
    std::vector<tv::Ref<MoveObject>> moveObjectScript;
    std::vector<tv::Ref<MoveObject>>& MoveObjectScript() { return moveObjectScript; }
    tv::Ref<tv::SceneObject> PivotKierownicy;
    // Largest steering angle in degrees to either side.
    float MaxAngel = 15.0f;
    tv::Ref<tv::SceneObject> Kamerka;
    // Null until StartSequence has set it; Update returns at once before then.
    tv::Transform* m_transform = nullptr;
    std::vector<tv::Ref<tv::SceneObject>> ToDisable;
    std::vector<tv::Ref<tv::SceneObject>> ToEnable;
    // Rate per second at which the camera shift follows a turn.
    float suwak1 = 4.0f;
    // Rate per second at which the camera shift returns to zero and the body follows its wobble.
    float suwak2 = 2.0f;
    float movespeed = 1.0f;
    // Limit for world z on both sides of the centre line, so -6.5 to 6.5 by default.
    float moveRange = 6.5f;
    // Sideways camera shift in its local z, between -0.2 and 0.2.
    float rot = 0.0f;
    int highSpeed = 5;
    bool checkCollision = true;
    float boostLength = 2.0f;
    std::shared_ptr<tv::Template> sparks;
    tv::Ref<tv::ParticleSystem> boostParticles;
    bool vibrateOnHit = false;
    float steerRotationSpeed = 60.0f;
    float nearMissDistance = 2.6f;
    std::shared_ptr<tv::Template> nearMissCoinEffect;
    tv::Ref<tv::SceneObject> motorRider;
    std::shared_ptr<tv::Template> motorRiderRagdoll;
    // Seconds of unbroken steering, capped at 1 by updateRotation. Exactly 0 means the bike is not
    // being steered.
    float timeWithButton = 0.0f;
    tv::Ref<tv::SceneObject> Kierownica;
    // Slot in the Kierownica renderer's materials that the sky configuration may replace; out of
    // range, nothing is replaced.
    int MaterialID = 0;
    bool showAdToContinue = true;
    // Set by CrashRoutine and not reset, since the bike is destroyed 1.5 seconds later.
    bool crash = false;
    int collisionCount = 0;
    tv::Ref<tv::SceneObject> carMesh;
    tv::Transform* m_carmesh = nullptr;
    tv::Ref<tv::SceneObject> wrongDirectionLabel;
    tv::Ref<tv::AudioSource> carAudioNormal;
    tv::Ref<tv::AudioSource> carAudioBoost;
    bool leftSameDirection = true;
    bool rightSameDirection = true;
    tv::Vec3 currentPos{0.0f};
    tv::Vec3 lastPos{0.0f};
    // Movement per frame, in world units, below which the bike counts as holding its line.
    static constexpr float minMoveDistanceToRotate = 0.02f;
    // Signed steering angle in degrees, kept within MaxAngel on either side.
    float rotation = 0.0f;
    // Manager::distance as of the previous frame, from which the wrong-lane bonus takes its
    // difference.
    float lastDistance = 0.0f;
    tv::Ref<tv::SceneObject> nMat;
    tv::Ref<tv::PostProcessing> Postprocess;
    tv::Ref<Manager> manager;
    static tv::Ref<CarControls> instance;
    // The bike's own colliders, switched off while it is hidden and on again after the blinking.
    std::vector<tv::Ref<tv::Collider>> tempCollider;
    int nearMisses = 0; // in this ride

    // Creation step (paint, scene set-up) and start sequence.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const tv::Collision& c) override;
    void OnTriggerEnter(tv::Collider* other) override;

    void updateRotation();
    void checkForNearMiss();
    void hideCar();
    void Crash();
    void ContinueAfterAd();
    void GetPostproces();

private:
    void EndTest();
    // Hiding and blinking take every visible part of the bike: body, wheels and headlight.
    void ShowBike(bool on);
    bool BikeShown() const;
    // The hits and near misses into the ride's figures.
    void Report();
    std::vector<tv::Ref<tv::SceneObject>> mVisibleParts;
    // The visible bike from its placeholders, once.
    void AssembleLook();
    void PlayHitSound();
    // Touch steering: -1 left half (or left/a), +1 right half (or right/d), 0 neither.
    int SteerSide() const;
    bool Steering() const;
    // Handle of the running boost routine, 0 when there is none.
    int mBoost = 0;
    tv::Routine StartSequence();
    tv::Routine warning();
    tv::Routine CrashRoutine();
    tv::Routine boost();
    tv::Routine ContinueRoutine();
};
