/*
 * Start places a random number of boats as children of this object, and Update drifts the ones
 * that still exist. The draws come from RideDecor, so boats do not disturb the game's own random
 * numbers.
 */
#include "game/ride/RiverBoats.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ride/RideDecor.h"

void RiverBoats::Start() {
    // The upper bound is exclusive: 2 and 5 give two to four boats, and equal bounds give exactly
    // that number.
    const int n = RideDecor::Range(minBoats, maxBoats);
    if (n <= 0) return;
    if (boats.empty()) {
        tv::Log::Warning("Not found boat templates: boats");
        return;
    }
    const tv::Quat rotation = transform().rotation();
    for (int i = 0; i < n; ++i) {
        const auto& tmpl = boats[static_cast<size_t>(RideDecor::Range(0, static_cast<int>(boats.size())))];
        const float x = static_cast<float>(RideDecor::Range(-110, -80));
        const float z = static_cast<float>(RideDecor::Range(-100, 100));
        tv::SceneObject* boat = tmpl ? tv::SceneLoader::Instantiate(tmpl, gameObject()) : nullptr;
        // An empty template slot costs a boat, so fewer than n may appear.
        if (!boat) continue;
        boat->transform().SetPosition({x, -8.85f, z});
        boat->transform().SetRotation(rotation);
        moveBoats.emplace_back(boat);
    }
}

void RiverBoats::Update() {
    // The drift is along this object's forward axis, read in each boat's own frame.
    const tv::Vec3 step = transform().forward() * (tv::Time::deltaTime * 15.0f);
    for (auto& ref : moveBoats)
        if (tv::SceneObject* boat = ref.get()) boat->transform().Translate(boat->transform().TransformDirection(step));
}
