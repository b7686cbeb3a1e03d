/*
 * Drives the introductory walkthrough as a linear list of steps and supplies shared pieces to the
 * tutorials of the separate games. Apply sets up one step: its text, its arrow, which buttons
 * work, and the name of the event that ends it, stored in mContinue. Other code reports events
 * through SetNext, which keeps a matching one in mNext; Update sees the two agree and calls
 * Advance, which enters the next step through SetData. The progress is static, so Reset has to put
 * it back by hand. CompleteTutorial lifts the locks, marks the tutorial done and destroys its
 * objects.
 */
#include "game/minigames/Tutorial.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/career/PanelStatistics.h"
#include "game/core/Audio.h"
#include "game/core/Player.h"
#include "game/frame/GameInput.h"
#include "game/jobs/Order.h"
#include "game/jobs/PanelEndOrder.h"
#include "game/jobs/PanelOrders.h"
#include "game/jobs/PanelStartOrder.h"
#include "game/minigames/PanelTutorial.h"
#include "game/minigames/TutorialAirConditioning.h"
#include "game/minigames/TutorialComputer.h"
#include "game/minigames/TutorialFanBelt.h"
#include "game/minigames/TutorialRepair.h"
#include "game/minigames/TutorialToolbox.h"
#include "game/minigames/TutorialVulcanization.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelBottom.h"
#include "game/ui/PanelQuestion.h"
#include "game/ui/PanelTop.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelLeft.h"
#include "game/workshop/PanelLeftRepair.h"
#include "game/workshop/PanelReplace.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/PanelService.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

tv::Ref<Tutorial> Tutorial::mTutorial;
bool Tutorial::mDoorEnabled = true;
bool Tutorial::mActive = false;
// -1 means the start delay is still running; from 0 on the value is the number of the current step
// and is cast straight to TutorialState.
int Tutorial::mState = -1;
// The event the current step waits for. Empty means that no event can move the script on.
std::string Tutorial::mContinue;
// The event that has arrived. SetNext fills it just when it equals mContinue, and Advance clears
// it before the next step.
std::string Tutorial::mNext;
float Tutorial::mTimeStart = 0.0f;
std::string Tutorial::mGroup;
bool Tutorial::mTimer = false;
float Tutorial::mWaitTime = 0.0f;
Tutorial::TutorialState Tutorial::mNextState = Tutorial::TutorialState::Welcome;
tv::Ref<tv::SceneObject> Tutorial::mTutorialArrow3D;

