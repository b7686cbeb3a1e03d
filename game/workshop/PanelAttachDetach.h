#pragma once
#include <functional>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

class Unit;

// Why a part cannot come off or go back on yet, naming the part in the way; accepting moves
// that part first.
class PanelAttachDetach : public Panel {
    TV_COMPONENT(PanelAttachDetach)
public:
    using EventAttachDetach = std::function<void()>;

    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("OnAccept", &PanelAttachDetach::OnAccept);
        b.Handler("OnCancel", &PanelAttachDetach::OnCancel);
    }

    tv::Ref<Unit> mUnit;
    bool mDetach = false;
    tv::Ref<tv::Text> mInfo;
    tv::Ref<tv::Image> mIcon;
    EventAttachDetach onAccept;
    EventAttachDetach onCancel;
    tv::Ref<Unit> mNeedDetachAttach;

    void Awake() override;
    void Set(Unit* unit, bool detach, EventAttachDetach accept, EventAttachDetach cancel);
    void OnAccept();
    void OnCancel();
};
