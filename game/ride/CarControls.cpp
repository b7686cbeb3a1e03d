/*
 * Runs the ridden bike from set-up to its end. Awake prepares the look and the scene, then
 * StartSequence fills the references Update waits for. Each frame updateRotation turns the last
 * movement into lean and camera sway, after which Update moves the bike, pays for wrong-lane
 * riding and looks for near misses. timeWithButton links the two: above zero updateRotation leans
 * the bike, at zero Update lets it settle. Hits are counted in OnCollisionEnter and lead through
 * EndTest either to the video offer, from which ContinueAfterAd resumes the ride, or to Crash,
 * which pays out and destroys the bike.
 */
#include "game/ride/CarControls.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/platform/RidePreferences.h"
#include "game/platform/ServicesNative.h"
#include "game/ride/CarSpawner.h"
#include "game/ride/Manager.h"
#include "game/ride/MoveObject.h"
#include "game/ride/RideDecor.h"
#include "game/ride/Wheel.h"
#include "game/vehicles/CarBuilder.h"

#include <glm/glm.hpp>

tv::Ref<CarControls> CarControls::instance;

namespace {

bool InWorkshop() {
    tv::Scene* s = tv::SceneManager::ActiveScene();
    return s && s->name == "Main";
}

// From a toward b along the shorter arc, by t clamped to 0..1.
float LerpAngle(float a, float b, float t) { return a + tv::math::DeltaAngle(a, b) * tv::math::Clamp01(t); }

// Euler x read back in -180..180.
float Signed(float deg) { return deg > 180.0f ? deg - 360.0f : deg; }

// Reads all three angles and writes them back with one changed, so the other two axes keep their
// values. Axis 0 is x, 1 is y, 2 is z.
void SetLocalEuler(tv::Transform* t, int axis, float deg) {
    tv::Vec3 e = t->localEulerAngles();
    e[axis] = deg;
    t->SetLocalEulerAngles(e);
}

// The path of o below root ("A/B"); empty when o is not below it.
std::string PathUnder(const tv::SceneObject* root, const tv::SceneObject* o) {
    // Built from the leaf upwards: for C inside B inside root it goes "C", then "B/C". The root
    // itself also gives an empty path, and so does a null object.
    std::string path;
    for (; o && o != root; o = o->parent()) path = path.empty() ? o->name : o->name + "/" + path;
    return o == root ? path : std::string();
}

// Null when there is no object or no camera below it, so callers test the result.
tv::Camera* ChildCamera(tv::SceneObject* o) { return o ? o->GetComponentInChildren<tv::Camera>(true) : nullptr; }

} // namespace

void CarControls::Awake() {
    instance = this;
    // The look must be built before painting, because AssembleLook may point nMat at a different
    // object.
    AssembleLook();
    // Paint: the shared material, so every user of it takes the colour.
    const int sel = PrivateGarageData::currSelectedCar;
    // With an index outside the colour list the material keeps the colour it has.
    if (sel >= 0 && sel < static_cast<int>(PrivateGarageData::CarColor.size()))
        if (tv::SceneObject* body = nMat.get())
            if (auto* r = body->GetComponent<tv::MeshRenderer>())
                if (auto m = r->sharedMaterial()) m->color = PrivateGarageData::CarColor[sel];

    // The display copy gets its look and paint but neither camera, rider nor sound, and it returns
    // before any ride set-up.
    if (InWorkshop()) {
        if (tv::Camera* cam = ChildCamera(gameObject())) cam->SetEnabled(false);
        if (tv::SceneObject* rider = motorRider.get()) rider->SetActive(false);
        auto sources = gameObject()->GetComponents<tv::AudioSource>();
        // The first two sources are the ones StartSequence takes as the normal and boost sounds;
        // the hit sound is the third.
        for (size_t i = 0; i < sources.size() && i < 2; ++i) sources[i]->Stop();
        SetEnabled(false);
        return;
    }
    // Found by type: the manager may come later in the scene than the bike's creator.
    Manager* m = Manager::instance.get();
    if (!m) m = tv::SceneManager::FindObjectOfType<Manager>();
    manager = m;
    if (!m) {
        tv::Log::Warning("Ride scene without a ride manager");
        return;
    }
    m->carHighSpeed = static_cast<float>(highSpeed);
    // These objects are destroyed, not just switched off, so nothing can bring them back later in
    // the ride.
    for (auto& o : ToDisable)
        if (o) tv::SceneObject::Destroy(o.get());
    for (auto& o : ToEnable)
        if (o) o->SetActive(true);
}

