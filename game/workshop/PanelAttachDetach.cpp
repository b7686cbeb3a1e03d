/*
 * Runs the dialog shown when another part must be detached or attached before the wanted one. Set
 * picks the blocking part, fills in the text and icon and stores the callbacks. OnAccept or
 * OnCancel then hides the panel and runs the matching callback, and accepting also acts on the
 * blocking part.
 */
#include "game/workshop/PanelAttachDetach.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/Content.h"
#include "game/jobs/Order.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/workshop/PanelRight.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/Unit.h"

namespace {

// Returns null when the object or its component is missing, so users of mInfo and mIcon test them
// first.
template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root->Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) tv::Log::Warning("Not found attach dialog element: " + path);
    return c;
}

// A blocking part that is itself worn or missing cannot simply be attached, so its order status
// selects the advice: change, repair or buy.
TranslateState AttachText(const Unit* inTheWay) {
    if (!inTheWay || !inTheWay->mOrderUnit) return TranslateState::CarUnitAttachedFirst;
    switch (inTheWay->mOrderUnit->mStatusType) {
        case UnitStatus::Red: return TranslateState::CarUnitChangeFirst;
        case UnitStatus::Yellow: return TranslateState::CarUnitRepairFirst;
        case UnitStatus::Miss: return TranslateState::CarUnitBuyFirst;
        default: return TranslateState::CarUnitAttachedFirst;
    }
}

}  // namespace

void PanelAttachDetach::Awake() {
    Panel::Awake();
    mInfo = Child<tv::Text>(gameObject(), "Info");
    mIcon = Child<tv::Image>(gameObject(), "Icon");
}

void PanelAttachDetach::Set(Unit* unit, bool detach, EventAttachDetach accept, EventAttachDetach cancel) {
    mUnit.Reset(unit);
    mDetach = detach;
    onAccept = std::move(accept);
    onCancel = std::move(cancel);
    Unit* inTheWay = nullptr;
    if (unit) inTheWay = detach ? unit->GetFirstNeedDetached() : unit->GetFirstNeedAttached();
    mNeedDetachAttach.Reset(inTheWay);
    std::string text = Localization::Get(detach ? TranslateState::CarUnitDetachedFirst : AttachText(inTheWay));
    if (inTheWay && inTheWay->mData) {
        text += "\n" + Localization::Get(inTheWay->mData->mUnitName);
        if (tv::Image* icon = mIcon.get()) {
            icon->sprite = Content::GetUnitUI(inTheWay->mData->mIcon);
            icon->SetNativeSize();
        }
    }
    if (tv::Text* info = mInfo.get()) info->SetText(text);
}

void PanelAttachDetach::OnCancel() {
    // A second tap while the panel is closing must not run the callback again.
    if (IsHiding()) return;
    Hide();
    // The local copy stays alive even if the callback calls Set and replaces onCancel.
    if (EventAttachDetach cancel = onCancel) cancel();
}

void PanelAttachDetach::OnAccept() {
    if (IsHiding()) return;
    Hide();
    if (EventAttachDetach accept = onAccept) accept();
    // Both references are read after the callback, so changes it makes to them are taken into
    // account.
    Unit* inTheWay = mNeedDetachAttach.get();
    Unit* unit = mUnit.get();
    if (!inTheWay || !unit) return;
    if (mDetach) {
        // `unit` is the part the player asked for; the one actually taken off is the blocking
        // part.
        unit->SetCanBeDetached();
        inTheWay->Detach();
        if (PanelRight* right = Interface::mPanelRight.get()) right->SetButtonDetached();
        return;
    }
    // A blocking part in the order goes on only when Green. Otherwise the action ends here, with
    // the panel hidden and the accept callback already run.
    if (inTheWay->mOrderUnit && inTheWay->mOrderUnit->mStatusType != UnitStatus::Green) return;
    unit->SetCanBeAttached();
    inTheWay->Attach();
}
