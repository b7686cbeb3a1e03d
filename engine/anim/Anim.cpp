/*
 * Steps the enabled animators once a frame, then the tweens, and registers the animation types and
 * their JSON loaders. All calls share one process-wide list: Animator enters it through Track when
 * enabled and leaves through Untrack when disabled. Untrack only blanks an entry; Update erases
 * the blanks and then walks a copy, so event handlers may enable or disable animators meanwhile.
 */
#include "engine/anim/Anim.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <algorithm>
#include <vector>

namespace tv {
namespace {

std::vector<Ref<Animator>>& Active() {
    static std::vector<Ref<Animator>> a;
    return a;
}

// Gives null for an unreadable file or invalid JSON. Errors from parse are only logged and its
// result is still returned, so a clip with one bad track loads with the others.
template <class T>
std::shared_ptr<T> LoadJsonResource(const std::string& file, const char* what,
                                    std::shared_ptr<T> (*parse)(const nlohmann::json&, std::vector<std::string>&)) {
    auto text = Files::ReadAll(file);
    if (!text) return nullptr;
    auto j = ParseJson(*text);
    if (j.is_discarded()) {
        Log::Error(std::string(what) + " is not valid JSON: " + file);
        return nullptr;
    }
    std::vector<std::string> errors;
    auto r = parse(j, errors);
    for (auto& e : errors) Log::Error("Load error: " + file + ": " + e);
    return r;
}

} // namespace

// The scan keeps an animator from being listed twice, which would step it twice a frame.
void AnimSystem::Track(Animator* a) {
    if (!a) return;
    for (auto& r : Active())
        if (r.get() == a) return;
    Active().emplace_back(a);
}

void AnimSystem::Untrack(Animator* a) {
    for (auto& r : Active())
        if (r.GetUnchecked() == a) r.Reset();
}

int AnimSystem::ActiveAnimators() {
    int n = 0;
    for (auto& r : Active())
        if (r) ++n;
    return n;
}

void AnimSystem::Update(float dt, float unscaledDt) {
    auto& list = Active();
    std::erase_if(list, [](const Ref<Animator>& r) { return !r; });
    // Animators enabled by an event during this update start with the next one.
    const std::vector<Ref<Animator>> snapshot = list;
    for (auto& r : snapshot) {
        Animator* a = r.get();
        // Untrack blanks the entry in the list, not in this copy, so an animator disabled earlier
        // in the same pass is caught here.
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Step(a->unscaledTime ? unscaledDt : dt);
    }
    Tween::Update(dt, unscaledDt);
}

void RegisterAnimTypes() {
    // Clips look up their properties by name while they are parsed, so the table has to be filled
    // before any clip loads.
    AnimProperties::RegisterBuiltIns();
    Types::Add<Animator>();
    Resources::RegisterLoader<AnimatorController>(
        {".controller.json"}, [](const std::string& file, const std::string&) {
            return LoadJsonResource<AnimatorController>(file, "Animator controller", &AnimatorController::FromJson);
        });
    Resources::RegisterLoader<AnimationClip>({".anim.json"}, [](const std::string& file, const std::string&) {
        return LoadJsonResource<AnimationClip>(file, "Animation clip", &AnimationClip::FromJson);
    });
}

} // namespace tv
