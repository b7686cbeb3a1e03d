#include "game/workshop/PanelAttachDetach.h"

#include "game/workshop/Unit.h"

void PanelAttachDetach::Awake() {
    Panel::Awake();
}

void PanelAttachDetach::Set(Unit* unit, bool detach, EventAttachDetach accept, EventAttachDetach cancel) {
    mUnit.Reset(unit);
    mDetach = detach;
    onAccept = std::move(accept);
    onCancel = std::move(cancel);
}
