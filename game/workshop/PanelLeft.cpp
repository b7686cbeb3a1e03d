/*
 * Shows the selected part's condition as a percentage and answers the detach button, either
 * through SingleCar or with a dialog about the part in the way.
 */
#include "game/workshop/PanelLeft.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/core/Player.h"
#include "game/ui/Interface.h"
#include "game/workshop/PanelAttachDetach.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

void PanelLeft::Awake() {
    PanelSide::Awake();
    tv::SceneObject* o = gameObject()->Find("Percent/Count");
    mPercent = o ? o->GetComponent<tv::Text>() : nullptr;
    if (!mPercent) tv::Log::Warning("Not found left panel element: Percent/Count");
}

// Static, so callers need no panel; without a registered one the call does nothing.
void PanelLeft::SetPercent(int count) {
    PanelLeft* panel = Interface::mPanelLeft.get();
    if (tv::Text* t = panel ? panel->mPercent.get() : nullptr) t->SetText(std::to_string(count) + "%");
}

void PanelLeft::onDetach() {
    SingleCar* car = Player::mCar.get();
    Unit* unit = car ? car->mSelectedUnit.get() : nullptr;
    if (!unit) return;
    if (unit->mCanBeDetached) {
        car->Detach();
    } else if (PanelAttachDetach* dialog = Interface::mPanelAttachDetach.get()) {
        // Neither answer needs a callback, because this panel stays open and has nothing to
        // restore.
        dialog->Set(unit, true, nullptr, nullptr);
        dialog->Show();
    }
    Audio::PlayOneTime(SoundType::Tap);
}
