#include "game/workshop/PanelDetached.h"
#include "game/workshop/Unit.h"

void PanelDetached::Awake() {
    Panel::Awake();
}

void PanelDetached::Start() {
    Panel::Start();
}

void PanelDetached::Show() {
    Panel::Show();
}

std::vector<tv::Ref<Unit>> PanelDetached::mUnits;

void PanelDetached::Add(Unit* unit) {
    if (!unit) return;
    for (const auto& r : mUnits)
        if (r.get() == unit) return;
    mUnits.emplace_back(unit);
}

void PanelDetached::Remove(Unit* unit) {
    std::erase_if(mUnits, [unit](const tv::Ref<Unit>& r) { return !r.get() || r.get() == unit; });
}

void PanelDetached::RemoveAll() { mUnits.clear(); }