namespace {

// Depth first, with the root itself tested before its children, so the first match in that order
// wins. The size test comes first because the subtraction is unsigned and would wrap for a name
// shorter than the suffix.
tv::SceneObject* FindEndingIn(tv::SceneObject* root, const std::string& suffix) {
    const std::string& n = root->name;
    if (n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) return root;
    for (const auto& c : root->children())
        if (tv::SceneObject* f = FindEndingIn(c.get(), suffix)) return f;
    return nullptr;
}

} // namespace

void CarControls::AssembleLook() {
    tv::SceneObject* mesh = gameObject()->Find("car mesh");
    if (!mesh) return;
    tv::SceneObject* look = nullptr;
    // A prefix test on each child without a break: when several match, the last one is used.
    for (const auto& c : mesh->children())
        if (c->name.rfind("C_1", 0) == 0 || c->name.rfind("Car_", 0) == 0) look = c.get();
    if (!look && mesh->childCount() == 1) look = mesh->GetChild(0);
    // A look that already has a "Body" child counts as built, so calling this again changes
    // nothing.
    if (!look || look->Find("Body")) return;
    // References into the placeholders follow their parts into the built look.
    const std::string paint = PathUnder(look, nMat.get());
    const std::string bars = PathUnder(look, Kierownica.get());
    CarBuilder::BuildLook(look);
    if (!paint.empty()) nMat = look->Find(CarBuilder::LookPath(paint));
    if (!bars.empty()) Kierownica = look->Find(CarBuilder::LookPath(bars));
    // The built wheels turn with the bike's wheel pivots: front "…K1_Kolo", rear "…K2_Kolo".
    for (Wheel* w : gameObject()->GetComponentsInChildren<Wheel>(true))
        if (tv::SceneObject* part = FindEndingIn(look, w->frontWheel ? "K1_Kolo" : "K2_Kolo"))
            part->SetParent(w->gameObject(), true);
}

void CarControls::Start() { StartRoutine(StartSequence()); }

// Waits a frame and then a fixed step before touching most of the state. From m_transform onwards
// there is no further wait, so Update finds either nothing set up or everything.
tv::Routine CarControls::StartSequence() {
    co_await tv::NextFrame{};
    // Effects that GetPostproces switched off come back only at quality levels above 1.
    if (tv::QualitySettings::GetLevel() > 1)
        if (tv::PostProcessing* p = Postprocess.get()) p->SetEnabled(true);
    tempCollider.clear();
    for (auto* c : gameObject()->GetComponents<tv::Collider>()) tempCollider.emplace_back(c);
    co_await tv::NextFixedStep{};

    m_transform = &transform();
    tv::PlatformServices::Record("Device", "ScreenSleep", {"off"});
    // The lane directions come from the spawner so that the wrong-lane bonus agrees with the
    // traffic. Without a spawner both stay true and no lane counts as wrong.
    if (CarSpawner* spawner = CarSpawner::instance.get()) {
        rightSameDirection = spawner->rightSameDirection;
        leftSameDirection = spawner->leftSameDirection;
    }
    carMesh = gameObject()->Find("car mesh");
    m_carmesh = carMesh ? &carMesh->transform() : nullptr;
    mVisibleParts.clear();
    if (carMesh) mVisibleParts.emplace_back(carMesh.get());
    // The wheels carry their built parts outside the car mesh; the headlight lights the road.
    for (Wheel* w : gameObject()->GetComponentsInChildren<Wheel>(true))
        if (w->gameObject()->activeSelf()) mVisibleParts.emplace_back(w->gameObject());
    if (tv::SceneObject* lamp = gameObject()->Find("headlight"))
        if (lamp->activeSelf()) mVisibleParts.emplace_back(lamp);
    auto sources = gameObject()->GetComponents<tv::AudioSource>();
    carAudioNormal = sources.size() > 0 ? sources[0] : nullptr;
    carAudioBoost = sources.size() > 1 ? sources[1] : nullptr;
    // The angle must be signed before updateRotation clamps it: 350 becomes -10, whereas an
    // unsigned 350 would be clamped to +MaxAngel and swing to the wrong side.
    if (m_carmesh) rotation = Signed(m_carmesh->localEulerAngles().y);
    Manager* m = Manager::instance.get();
    if (m) wrongDirectionLabel = m->wrongway;
    // The sky configuration may bring its own material for this bike. Every index is checked, and
    // a missing entry leaves the current material in place.
    if (m && Kierownica && m->currSkyConfig >= 0 && m->currSkyConfig < static_cast<int>(m->Configi.size()))
        if (const auto& conf = m->Configi[m->currSkyConfig])
            if (auto* r = Kierownica->GetComponent<tv::MeshRenderer>()) {
                const int id = Manager::currentCarID;
                if (id >= 0 && id < static_cast<int>(conf->MaterialNaKierownice.size()) && conf->MaterialNaKierownice[id] &&
                    MaterialID >= 0 && MaterialID < static_cast<int>(r->sharedMaterials.size())) {
                    // The list is copied, changed in one slot and assigned back, so the renderer's
                    // other materials stay.
                    auto list = r->sharedMaterials;
                    list[MaterialID] = conf->MaterialNaKierownice[id];
                    r->sharedMaterials = list;
                }
            }
}