namespace {

using S = Tutorial::TutorialState;
using T = TranslateState;

// Seconds that Update counts in mTimeStart before it shows the first step.
constexpr float kStartDelay = 0.5f;
constexpr float kArrowScale = 0.004f;

tv::SceneObject* ObjectOf(const tv::Component* c) { return c ? c->gameObject() : nullptr; }

// Logs a warning and returns null when the panel or the path is missing. The helpers here accept
// null, so a renamed object costs an arrow or a lock but does not stop the script.
tv::SceneObject* Under(const tv::Component* panel, const std::string& path) {
    tv::SceneObject* root = ObjectOf(panel);
    tv::SceneObject* o = root ? root->Find(path) : nullptr;
    if (!o) tv::Log::Warning("Tutorial: no " + path + (root ? " under " + root->name : std::string()));
    return o;
}

// Null both when the object is missing, which Under logs, and when it lacks the component, which
// passes without a log entry.
template <class C>
C* Get(const tv::Component* panel, const std::string& path) {
    tv::SceneObject* o = Under(panel, path);
    return o ? o->GetComponent<C>() : nullptr;
}

tv::SceneObject* FirstChild(tv::SceneObject* o) {
    return o && !o->children().empty() ? o->children().front().get() : nullptr;
}

void Interactable(tv::Button* b, bool state) {
    if (b) b->interactable = state;
}

void ComponentOn(tv::Component* c, bool state) {
    if (c) c->SetEnabled(state);
}

// ---------------------------------------------------------------- the box and the arrows

PanelTutorial* Box() { return Interface::mPanelTutorial.get(); }

void Text(T info, T next) {
    if (PanelTutorial* p = Box()) p->SetInfo(info, next);
}
void Show() {
    if (PanelTutorial* p = Box()) p->Show();
}
void Hide() {
    if (PanelTutorial* p = Box()) p->Hide();
}
void At(float x, float y) {
    if (PanelTutorial* p = Box()) p->SetPosition(tv::Vec2(x, y));
}

// With a null parent nothing happens, so an arrow from the step before stays where it was.
void Arrow(tv::SceneObject* parent, float x, float y, float angle) {
    if (parent) Interface::EnableArrow(parent, tv::Vec2(x, y), angle);
}
void ArrowOff() { Interface::DisableArrow(); }

// Out of a list entry, above the list's other entries and its clipping, at the same place on screen.
void ArrowToCanvas(tv::SceneObject* entry) {
    tv::SceneObject* canvas = tv::SceneManager::Find("CanvasInterface");
    tv::RectTransform* arrow = Interface::mTutorialArrow.get();
    if (!canvas || !entry || !arrow) return;
    // Read before the change of parent and written back after it, because a position relative to
    // the list entry means something else under the canvas.
    const tv::Vec2 at = arrow->ScreenPosition();
    arrow->gameObject()->SetParent(canvas, true);
    arrow->SetScreenPosition(at);
}

// The number follows the button array in PanelTopState: 2 is task, 3 is order, 6 is service. That
// is two less than the value in the enum Top, where kOrder is 5.
tv::SceneObject* TopButton(int n) {
    PanelTop* top = Interface::mPanelTop.get();
    tv::RectTransform* r = top ? top->GetButtonPosition(n) : nullptr;
    return r ? r->gameObject() : nullptr;
}

// kNone matches none of the nine arguments that TopOnly passes, so TopOnly(kNone) locks the whole
// bar.
enum Top { kStatistics, kCoins, kOptions, kWorkshop, kTask, kOrder, kAuction, kParking, kService, kNone };

void TopOnly(Top only) {
    auto on = [only](Top t) { return t == only; };
    Tutorial::PanelTopState(on(kStatistics), on(kCoins), on(kOptions), on(kWorkshop), on(kTask), on(kOrder),
                            on(kAuction), on(kParking), on(kService));
}

// The 3D arrow's places on the tutorial bike, local to "C_1/Body" (whose origin sits 0.66 m above the
// lift): the tip at the part, the shaft upright.
struct Arrow3D {
    tv::Vec3 pos, rot;
};
constexpr Arrow3D kArrowBike{{0.0f, 0.42f, 0.15f}, {0.0f, 0.0f, 0.0f}};
// The others stand just off the camera's side of the bike (+x).
constexpr Arrow3D kArrowEngine{{0.2f, -0.18f, 0.1f}, {0.0f, 0.0f, 0.0f}};
constexpr Arrow3D kArrowExhaust{{0.22f, -0.4f, -0.25f}, {0.0f, 0.0f, 0.0f}};
constexpr Arrow3D kArrowWheel{{0.12f, -0.04f, 0.9f}, {0.0f, 0.0f, 0.0f}};

// Tries the current car first and falls back to a search of the scene by path when there is no car
// or it has no "Body". EnableArrow3D makes the arrow a child of the body, so the offsets above are
// local to it.
void Arrow3DOn(const Arrow3D& a) {
    SingleCar* car = Player::mCar.get();
    tv::SceneObject* body = car ? car->gameObject()->Find("Body") : nullptr;
    if (!body) body = tv::SceneManager::Find("C_1/Body");
    if (!body) {
        tv::Log::Warning("Tutorial: no C_1/Body for the arrow");
        return;
    }
    Tutorial::EnableArrow3D(&body->transform(), a.pos, a.rot, tv::Vec3(kArrowScale));
}

// ---------------------------------------------------------------- the bike

void BikeInput(bool state) {
    if (SingleCar* car = Player::mCar.get()) car->mInputEnabled = state;
}

// Selects units by the name of their direct parent object; a unit nested deeper under a listed
// name is left alone.
void UnitColliders(std::initializer_list<const char*> parents, bool state) {
    SingleCar* car = Player::mCar.get();
    if (!car) return;
    for (const tv::Ref<Unit>& ref : car->mUnits) {
        Unit* u = ref.get();
        tv::SceneObject* parent = u ? u->gameObject()->parent() : nullptr;
        if (!parent) continue;
        for (const char* name : parents)
            if (parent->name == name) u->SetCollider(state);
    }
}

// ---------------------------------------------------------------- the panels the script touches

void StartOrderCancel(bool state) {
    Interactable(Get<tv::Button>(Interface::mPanelStartOrder.get(), "ButtonCancel"), state);
}
void QuestionCancel(bool state) { Interactable(Get<tv::Button>(Interface::mPanelQuestion.get(), "ButtonCancel"), state); }
void OrdersScroll(bool state) { ComponentOn(Get<tv::ScrollRect>(Interface::mPanelOrders.get(), "Items"), state); }

// Locks leaving the list and scrolling it together, so the entry the arrow points at stays in
// place until ReplaceList(true).
void ReplaceList(bool state) {
    PanelReplace* list = Interface::mPanelReplace.get();
    ComponentOn(Get<tv::Button>(list, "Cancel"), state);
    if (auto* scroll = Get<tv::ScrollRect>(list, "Items")) scroll->horizontal = state;
}

void HideRightSingle() {
    if (PanelRightSingle* single = Interface::mPanelRightSingle.get()) single->HideTutorial();
}

// The string has to equal the one given to SetNext exactly. SetData empties mContinue before a
// step is applied, so a step that should be left by an event must call this.
void Await(const char* event) { Tutorial::mContinue = event; }

// Steps that pass on at once.
bool Passes(S s) { return s >= S::OpenDoorInfo && s <= S::BackDashboard; }

// Sets just what differs from the steps before, since texts, arrows and locks carry over from one
// step to the next. When a step is added, moved or removed, check that each lock still has a later
// step that lifts it: Accept disables the cancel button of the start order panel, and ServiceStart
// enables it again.
void Apply(S s) {
    PanelTop* top = Interface::mPanelTop.get();
    PanelBottom* bottom = Interface::mPanelBottom.get();
    PanelRight* right = Interface::mPanelRight.get();
    PanelDetached* detached = Interface::mPanelDetached.get();
    switch (s) {
        case S::Welcome:
            Text(T::TutorialWelcome, T::Continue);
            Show();
            At(0, -50);
            Audio::PlayOneTime(SoundType::Popup);
            // Update itself sends "InputDown" on a press, so such a step passes on a tap anywhere.
            // The other event names, apart from "TimeOff", have to come from outside this class.
            Await("InputDown");
            break;
        case S::MainInfo:
            Text(T::TutorialMainInfo, T::Continue);
            Arrow(Under(top, "Cash"), 0, -10, 180);
            Await("InputDown");
            break;
        case S::Orders:
            Text(T::TutorialOrders, T::TutorialContinueOrders);
            Arrow(TopButton(3), 0, 10, 180);
            TopOnly(kOrder);
            Await("Button");
            break;
        case S::Order: {
            Text(T::TutorialOrder, T::TutorialContinueOrder);
            At(200, -70);
            PanelOrders* orders = Interface::mPanelOrders.get();
            // Points at the first item still alive, skipping empty references. If there is none,
            // entry stays null and Arrow does nothing.
            tv::SceneObject* entry = nullptr;
            if (orders)
                for (const auto& item : orders->mItems)
                    if (item) {
                        entry = item->gameObject();
                        break;
                    }
            Arrow(entry, 300, 0, 270);
            // Keeps the order under the arrow from scrolling away; Accept turns the scrolling on
            // again.
            OrdersScroll(false);
            Tutorial::PanelBottomState(false, false);
            Await("Button");
            break;
        }
        case S::Accept:
            Hide();
            Arrow(FirstChild(Under(Interface::mPanelStartOrder.get(), "ButtonOk")), 0, -25, 180);
            OrdersScroll(true);
            // Leaves accepting as the way on, because cancelling would close the panel the arrow
            // points into.
            StartOrderCancel(false);
            Await("HidePanelOrder");
            break;
        case S::ServiceStart:
            Text(T::TutorialServiceStart, T::Continue);
            At(0, -50);
            Show();
            ArrowOff();
            StartOrderCancel(true);
            HideRightSingle();
            TopOnly(kNone);
            Await("InputDown");
            break;
        case S::SelectCar:
            Hide();
            StartOrderCancel(true);
            HideRightSingle();
            Arrow3DOn(kArrowBike);
            TopOnly(kNone);
            Await("SelectCar");
            break;
        case S::AcceptStart:
            Arrow(Under(Interface::mPanelQuestion.get(), "ButtonOk"), 0, 0, 180);
            // Holds until ServiceDescription enables the button again, so the question cannot be
            // declined during the tutorial.
            QuestionCancel(false);
            Tutorial::DisableeArrow3D();
            Await("Button");
            break;
        case S::ServiceDescription:
            Text(T::TutorialServiceDescription, T::Continue);
            Show();
            // The bike ignores input while an explanation is on screen; SelectMask hands it back.
            BikeInput(false);
            QuestionCancel(true);
            TopOnly(kNone);
            Tutorial::PanelRight(false, false, false);
            Await("InputDown");
            break;
        case S::SelectMaskInfo:
            Text(T::TutorialSelectMask, T::Continue);
            Show();
            ArrowOff();
            BikeInput(false);
            Await("InputDown");
            break;
        case S::SelectMask:
            Hide();
            // Stays "S" until BackMask clears it, so the group is set for as long as the script
            // waits for that selection.
            Tutorial::mGroup = "S";
            BikeInput(true);
            Arrow3DOn(kArrowEngine);
            Await("SelectGroup");
            break;
        case S::BackMask:
            Arrow(Under(right, "ButtonBack"), 50, 35, 90);
            Tutorial::mGroup.clear();
            Tutorial::DisableeArrow3D();
            // Takes the units just visited out of reach while the chassis is explained;
            // WheelProblem switches them on again.
            UnitColliders({"S"}, false);
            Await("Button");
            break;
        case S::SelectChassisInfo:
            Text(T::TutorialSelectChassis, T::Continue);
            Show();
            ArrowOff();
            BikeInput(false);
            Await("InputDown");
            break;
        case S::SelectChassis:
            Hide();
            Tutorial::mGroup = "P";
            BikeInput(true);
            Arrow3DOn(kArrowExhaust);
            Await("SelectGroup");
            break;
        case S::BackChassis:
            Arrow(Under(right, "ButtonBack"), 50, 35, 90);
            Tutorial::mGroup.clear();
            Tutorial::DisableeArrow3D();
            // Same as for "S" in BackMask: these units stay off until WheelProblem.
            UnitColliders({"P"}, false);
            Await("Button");
            break;
        case S::WheelProblem:
            Text(T::TutorialWheelProblem, T::Continue);
            Show();
            ArrowOff();
            BikeInput(false);
            // Undoes the two switches of BackMask and BackChassis and includes the "W" units as
            // well, so that the wheel steps start with these groups switched on.
            UnitColliders({"W", "P", "S"}, true);
            Await("InputDown");
            break;
        case S::OrderInfo:
            Text(T::TutorialOrderInfo, T::TutorialContinueService);
            Arrow(TopButton(6), -13, 10, 180);
            TopOnly(kService);
            Await("Button");
            break;
        case S::CloseServicePanel:
            Hide();
            Arrow(Under(bottom, "ButtonBack"), 3, 50, 0);
            Tutorial::PanelBottomState(true, false);
            // Locks the buttons on the service card so that the back button under the arrow is the
            // way out.
            Tutorial::PanelService(false);
            Await("Button");
            break;
        case S::ServiceWheel:
            Text(T::TutorialServiceWheel, T::Continue);
            Show();
            ArrowOff();
            TopOnly(kNone);
            // The arrow appears one step before the wheel can be selected: BikeInput is still off
            // here and comes back in SelectWheel.
            Arrow3DOn(kArrowWheel);
            Await("InputDown");
            break;
        case S::SelectWheel:
            Hide();
            Tutorial::mGroup = "K1";
            BikeInput(true);
            Await("SelectWheel");
            break;
        case S::SelectCorrectWheel:
            Text(T::TutorialWheelSelect, T::Continue);
            Show();
            // The remove button stays off while the text is being read, and WheelDetach turns it
            // on together with its arrow.
            Tutorial::PanelLeft(false);
            Tutorial::PanelRight(false, false, false);
            Tutorial::DisableeArrow3D();
            Await("InputDown");
            break;
        case S::WheelDetach:
            Text(T::TutorialWheelDetach, T::TutorialContinueDetach);
            Arrow(Under(Interface::mPanelLeft.get(), "ButtonRemove"), 50, 67, 270);
            BikeInput(false);
            Tutorial::PanelLeft(true);
            Await("DetachWheel");
            break;
        case S::WaitDetach:
            Hide();
            ArrowOff();
            // Starts the countdown in Update. It goes from 1.0 down by the frame time, and the
            // first frame below zero sends "TimeOff", so the step lasts a little over one second.
            Tutorial::mTimer = true;
            Tutorial::mWaitTime = 1.0f;
            Await("TimeOff");
            break;
        case S::WheelDetached:
            Text(T::TutorialWheelDetached, T::TutorialContinueDetached);
            Show();
            Arrow(Under(right, "ButtonDetached"), 44, 67, 90);
            // Stops the countdown, which would otherwise go on below zero and send "TimeOff" each
            // frame.
            Tutorial::mTimer = false;
            BikeInput(false);
            // Of the three buttons just the one for detached parts works, which is the one the
            // arrow marks.
            Tutorial::PanelRight(false, true, false);
            Await("Button");
            break;
        case S::WheelDetachedInfo:
            Text(T::TutorialWheelDetachedInfo, T::Continue);
            ArrowOff();
            Tutorial::PanelDetached(false, false, false, false);
            Await("InputDown");
            break;
        case S::ReplaceInfo:
            Text(T::TutorialWheelReplace, T::Continue);
            Await("InputDown");
            break;
        case S::SelectDestroyedWheel: {
            // Opens the first entry alone and keeps the scrolling off, so the arrow and the entry
            // stay together.
            Tutorial::PanelDetached(false, true, false, false);
            Hide();
            tv::SceneObject* entry = FirstChild(Under(detached, "Items/Viewport/Content"));
            Arrow(entry, 0, 0, 180);
            // Has to follow Arrow, since it keeps the screen position that Arrow has just given.
            ArrowToCanvas(entry);
            Await("Select");
            break;
        }
        case S::ButtonReplace:
            Arrow(Under(detached, "Replace"), 0, 0, 180);
            Tutorial::PanelDetached(false, false, false, false);
            Await("Button");
            break;
        case S::ChooseWheelInfo:
            // Called for its side effect: it switches the entries' buttons before the text shows.
            // ChooseWheel calls it again for the position of the arrow.
            Tutorial::GetReplaceItem();
            Text(T::TutorialChooseWheel, T::Continue);
            Show();
            ReplaceList(false);
            Await("InputDown");
            break;
        case S::ChooseWheel: {
            Hide();
            tv::RectTransform* item = Tutorial::GetReplaceItem();
            Arrow(item ? item->gameObject() : nullptr, 110, 0, 270);
            ArrowToCanvas(item ? item->gameObject() : nullptr);
            Await("Button");
            break;
        }
        case S::WheelRepaired:
            Text(T::TutorialWheelRepaired, T::TutorialContinueAttach);
            Show();
            Arrow(Under(detached, "Attach"), 0, 0, 180);
            // Gives back the cancel button and the scrolling that ChooseWheelInfo took away.
            ReplaceList(true);
            Await("Button");
            break;
        case S::ServiceComplete:
            if (SingleCar* car = Player::mCar.get()) car->ShowBody();
            At(0, -50);
            Text(T::TutorialServiceComplete, T::Continue);
            // Holds the OK button back until AcceptComplete, so the tap that dismisses this text
            // cannot also close the order.
            Tutorial::PanelEnd(false);
            TopOnly(kNone);
            Await("InputDown");
            break;
        case S::AcceptComplete:
            Hide();
            Arrow(Under(Interface::mPanelEndOrder.get(), "ButtonOk"), 75, 30, 270);
            Tutorial::PanelEnd(true);
            Await("Button");
            break;
        case S::ServiceNext:
            Text(T::TutorialServiceNext, T::Continue);
            Show();
            Await("InputDown");
            break;
        case S::ServiceImportant:
            Text(T::TutorialServiceImportant, T::Continue);
            Await("InputDown");
            break;
        case S::Tasks:
            Text(T::TutorialTasks, T::TutorialContinueTasks);
            Arrow(TopButton(2), 0, 10, 180);
            TopOnly(kTask);
            Await("Button");
            break;
        case S::TasksCoins:
            At(0, -50);
            Text(T::TutorialTasksCoins, T::Continue);
            ArrowOff();
            Tutorial::PanelBottomState(false, false);
            Await("InputDown");
            break;
        case S::BackTask:
            Hide();
            Arrow(Under(bottom, "ButtonBack"), 3, 50, 0);
            Tutorial::PanelBottomState(true, false);
            Await("Button");
            break;
        case S::Statictics:
            At(0, -50);
            Text(T::TutorialStatistics, T::TutorialContinueStatistics);
            Show();
            Arrow(Under(top, "Player"), 0, -10, 180);
            TopOnly(kStatistics);
            Await("Button");
            break;
        case S::BackStatictics:
            Hide();
            Arrow(Under(bottom, "ButtonBack"), 3, 50, 0);
            // Switches off the buttons on the statistics page so that they cannot lead away from
            // it; CompleteTutorial enables them again.
            Tutorial::PanelStaticticsState(false);
            Await("Button");
            break;
        case S::Auctions:
            Text(T::TutorialAuctions, T::Continue);
            Show();
            Arrow(TopButton(4), 0, 10, 180);
            TopOnly(kNone);
            Await("InputDown");
            break;
        case S::Parking:
            Text(T::TutorialParking, T::Continue);
            Show();
            Arrow(TopButton(5), 0, 10, 180);
            Await("InputDown");
            break;
        case S::Level:
            Text(T::TutorialLevel, T::Continue);
            Show();
            Arrow(TopButton(1), 0, 10, 180);
            Await("InputDown");
            break;
        case S::Privgarage:
            Text(T::TutorialGarage, T::Continue);
            Show();
            // Takes the button from its own field instead of TopButton; a missing bar or button
            // gives null, which Arrow ignores.
            Arrow(top ? ObjectOf(top->but7.get()) : nullptr, 0, 10, 180);
            Await("InputDown");
            break;
        case S::CompleteTutorial:
            Text(T::TutorialComplete, T::Continue);
            Show();
            ArrowOff();
            Await("InputDown");
            break;
        // Waits for nothing. mContinue stays empty after SetData, so Update cannot advance again
        // before the object is gone.
        case S::TapToEnd: Tutorial::CompleteTutorial(); break;
        default: break;
    }
}

} // namespace

