#pragma once
#include <functional>

#include "game/ui/Panel.h"

class Unit;

// The attach and detach dialog.
class PanelAttachDetach : public Panel {
    TV_COMPONENT(PanelAttachDetach)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
    }

    using EventAttachDetach = std::function<void()>;
    tv::Ref<Unit> mUnit;
    bool mDetach = false;
    EventAttachDetach onAccept;
    EventAttachDetach onCancel;

    void Awake() override;
    void Set(Unit* unit, bool detach, EventAttachDetach accept, EventAttachDetach cancel);
};