// Keys take precedence over touch, and touch over the mouse. Opposite keys held together cancel
// out and also keep a touch from steering. Only the first touch counts; on a screen 1080 wide, x
// 539 gives -1, 541 gives +1 and exactly 540 gives 0.
int CarControls::SteerSide() const {
    const bool left = tv::Input::GetKey("left") || tv::Input::GetKey("a");
    const bool right = tv::Input::GetKey("right") || tv::Input::GetKey("d");
    if (left != right) return left ? -1 : 1;
    if (left && right) return 0;
    float x;
    if (tv::Input::touchCount() > 0) x = tv::Input::GetTouch(0).position.x;
    else if (tv::Input::GetMouseButton(0)) x = tv::Input::mousePosition().x;
    else return 0;
    const float half = static_cast<float>(tv::Input::screenWidth() / 2);
    if (x < half) return -1;
    if (x > half) return 1;
    return 0;
}

// Can be true while SteerSide returns 0, as with both keys held; Update then resets timeWithButton
// just as it does without input.
bool CarControls::Steering() const {
    if (tv::Input::GetKey("left") || tv::Input::GetKey("a") || tv::Input::GetKey("right") || tv::Input::GetKey("d"))
        return true;
    return tv::Input::touchCount() > 0 || tv::Input::GetMouseButton(0);
}