// ---------------------------------------------------------------- the component

void Tutorial::Awake() { tv::SceneManager::DontDestroyOnLoad(gameObject()); }

// Handles one event per frame. A press is only recorded in the frame it happens and acted on in
// the next, and the frame that advances does not look at input, so one press cannot skip two
// steps.
void Tutorial::Update() {
    if (mState == -1) {
        mTimeStart += tv::Time::deltaTime;
        if (mTimeStart >= kStartDelay) {
            mState = 0;
            mNextState = S::Welcome;
            SetData();
        }
        return;
    }
    // The test for empty matters: a step without an event has both strings empty, and they would
    // compare equal.
    if (!mContinue.empty() && mNext == mContinue) {
        if (mContinue == "InputDown") Audio::PlayOneTime(SoundType::Tap);
        Advance();
    } else if (GameInput::GetDown()) {
        // Has no effect unless the step waits for "InputDown", so a tap does not end a step that
        // waits for "Button".
        SetNext("InputDown");
    }
    if (mTimer) {
        mWaitTime -= tv::Time::deltaTime;
        if (mWaitTime < 0.0f) SetNext("TimeOff");
    }
}

void Tutorial::Advance() {
    // Welcome and MainInfo both wait for "InputDown"; a leftover event from the first would pass
    // the second at once.
    mNext.clear();
    ++mState;
    mNextState = static_cast<S>(mState);
    SetData();
}

