/*
 * Runs the right side panel: leaving the service, opening the detached parts and giving up the
 * job. Show refreshes the detached button from the order on the lift, while onBack lets the caller
 * decide what leaving means. Deleting goes through a question, and only its yes answer reaches
 * onDeleteYes.
 */
#include "game/workshop/PanelRight.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/minigames/Tutorial.h"
#include "game/platform/Native.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/SingleCar.h"

namespace {

template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root->Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) tv::Log::Warning("Not found right panel element: " + path);
    return c;
}

}  // namespace

void PanelRight::Awake() {
    PanelSide::Awake();
    tv::SceneObject* o = gameObject();
    mBack = Child<tv::Button>(o, "ButtonBack");
    mDetached = Child<tv::Button>(o, "ButtonDetached");
    mIconDetached = Child<tv::Image>(o, "ButtonDetached/Icon");
}

void PanelRight::Show() {
    PanelSide::Show();
    SetButtonDetached();
}

// Without a bike the button keeps its last state; a bike without an order disables it. The icon is
// faded to a quarter of its opacity along with it.
void PanelRight::SetButtonDetached() {
    SingleCar* car = Player::mCar.get();
    if (!car) return;
    const Order* order = car->mOrder.get();
    bool state = false;
    if (order)
        state = !order->mUnitsDetached.empty() ||
                std::any_of(order->mUnits.begin(), order->mUnits.end(), [](const std::shared_ptr<OrderUnit>& u) {
                    return u && u->mStatusType == UnitStatus::Miss;
                });
    if (tv::Button* b = mDetached.get()) b->interactable = state;
    if (tv::Image* icon = mIconDetached.get()) icon->color = tv::Color(1, 1, 1, state ? 1.0f : 0.25f);
}

void PanelRight::onBack(EventBack func) {
    tv::Button* b = mBack.get();
    if (!b) return;
    b->RemoveAllListeners();
    // An empty func is accepted and makes the click do nothing.
    b->AddListener([func = std::move(func)] {
        if (func) func();
    });
    // The tutorial is checked when the action is bound, not at the click, so a button bound before
    // the tutorial starts won't advance it.
    if (Tutorial::mActive) b->AddListener([] { Tutorial::SetNext("Button"); });
}

void PanelRight::onDetached() {
    if (!Player::mCar) return;
    if (PanelDetached* panel = Interface::mPanelDetached.get()) panel->Show();
    Audio::PlayOneTime(SoundType::Tap);
    if (Tutorial::mActive) Tutorial::SetNext("Button");
}

void PanelRight::onDelete() {
    PanelQuestion* q = Interface::mPanelQuestion.get();
    if (!q) return;
    // The answer comes later, when the panel may be gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    tv::Ref<PanelRight> self(this);
    q->Set(TranslateState::CarDelete, [self] {
        if (PanelRight* p = self.get()) p->onDeleteYes();
    }, nullptr);
    q->Show();
    Audio::PlayOneTime(SoundType::Tap);
}

void PanelRight::onDeleteYes() {
    if (!Player::mCar) return;  // the bike already left the lift
    OrderLift::RemoveCar();
    Native::AdShowResignation();
}