void CarControls::Update() {
    if (!m_transform) return;
    const float dt = tv::Time::deltaTime;
    // Runs before this frame's movement, so it compares the position left by the previous frame
    // with the one before that.
    updateRotation();

    // Oncoming vehicles ahead flash their lights.
    tv::RaycastHit hit;
    // The ray starts one unit above the bike's position and runs along its negative right axis,
    // which is the way it travels.
    if (tv::Physics::Raycast(m_transform->position() + tv::Vec3(0, 1, 0), -m_transform->right(), hit))
        if (tv::SceneObject* o = hit.gameObject())
            if (MoveObject* v = o->GetComponentInParent<MoveObject>())
                if (!v->SameDirection() && !v->isLightUped) v->LightUp();

    const tv::Vec3 side = m_transform->TransformDirection({0, 0, 1});
    // While Manager::count is set, input is ignored and the bike moves 0.1 per frame for as long
    // as its x is above 2.
    if (Manager::count) {
        if (m_transform->position().x > 2.0f) m_transform->Translate(m_transform->TransformDirection({-0.1f, 0, 0}));
    } else if (tv::Prefs::GetInt(RidePreferences::kTouchControls, 0) != 0) {
        const float lateral = m_transform->position().z;
        const float reading = tv::Input::acceleration().x;
        // Readings between -0.1 and 0.1 are a dead zone, so a phone held nearly level does not
        // steer. At movespeed 1 a reading of 0.2 gives 0.2 * 15 = 3 units a second, against a
        // fixed 5 for keys and touch.
        if (lateral < moveRange && lateral > -moveRange && (reading >= 0.1f || reading <= -0.1f)) {
            timeWithButton += dt;
            m_transform->Translate(side * (reading * movespeed * dt * 15.0f));
        } else {
            timeWithButton = 0.0f;
        }
        tv::Vec3 p = m_transform->position();
        if (p.z >= moveRange) {
            // Put back just inside the limit, because the range test above is strict: a bike left
            // exactly on moveRange could no longer be tilted away from the edge.
            p.z = moveRange - 0.001f;
            m_transform->SetPosition(p);
            timeWithButton = 0.0f;
        } else if (p.z <= -moveRange) {
            p.z = -moveRange + 0.001f;
            m_transform->SetPosition(p);
            timeWithButton = 0.0f;
        }
    } else if (Steering()) {
        const float lateral = m_transform->position().z;
        const int dir = SteerSide();
        // Only the limit on the side steered towards is tested, so a bike at the edge can still
        // turn back.
        if (dir < 0 && lateral > -moveRange) {
            timeWithButton += dt;
            m_transform->Translate(side * (movespeed * dt * -5.0f));
        } else if (dir > 0 && lateral < moveRange) {
            timeWithButton += dt;
            m_transform->Translate(side * (movespeed * dt * 5.0f));
        } else {
            timeWithButton = 0.0f;
        }
    } else {
        timeWithButton = 0.0f;
    }

    if (crash) {
        if (tv::Camera* cam = ChildCamera(gameObject())) cam->SetEnabled(false);
        // The step has the opposite sign to the one used while Manager::count is set, so the bike
        // falls back along the road. Zeroing timeWithButton afterwards lets the lean settle
        // whatever was pressed.
        m_transform->Translate(m_transform->TransformDirection({0.3f, 0, 0}));
        timeWithButton = 0.0f;
    }

    // Against the traffic the stretch pays double; nothing counts once the crash runs.
    const float lateral = m_transform->position().z;
    // Left is negative z, right is positive z; exactly on the centre line neither side is wrong.
    const bool wrong = (lateral < 0.0f && !leftSameDirection) || (lateral > 0.0f && !rightSameDirection);
    if (wrong && !crash) {
        // CrashRoutine pays 200 per unit of distance for the whole ride, so the same rate on top
        // makes it double: 0.5 units in the wrong lane add 100 here and 100 at the end.
        if (Manager* m = Manager::instance.get()) m->extraCoins += (Manager::distance - lastDistance) * 200.0f;
        if (wrongDirectionLabel) wrongDirectionLabel->SetActive(true);
    } else if (wrongDirectionLabel) {
        wrongDirectionLabel->SetActive(false);
    }
    // Updated in every lane, so that entering the wrong one pays only for the distance covered
    // from then on.
    lastDistance = Manager::distance;

    if (checkCollision && !crash) checkForNearMiss();

    tv::Transform* rig = Kamerka ? &Kamerka->transform() : nullptr;
    // The counterpart to the steering branch in updateRotation. An exact comparison works because
    // the value is set to 0.0f, never reduced towards it.
    if (timeWithButton == 0.0f) {
        if (m_carmesh) {
            const float x = m_carmesh->localEulerAngles().x;
            if (trzes < 1.5f) {
                trzes += dt;
                angle = LerpAngle(x, 0.0f, dt);
                if (x != 0.0f) SetLocalEuler(m_carmesh, 0, angle);
            } else {
                // After 1.5 seconds of riding straight the body follows a new random target each
                // frame, which reads as a slight wobble. angle is not written here, so the camera
                // roll stays where the settling left it.
                const float w = static_cast<float>(RideDecor::Range(-1, 1));
                SetLocalEuler(m_carmesh, 0, LerpAngle(x, w, dt * suwak2));
            }
        }
        rot = LerpAngle(rot, 0.0f, dt * suwak2);
        if (rig) {
            // Three is a whole number, so an unsigned angle works as well: 355 gives 1065, which
            // is -15 after full turns, the same as three times -5.
            SetLocalEuler(rig, 2, angle * 3.0f);
            rig->localPosition.z = rot;
        }
    } else {
        // Steering restarts the settling time, so the wobble returns only after another 1.5
        // seconds without input.
        trzes = 0.0f;
    }
}

