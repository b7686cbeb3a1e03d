#pragma once
#include <vector>

#include "game/ui/Panel.h"

class Unit;

// The detached parts of the bike on the lift.
class PanelDetached : public Panel {
    TV_COMPONENT(PanelDetached)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void Show() override;

    // The detached parts listed, each once.
    static std::vector<tv::Ref<Unit>> mUnits;
    static void Add(Unit* unit);
    static void Remove(Unit* unit);
    static void RemoveAll();
};