// ---------------------------------------------------------------- start, events, steps, end

void Tutorial::Init() {
    // Refuses when the tutorial is already completed or already running, so repeated calls do not
    // create a second object.
    if (Player::mTutorial || mTutorial) return;
    tv::Scene* scene = tv::SceneManager::ActiveScene();
    if (!scene) return;
    tv::SceneObject* o = scene->CreateRoot("Tutorial");
    mTutorial = o->AddComponent<Tutorial>();
    // The arrow is optional: without the prefab the reference stays empty, and the two arrow
    // functions return early.
    if (tv::SceneObject* arrow = tv::SceneLoader::Instantiate("Prefabs/TutorialArrow3D")) {
        arrow->SetActive(false);
        // Cuts the name from "(Clone)" to its end, so "TutorialArrow3D(Clone)" becomes
        // "TutorialArrow3D".
        if (const auto at = arrow->name.find("(Clone)"); at != std::string::npos) arrow->name.erase(at);
        tv::SceneManager::DontDestroyOnLoad(arrow);
        mTutorialArrow3D.Reset(arrow);
    }
    mActive = true;
    // The bar may have started before the tutorial: nothing on it works until a step allows it.
    PanelTopState(false, false, false, false, false, false, false, false, false);
}

void Tutorial::SetNext(const std::string& data) {
    // An event that does not match is dropped, not queued, so callers may report events at any
    // time without checking the step.
    if (data == mContinue) mNext = data;
}

