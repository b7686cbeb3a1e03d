/*
 * Replaces the road under the ride step by step. StartSequence walks the configured steps, and for
 * each change a transition piece slides in first, then the new road behind it. Update moves the
 * pieces and endTransition switches from the first slide to the second; transitionStart tells
 * which one is running. NextStep carries the end of a change back to the waiting routine. MaskAt
 * reads the same state to tell which environment applies at a given x.
 */
#include "game/ride/RoadTransitions.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ride/RideDecor.h"
#include "game/ride/ScrollTexture.h"

tv::Ref<RoadTransitions> RoadTransitions::Instance;

namespace {
constexpr float kRestX = 6.65f;

// Anything but an integer is refused and leaves out unchanged, so a missing key and its default
// are not confused with a bad value.
bool ReadInt(int& out, const tv::Json& j) {
    if (!j.is_number_integer()) return false;
    out = j.get<int>();
    return true;
}

void PlaceAtRestX(tv::SceneObject* piece) {
    tv::Vec3 p = piece->transform().position();
    p.x = kRestX;
    piece->transform().SetPosition(p);
}
} // namespace

bool RoadTransitions::ReadSteps(RoadTransitions* self, const tv::Json& j, tv::LoadContext& ctx) {
    if (!j.is_array()) return false;
    // Steps are built in a local list and moved over at the very end, so a failed read leaves the
    // existing transitions as they were.
    std::vector<RoadTransition> steps(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const tv::Json& s = j[i];
        if (!s.is_object()) return false;
        RoadTransition& step = steps[i];
        for (auto it = s.begin(); it != s.end(); ++it) {
            const std::string& key = it.key();
            bool ok = false;
            if (key == "minDelay") ok = ReadInt(step.minDelay, it.value());
            else if (key == "maxDelay") ok = ReadInt(step.maxDelay, it.value());
            else if (key == "environmentMask") ok = ReadInt(step.environmentMask, it.value());
            else if (key == "transitionRoadObject")
                ok = tv::FieldCodec<std::shared_ptr<tv::Template>>::Read(step.transitionRoadObject, it.value(), ctx);
            else if (key == "newRoadObject")
                ok = tv::FieldCodec<std::shared_ptr<tv::Template>>::Read(step.newRoadObject, it.value(), ctx);
            else {
                ctx.Error("roadTransitions[" + std::to_string(i) + "]", "unknown field " + key);
                // An unknown key is reported but does not fail the load, unlike a bad value of a
                // known one.
                ok = true;
            }
            if (!ok) {
                ctx.Error("roadTransitions[" + std::to_string(i) + "]", "bad value of " + key);
                return false;
            }
        }
        if (step.minDelay < 0 || step.maxDelay < 0) {
            ctx.Error("roadTransitions[" + std::to_string(i) + "]", "negative delay");
            return false;
        }
    }
    self->roadTransitions = std::move(steps);
    return true;
}

void RoadTransitions::Awake() { Instance = this; }

void RoadTransitions::Start() { StartRoutine(StartSequence()); }

tv::Routine RoadTransitions::StartSequence() {
    transitionIndex = -1;
    co_await tv::NextFrame{};
    scrollSpeed = 7.0f * ScrollTexture::RideSpeed();
    // Pieces come in at this object and rest with their origin at the rest x: that is their length.
    mPieceLength = kRestX - transform().position().x;
    if (!startRoadObject) co_return;
    currentRoadObject = startRoadObject;
    for (size_t i = 0; i < roadTransitions.size(); ++i) {
        transitionIndex = static_cast<int>(i);
        const RoadTransition& step = roadTransitions[i];
        if (step.transitionRoadObject && step.newRoadObject) startTransition();
        // The delay runs alongside the slide, and the step lasts as long as the longer of the two:
        // a 5 second delay with a 3 second slide takes 5, a 2 second delay takes 3. NextStep stays
        // set until it is consumed here, so a slide that ends early is not missed.
        co_await tv::WaitSeconds{static_cast<float>(RideDecor::Range(step.minDelay, step.maxDelay))};
        co_await tv::WaitUntil{[this] { return NextStep; }};
        NextStep = false;
    }
}

