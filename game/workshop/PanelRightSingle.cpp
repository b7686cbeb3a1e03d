/*
 * Drives a side panel with one button, whose action is whatever was last bound to the static
 * onClick. Show picks the button's look, back or parking. ToParking asks first, and a yes puts the
 * bike's order on the parking list, clears the lift and hides the panel.
 */
#include "game/workshop/PanelRightSingle.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/core/Player.h"
#include "game/jobs/OrderBoard.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/workshop/SingleCar.h"

// Shared by all instances; while it is empty a click does nothing.
PanelRightSingle::EventClick PanelRightSingle::onClick;

void PanelRightSingle::Awake() {
    PanelSide::Awake();
    tv::SceneObject* o = gameObject()->Find("Button");
    mButton = o ? o->GetComponent<tv::Button>() : nullptr;
    if (!mButton) tv::Log::Warning("Not found single panel element: Button");
}

void PanelRightSingle::Show() {
    // The back look lasts for one Show: the flag is cleared here, so SetBack(true) has to be
    // called again before each Show that needs it.
    ApplyLook(mBack);
    mBack = false;
    PanelSide::Show();
}

// A sprite that fails to load leaves the current one in place.
void PanelRightSingle::ApplyLook(bool back) {
    tv::Button* button = mButton.get();
    if (!button) return;
    if (auto* image = button->gameObject()->GetComponent<tv::Image>())
        if (auto sprite = tv::Resources::Load<tv::Sprite>(back ? "Textures/UI/ButtonGrey" : "Textures/UI/ButtonGreen"))
            image->sprite = sprite;
    if (tv::SceneObject* icon = button->gameObject()->Find("Icon"))
        if (auto* image = icon->GetComponent<tv::Image>())
            if (auto sprite = tv::Resources::Load<tv::Sprite>(back ? "Textures/Icons/MenuBack" : "Textures/Icons/MenuParking"))
                image->sprite = sprite;
}

void PanelRightSingle::OnClick() {
    // A copy: the action may bind another one.
    if (EventClick fn = onClick) fn();
}

void PanelRightSingle::ToParking() {
    PanelQuestion* q = Interface::mPanelQuestion.get();
    if (!q) return;
    tv::Ref<PanelRightSingle> self(this);
    q->Set(TranslateState::CarToParking, [self] {
        if (PanelRightSingle* p = self.get()) p->onYes();
    }, [self] {
        if (PanelRightSingle* p = self.get()) p->onNo();
    });
    q->Show();
}

void PanelRightSingle::onYes() {
    SingleCar* car = Player::mCar.get();
    if (!car) return;  // the bike already left the lift
    // The order is taken from the bike before RemoveCar clears the lift; a bike without an order
    // is removed with nothing parked.
    if (car->mOrder) ParkingList::Add(car->mOrder);
    OrderLift::RemoveCar();
    Hide();
}

void PanelRightSingle::SetInteractable(bool interactable) {
    if (tv::Button* b = mButton.get()) b->interactable = interactable;
}