void Tutorial::SetData() {
    // Cleared before the step is applied, so the previous step's event cannot end a step that sets
    // none.
    mContinue.clear();
    // Steps without content pass on within the same call.
    while (mState <= kLastState && Passes(mNextState)) {
        mNext.clear();
        ++mState;
        mNextState = static_cast<S>(mState);
    }
    // Past the last step nothing is applied and mContinue stays empty, so the script simply stops.
    if (static_cast<int>(mNextState) > kLastState || static_cast<int>(mNextState) < 0) return;
    Apply(mNextState);
}

// Lifts the locks wholesale instead of tracking which ones the last steps left on, so a lock added
// to a step needs its release here too unless a later step gives it back.
void Tutorial::CompleteTutorial() {
    Hide();
    // Makes a later Init return early, as it tests this flag first.
    Player::mTutorial = true;
    PanelTopState(true, true, true, true, true, true, true, true, true);
    PanelBottomState(true, true);
    PanelRight(true, true, true);
    PanelLeft(true);
    PanelDetached(true, true, true, true);
    PanelEnd(true);
    PanelStaticticsState(true);
    PanelService(true);
    ArrowOff();
    if (!Order::mList.empty())
        if (PanelOrders* orders = Interface::mPanelOrders.get()) orders->Remove(Order::mList.front());
    mDoorEnabled = true;
    mActive = false;
    mTimer = false;
    // The references are still needed to reach the objects, so they are reset after both Destroy
    // calls.
    if (Tutorial* t = mTutorial.get()) tv::SceneObject::Destroy(t->gameObject());
    if (tv::SceneObject* arrow = mTutorialArrow3D.get()) tv::SceneObject::Destroy(arrow);
    mTutorial.Reset();
    mTutorialArrow3D.Reset();
}