void CarControls::updateRotation() {
    const float dt = tv::Time::deltaTime;
    currentPos = m_transform->position();
    // The distance covers all axes but the sign comes from z alone, so movement purely along the
    // road neither raises nor lowers the angle.
    if (glm::distance(currentPos, lastPos) > minMoveDistanceToRotate) {
        if (currentPos.z > lastPos.z) rotation += dt * steerRotationSpeed;
        else if (currentPos.z < lastPos.z) rotation -= dt * steerRotationSpeed;
    } else {
        const float step = 2.0f * steerRotationSpeed * dt;
        // Stopping at zero keeps a step larger than the remaining angle from swinging past it and
        // jittering.
        if (rotation > 0.0f) rotation = std::max(0.0f, rotation - step);
        else if (rotation < 0.0f) rotation = std::min(0.0f, rotation + step);
    }
    lastPos = currentPos;
    rotation = tv::math::Clamp(rotation, -MaxAngel, MaxAngel);
    timeWithButton = tv::math::Clamp01(timeWithButton);
    if (PivotKierownicy) SetLocalEuler(&PivotKierownicy->transform(), 2, rotation);
    if (timeWithButton != 0.0f && m_carmesh) {
        // The lean changes sign 0.3 seconds into a turn. With rotation at 15 the target is +3 at
        // 0.1 seconds, a short counter-lean, and -10.5 once timeWithButton reaches its cap of 1.
        angle = LerpAngle(m_carmesh->localEulerAngles().x, -(rotation * (timeWithButton - 0.3f)), dt * 7.0f);
        SetLocalEuler(m_carmesh, 0, angle);
        // rotation is in degrees and the limit is 0.2, so even a slight turn asks for nearly the
        // full camera shift; the easing by suwak1 is what makes it gradual.
        rot = LerpAngle(rot, tv::math::Clamp(rotation, -0.2f, 0.2f), dt * suwak1);
        if (Kamerka) {
            SetLocalEuler(&Kamerka->transform(), 2, angle * 3.0f);
            Kamerka->transform().localPosition.z = rot;
        }
    }
}

// Pays 30 coins for each vehicle that comes within nearMissDistance without having been hit. The
// nearMiss mark keeps a vehicle that stays close from paying again every frame.
void CarControls::checkForNearMiss() {
    Manager* m = Manager::instance.get();
    const tv::Vec3 here = transform().position();
    // A vehicle may leave the list while a coin is made.
    const auto vehicles = moveObjectScript;
    for (const auto& ref : vehicles) {
        MoveObject* v = ref.get();
        if (!v || v->nearMiss) continue;
        if (glm::distance(v->transform().position(), here) < nearMissDistance && !v->collision) {
            if (m) m->extraCoins += 30.0f;
            v->nearMiss = true;
            ++nearMisses;
            Report();
            if (nearMissCoinEffect)
                if (tv::SceneObject* coin = tv::SceneLoader::Instantiate(nearMissCoinEffect, nullptr)) {
                    const tv::Vec3 p = coin->transform().localPosition;
                    const float r = static_cast<float>(RideDecor::Range(-1, 1));
                    // The coin has no parent, so its local position is also its world position. It
                    // keeps the template's x and y, with a random shift in x, and takes the bike's
                    // z.
                    coin->transform().SetPosition({p.x + r, p.y, here.z});
                }
        }
    }
}

