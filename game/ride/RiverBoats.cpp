#include "game/ride/RiverBoats.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void RiverBoats::Start() {
    const int n = tv::Random::Range(minBoats, maxBoats);
    if (n <= 0 || boats.empty()) return;
    for (int i = 0; i < n; ++i) {
        const auto& tmpl = boats[tv::Random::Range(0, static_cast<int>(boats.size()))];
        const float x = static_cast<float>(tv::Random::Range(-110, -80));
        const float z = static_cast<float>(tv::Random::Range(-100, 100));
        tv::SceneObject* boat = tv::SceneLoader::Instantiate(tmpl);
        if (!boat) continue;
        boat->transform().SetPosition({x, -8.85f, z});
        boat->transform().SetRotation(transform().rotation());
        boat->SetParent(gameObject(), true);
        moveBoats.emplace_back(boat);
    }
}

void RiverBoats::Update() {
    const tv::Vec3 fwd = transform().forward();
    const float step = tv::Time::deltaTime * 15.0f;
    for (auto& b : moveBoats)
        if (tv::SceneObject* boat = b.get()) {
            tv::Transform& t = boat->transform();
            // The forward vector is taken in the boat's own frame.
            t.SetPosition(t.position() + t.rotation() * (fwd * step));
        }
}