// ---------------------------------------------------------------- switches of the interface

void Tutorial::PanelTopState(bool statistics, bool coins, bool options, bool workshop, bool task, bool order,
                             bool auction, bool parking, bool service) {
    PanelTop* top = Interface::mPanelTop.get();
    if (!top) return;
    top->SetTopButton(statistics);
    top->SetCoinButton(coins);
    // The order is the button index that SetButton receives, and it has to match the numbers used
    // with TopButton. There are seven flags; if kButtons grew without a new one here, the extra
    // buttons would be locked, because missing array elements are false.
    const bool buttons[PanelTop::kButtons] = {options, workshop, task, order, auction, parking, service};
    for (int i = 0; i < PanelTop::kButtons; ++i) top->SetButton(i, buttons[i]);
}

void Tutorial::PanelBottomState(bool back, bool home) {
    PanelBottom* bottom = Interface::mPanelBottom.get();
    if (!bottom) return;
    Interactable(bottom->mBack.get(), back);
    Interactable(bottom->mHome.get(), home);
}

// Inside this class the bare name means this function, which is why the panel type is written with
// a leading "::". The same goes for the other functions named after a panel.
void Tutorial::PanelRight(bool back, bool detached, bool remove) {
    ::PanelRight* right = Interface::mPanelRight.get();
    if (!right) return;
    // Switches the button component itself, whereas PanelBottomState changes the interactable
    // flag. A button has to be released by the same means that locked it.
    ComponentOn(Get<tv::Button>(right, "ButtonBack"), back);
    ComponentOn(Get<tv::Button>(right, "ButtonDetached"), detached);
    ComponentOn(Get<tv::Button>(right, "ButtonDelete"), remove);
}