void RoadTransitions::startTransition() {
    if (transitionIndex < 0 || transitionIndex >= static_cast<int>(roadTransitions.size())) return;
    tv::SceneObject* piece = tv::SceneLoader::Instantiate(roadTransitions[transitionIndex].transitionRoadObject);
    if (!piece) {
        // Nothing slides in: the step ends as if its road change had finished.
        tv::Log::Warning("Road piece not made for step " + std::to_string(transitionIndex));
        NextStep = true;
        return;
    }
    piece->transform().SetPosition(transform().position());
    piece->transform().SetRotation(transform().rotation());
    newRoadObject = piece;
    roadTransition = true;
    transitionStart = true;
}

void RoadTransitions::Update() {
    if (!roadTransition) return;
    tv::SceneObject* next = newRoadObject.get();
    if (!next) {
        roadTransition = false;
        transitionStart = false;
        NextStep = true;
        return;
    }
    // Both pieces advance by the same step, which keeps them joined while the newer one moves up
    // to the rest position.
    if (next->transform().position().x < kRestX) {
        const float step = tv::Time::deltaTime * scrollSpeed;
        for (tv::SceneObject* piece : {currentRoadObject.get(), next}) {
            if (!piece) continue;
            tv::Transform& t = piece->transform();
            t.SetPosition(t.position() + t.rotation() * tv::Vec3(step, 0.0f, 0.0f));
        }
        return;
    }
    // The transition piece has arrived, but the change is only half done: endTransition brings in
    // the new road, and roadTransition stays set so that the second slide runs.
    if (transitionStart) {
        endTransition();
        return;
    }
    // The last step may overshoot, for instance to 6.8; snapping back to 6.65 keeps the error from
    // building up over the changes.
    PlaceAtRestX(next);
    roadTransition = false;
    if (currentRoadObject && currentRoadObject.get() != next) tv::SceneObject::Destroy(currentRoadObject.get());
    currentRoadObject = next;
    NextStep = true;
}

// Drops the old road, makes the transition piece the current one and places the new road at this
// object. If that road cannot be made, the transition piece stays as the road and the step ends.
void RoadTransitions::endTransition() {
    tv::SceneObject* joining = newRoadObject.get();
    if (currentRoadObject && currentRoadObject.get() != joining) tv::SceneObject::Destroy(currentRoadObject.get());
    if (joining) PlaceAtRestX(joining);
    currentRoadObject = joining;
    newRoadObject.Reset();
    transitionStart = false;
    if (transitionIndex >= 0 && transitionIndex < static_cast<int>(roadTransitions.size())) {
        if (tv::SceneObject* piece = tv::SceneLoader::Instantiate(roadTransitions[transitionIndex].newRoadObject)) {
            piece->transform().SetPosition(transform().position());
            piece->transform().SetRotation(transform().rotation());
            newRoadObject = piece;
        }
    }
    if (!newRoadObject) {
        tv::Log::Warning("Road piece not made for step " + std::to_string(transitionIndex));
        roadTransition = false;
        NextStep = true;
    }
}

int RoadTransitions::StepMask() const {
    const int k = transitionIndex;
    return (k >= 0 && k < static_cast<int>(roadTransitions.size())) ? roadTransitions[k].environmentMask
                                                                     : startEnvironmentMask;
}

// The transition piece covers the stretch from front - mPieceLength to front, and the environment
// changes at its middle. With length 100 and front 0, x = -30 still gets the previous mask and x =
// -60 the current one. Outside a change the step's own mask applies everywhere.
int RoadTransitions::MaskAt(float x) const {
    const int now = StepMask();
    const int k = transitionIndex;
    if (!roadTransition || mPieceLength <= 0.0f || k < 0 || k >= static_cast<int>(roadTransitions.size())) return now;
    const int before = k == 0 ? startEnvironmentMask : roadTransitions[k - 1].environmentMask;
    const tv::SceneObject* joining = transitionStart ? newRoadObject.get() : currentRoadObject.get();
    if (!joining) return now;
    const float front = joining->transform().position().x;
    if (x > front) return transitionStart ? before : now;
    if (x > front - mPieceLength) return front - x < 0.5f * mPieceLength ? before : now;
    return now;
}

void RoadTransitions::checkWater() {
    if (!water) return;
    bool any = false;
    // Matches just names with the "(Clone)" suffix, so a road object under its plain name does not
    // turn the water on.
    for (const std::string& n : roadPartsWithWater)
        if (tv::SceneManager::Find(n + "(Clone)")) {
            any = true;
            break;
        }
    water->SetActive(any);
}

void RoadTransitions::OnDestroy() {
    // A newer object may have taken over Instance in its Awake; the check keeps this one from
    // clearing it.
    if (Instance.get() == this) Instance.Reset();
}