// Sorts contacts by the object's name first: pickups start the boost, road pieces are ignored, and
// the rest counts as a hit. The fifth hit shows a warning and the sixth ends the ride.
void CarControls::OnCollisionEnter(const tv::Collision& c) {
    tv::SceneObject* other = c.otherObject;
    if (!other || other->name == "Road manager") return;
    if (other->name == "boost(Clone)") {
        // Pickups are over once the crash runs.
        if (crash) return;
        tv::SceneObject::Destroy(other);
        // The running boost must be stopped first, or its end would cut the new one short. Each
        // pickup therefore gives the full boostLength from that moment.
        if (mBoost) StopRoutine(mBoost);
        mBoost = StartRoutine(boost());
        return;
    }
    if (crash || other->name == "road") return;
    // Only traffic carries the near-miss marks; any other solid thing is a plain hit.
    if (MoveObject* v = other->GetComponentInParent<MoveObject>()) {
        // This mark keeps checkForNearMiss from paying for a vehicle the bike has touched.
        v->collision = true;
        // It must not drive on through the bike and the camera behind it.
        const auto* own = GetComponent<tv::BoxCollider>();
        v->GiveWay(transform().position(), own ? 0.5f * own->size.z : 0.35f);
    }
    if (vibrateOnHit) tv::PlatformServices::Record("Device", "Vibrate");
    PlayHitSound();
    if (sparks) {
        const tv::Vec3 at = c.contacts.empty() ? transform().position() : c.contacts.front().point;
        if (tv::SceneObject* s = tv::SceneLoader::Instantiate(sparks, nullptr)) s->transform().SetPosition(at);
    }
    ++collisionCount;
    Report();
    // Tested for equality so the warning starts on the fifth hit alone. The count returns to zero
    // in ContinueRoutine, which allows a full set of hits again after the video.
    if (collisionCount == 5) StartRoutine(warning());
    else if (collisionCount >= 6) EndTest();
}

// Unlike a collision, entering a trigger ends the ride at once, whatever the hit count.
void CarControls::OnTriggerEnter(tv::Collider* other) {
    if (crash || !other || !other->gameObject()) return;
    const std::string& n = other->gameObject()->name;
    if (n == "boost(Clone)" || n == "Road manager") return;
    PlayHitSound();
    EndTest();
}

void CarControls::PlayHitSound() {
    auto sources = gameObject()->GetComponents<tv::AudioSource>();
    // The hit sound is the third source; a bike with fewer stays silent rather than restarting one
    // of its running sounds.
    if (sources.size() < 3) return;
    tv::AudioSource* hit = sources[2];
    hit->pitch = RideDecor::Range(1.0f, 3.0f);
    hit->volume = RideDecor::Range(0.5f, 1.0f);
    hit->Play();
}

// The video is offered only if it has not been shown, this bike allows it and one is ready. The
// bike is hidden first, which also switches off its colliders, so no further hit arrives while the
// player decides.
void CarControls::EndTest() {
    Manager* m = Manager::instance.get();
    if (m && !m->didShowAd && showAdToContinue && ServicesNative::IsRewardedVideo()) {
        hideCar();
        m->showAdOption();
    } else {
        Crash();
    }
}

void CarControls::ShowBike(bool on) {
    if (carMesh) carMesh->SetActive(on);
    // The car mesh is in the list too and is passed over, having been switched above.
    for (auto& part : mVisibleParts)
        if (part && part.get() != carMesh.get()) part->SetActive(on);
}

// The car mesh alone stands for the whole bike, since ShowBike switches all parts together.
bool CarControls::BikeShown() const { return carMesh ? carMesh->activeSelf() : false; }

// Copies totals rather than adding, so it can be called again without counting twice. It has to
// follow every change of the two counters.
void CarControls::Report() {
    if (Manager* m = Manager::instance.get()) {
        m->hits = collisionCount;
        m->nearMisses = nearMisses;
    }
}

void CarControls::hideCar() {
    ShowBike(false);
    for (auto& c : tempCollider)
        if (c) c->SetEnabled(false);
}

tv::Routine CarControls::warning() {
    if (tv::SceneObject* w = Manager::damageWarning.get()) w->SetActive(true);
    co_await tv::WaitSeconds{2.0f};
    // Looked up again because the warning object may have gone during the two seconds.
    if (tv::SceneObject* w = Manager::damageWarning.get()) w->SetActive(false);
}