void Tutorial::PanelLeft(bool detach) {
    if (::PanelLeft* left = Interface::mPanelLeft.get()) ComponentOn(Get<tv::Button>(left, "ButtonRemove"), detach);
}

// itemActive reaches the first entry alone, the one SelectDestroyedWheel points at; an empty list
// skips that part.
void Tutorial::PanelDetached(bool scroll, bool itemActive, bool cancel, bool coins) {
    ::PanelDetached* list = Interface::mPanelDetached.get();
    if (!list) return;
    ComponentOn(Get<tv::ScrollRect>(list, "Items"), scroll);
    if (tv::SceneObject* first = FirstChild(Under(list, "Items/Viewport/Content")))
        Interactable(first->GetComponent<tv::Button>(), itemActive);
    ComponentOn(Get<tv::Button>(list, "Cancel"), cancel);
    ComponentOn(Get<tv::Button>(list, "AttachAll"), coins);
}

// One flag for two buttons: paying with coins and the wheel service are locked and released
// together.
void Tutorial::PanelService(bool btnCoins) {
    ::PanelService* card = Interface::mPanelService.get();
    if (!card) return;
    Interactable(Get<tv::Button>(card, "Coins"), btnCoins);
    Interactable(Get<tv::Button>(card, "Services/Wheel"), btnCoins);
}

void Tutorial::PanelEnd(bool buttonOk) {
    Interactable(Get<tv::Button>(Interface::mPanelEndOrder.get(), "ButtonOk"), buttonOk);
}

void Tutorial::PanelStaticticsState(bool buttons) {
    ::PanelStatistics* page = Interface::mPanelStatistics.get();
    if (!page) return;
    for (tv::Button* b : page->gameObject()->GetComponentsInChildren<tv::Button>(true)) b->interactable = buttons;
}

// Walks the list from the front, locking entries until it meets the first whose part group
// contains "Kolo". That one is enabled and its rectangle returned. An entry without unit data
// counts as no match, and null comes back when the list has no match.
tv::RectTransform* Tutorial::GetReplaceItem() {
    PanelReplace* list = Interface::mPanelReplace.get();
    if (!list) return nullptr;
    for (const tv::Ref<UnitItem>& ref : list->mItems) {
        UnitItem* item = ref.get();
        if (!item) continue;
        tv::Button* b = item->GetComponent<tv::Button>();
        if (item->mUnitData && item->mUnitData->mPartGroup.find("Kolo") != std::string::npos) {
            Interactable(b, true);
            return item->GetComponent<tv::RectTransform>();
        }
        Interactable(b, false);
    }
    return nullptr;
}

void Tutorial::EnableArrow3D(tv::Transform* parent, const tv::Vec3& localPos, const tv::Vec3& localRot,
                             const tv::Vec3& scale) {
    tv::SceneObject* arrow = mTutorialArrow3D.get();
    if (!arrow || !parent) return;
    // The parent comes first, because the position, angles and scale that follow are local to it.
    // Activation comes last, so the arrow does not show up at its former place.
    arrow->SetParent(parent->gameObject(), false);
    arrow->transform().localPosition = localPos;
    arrow->transform().SetLocalEulerAngles(localRot);
    arrow->transform().localScale = scale;
    arrow->SetActive(true);
}

// Takes the arrow off the bike as well as hiding it, so it does not share the bike's lifetime. As
// a root object again it is marked once more to outlive scene changes.
void Tutorial::DisableeArrow3D() {
    tv::SceneObject* arrow = mTutorialArrow3D.get();
    if (!arrow) return;
    arrow->SetActive(false);
    arrow->SetParent(nullptr, false);
    tv::SceneManager::DontDestroyOnLoad(arrow);
}

// Forgets the objects without destroying them and returns the progress to its starting values, so
// the start delay runs in full again. Player::mTutorial is not touched, so a completed tutorial
// stays completed.
void Tutorial::Reset() {
    mTutorial.Reset();
    mDoorEnabled = true;
    mActive = false;
    mState = -1;
    mContinue.clear();
    mNext.clear();
    mTimeStart = 0.0f;
    mGroup.clear();
    mTimer = false;
    mWaitTime = 0.0f;
    mNextState = S::Welcome;
    mTutorialArrow3D.Reset();
}

// ---------------------------------------------------------------- the game tutorials' pieces

namespace TutorialSteps {

// Opens a game's tutorial: locks the top bar and the coin repair button, then shows the first
// text. End gives back the buttons but leaves the box and the arrow alone, so callers also need
// Hide and ArrowOff.
void Begin(TranslateState first) {
    Tutorial::PanelTopState(false, false, false, false, false, false, false, false, false);
    if (PanelRightSingle* single = Interface::mPanelRightSingle.get()) single->HideSilent();
    CoinButton(false);
    Text(first, T::Continue);
    At(0, -50);
    ::Show();
    Audio::PlayOneTime(SoundType::Popup);
}

void End() {
    PanelTop* top = Interface::mPanelTop.get();
    if (top) {
        // A game still open keeps its own lock on the bar; only the coins button is ours to give back.
        if (top->mBlockForce == 0) top->SetButtons(true, 0);
        top->SetCoinButton(true);
    }
    CoinButton(true);
}

// These wrappers share their names with the helpers at the top of the file; without the leading
// "::" they would call themselves.
void Text(TranslateState info, TranslateState next) { ::Text(info, next); }
void Show() { ::Show(); }
void Hide() { ::Hide(); }
void At(float x, float y) { ::At(x, y); }

// parent is a code: 0 is the left repair panel, 1 the top bar, and from 2 on a button of the bar,
// so 5 gives TopButton(3), the order button.
void Arrow(int parent, float x, float y, float angle) {
    tv::SceneObject* o = nullptr;
    if (parent == 0) o = ObjectOf(Interface::mPanelLeftRepair.get());
    else if (parent == 1) o = ObjectOf(Interface::mPanelTop.get());
    else o = TopButton(parent - 2);
    ::Arrow(o, x, y, angle);
}

void ArrowOff() { ::ArrowOff(); }

// Puts the flat arrow over an object in the 3D scene. The place is worked out once per call, so it
// does not follow a moving object or camera.
void ArrowAt(tv::SceneObject* target) {
    tv::SceneObject* canvas = tv::SceneManager::Find("CanvasInterface");
    tv::Camera* cam = tv::Camera::main();
    if (!target || !canvas || !cam) return;
    tv::Vec3 at = target->transform().position();
    // Prefers the middle of the first box collider, taken from its local space to the world, since
    // an object's origin may lie away from its visible shape.
    if (auto* box = target->GetComponentInChildren<tv::BoxCollider>())
        at = box->gameObject()->transform().TransformPoint(box->center);
    const tv::Vec3 s = cam->WorldToScreenPoint(at);
    // A point behind the camera still yields x and y, but they would put the arrow in a
    // meaningless place.
    if (s.z <= 0.0f) return;
    ::Arrow(canvas, 0.0f, 0.0f, 0.0f);
    // Replaces the zero offset from the line above, which served to enable the arrow and hang it
    // under the canvas.
    if (tv::RectTransform* arrow = Interface::mTutorialArrow.get()) arrow->SetScreenPosition(tv::Vec2(s.x, s.y));
}

void CoinButton(bool state) {
    Interactable(Get<tv::Button>(Interface::mPanelLeftRepair.get(), "ButtonCoinsRepair"), state);
}

bool PointerDown() { return GameInput::GetDown(); }
void TapSound() { Audio::PlayOneTime(SoundType::Tap); }

} // namespace TutorialSteps

// ---------------------------------------------------------------- dump

nlohmann::json DumpTutorials() {
    nlohmann::json out = {{"mState", Tutorial::mState},
                          {"mContinue", Tutorial::mContinue},
                          {"mActive", Tutorial::mActive},
                          {"mGroup", Tutorial::mGroup},
                          {"done", Player::mTutorial}};
    // Each game's tutorial becomes an object under its own name; done comes from the Player flag,
    // not from the running state.
    auto add = [&out](const char* name, const TutorialGameState& s, bool done) {
        out[name] = {{"mActive", s.mActive}, {"mState", s.mState}, {"mContinue", s.mContinue}, {"done", done}};
    };
    add("TutorialToolbox", TutorialToolbox::State(), Player::mTutorialToolbox);
    add("TutorialVulcanization", TutorialVulcanization::State(), Player::mTutorialVulcanization);
    add("TutorialRepair", TutorialRepair::State(), Player::mTutorialRepair);
    add("TutorialComputer", TutorialComputer::State(), Player::mTutorialComputer);
    add("TutorialAirConditioning", TutorialAirConditioning::State(), Player::mTutorialAirConditioning);
    add("TutorialFanBelt", TutorialFanBelt::State(), Player::mTutorialFanBelt);
    return out;
}

// Covers the six game tutorials; the main one is ended by CompleteTutorial or cleared by Reset.
void StopGameTutorials() {
    TutorialToolbox::Stop();
    TutorialVulcanization::Stop();
    TutorialRepair::Stop();
    TutorialComputer::Stop();
    TutorialAirConditioning::Stop();
    TutorialFanBelt::Stop();
}

// Counts the main tutorial too, unlike StopGameTutorials, so this can still be true right after
// that call.
bool AnyTutorialRuns() {
    return Tutorial::mActive || TutorialToolbox::mActive || TutorialVulcanization::mActive || TutorialRepair::mActive ||
           TutorialComputer::mActive || TutorialAirConditioning::mActive || TutorialFanBelt::mActive;
}