void CarControls::Crash() {
    // One crash per bike: a second end while it runs changes nothing.
    if (crash) return;
    StartRoutine(CrashRoutine());
}

// Shows the wreck for 1.5 seconds, then books the ride and destroys the bike. The crash flag makes
// Update switch off the bike's camera and let it fall back, while the manager's camera takes over
// the view.
tv::Routine CarControls::CrashRoutine() {
    // The bike is still hidden if the ride ends after the video was offered.
    if (!BikeShown()) ShowBike(true);
    crash = true;
    if (Manager* m = Manager::instance.get())
        if (tv::Camera* cam = m->GameOverCam.get()) cam->SetEnabled(true);
    // The rider is swapped only when both the rider and its limp copy exist. His place and
    // rotation are read before he is destroyed so the copy starts in the same pose.
    if (motorRider && motorRiderRagdoll) {
        checkCollision = false;
        if (auto* box = GetComponent<tv::BoxCollider>()) box->SetEnabled(false);
        const tv::Vec3 p = motorRider->transform().position();
        const tv::Quat r = motorRider->transform().rotation();
        if (tv::SceneObject* limp = tv::SceneLoader::Instantiate(motorRiderRagdoll, nullptr)) {
            limp->transform().SetPosition(p);
            limp->transform().SetRotation(r);
        }
        tv::SceneObject::Destroy(motorRider.get());
    }
    co_await tv::WaitSeconds{1.5f};

    Manager* m = Manager::instance.get();
    // With a distance of 3 and 90 extra coins this gives 690. The conversion below drops any
    // fraction of a coin.
    const float earnings = Manager::distance * 200.0f + (m ? m->extraCoins : 0.0f);
    tv::Prefs::SetInt(RidePreferences::kCoins,
                      tv::Prefs::GetInt(RidePreferences::kCoins, 0) + static_cast<int>(earnings));
    Manager::gameOver = true;
    // Equalling the record does not count as a new one.
    if (Manager::distance > tv::Prefs::GetFloat(RidePreferences::kBestDistance, 0.0f)) {
        tv::Prefs::SetFloat(RidePreferences::kBestDistance, Manager::distance);
        if (m && m->bestDistanceLabel) m->bestDistanceLabel->SetActive(true);
    }
    // Comes last because this routine runs on the component being destroyed.
    tv::SceneObject::Destroy(gameObject());
}

void CarControls::ContinueAfterAd() { StartRoutine(ContinueRoutine()); }

tv::Routine CarControls::ContinueRoutine() {
    collisionCount = 0;
    Report();
    for (auto& c : tempCollider)
        if (c) c->SetEnabled(false);
    ShowBike(false);
    co_await tv::WaitSeconds{0.5f};
    // Starting hidden, an odd number of switches ends with the bike shown.
    for (int i = 0; i < 15; ++i) {
        ShowBike(!BikeShown());
        co_await tv::WaitSeconds{0.15f};
    }
    ShowBike(true);
    for (auto& c : tempCollider)
        if (c) c->SetEnabled(true);
    checkCollision = true;
}

tv::Routine CarControls::boost() {
    if (carAudioNormal) carAudioNormal->Stop();
    if (carAudioBoost) carAudioBoost->Play();
    co_await tv::WaitSeconds{boostLength};
    if (boostParticles) boostParticles->Stop();
    if (carAudioBoost) carAudioBoost->Stop();
    if (carAudioNormal) carAudioNormal->Play();
    // Zero means no boost is running, so the next pickup does not try to stop a finished routine.
    mBoost = 0;
}

void CarControls::OnDestroy() {
    // A newer bike may already have taken over the instance in its Awake; it must not be cleared
    // by the old one leaving.
    if (instance.get() == this) instance.Reset();
}

void CarControls::GetPostproces() {
    // Remembers the effect and switches it off; StartSequence decides by quality level whether it
    // comes back.
    if (auto* p = gameObject()->GetComponentInChildren<tv::PostProcessing>(true)) {
        Postprocess = p;
        p->SetEnabled(false);
    }
}
