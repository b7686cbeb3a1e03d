/*
 * Runs the top bar of the workshop. Awake binds the elements by path, and Start sets the icons and
 * the first lock state, then fills the counters. Update watches only whether a page covers the
 * countdown; the counters, markers and time change when their methods are called. SetButtons
 * arbitrates the lock through mBlockForce and mServiceEnabled, while the single-button setters
 * write to a button directly and leave that state alone. Navigation handlers open pages held by
 * Interface, and the garage is entered after a yes/no question.
 */
#include "game/ui/PanelTop.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/career/PanelStatistics.h"
#include "game/career/PanelTasks.h"
#include "game/career/PanelWorkshop.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Helper.h"
#include "game/core/Player.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PanelAuctions.h"
#include "game/jobs/PanelOrders.h"
#include "game/jobs/PanelParking.h"
#include "game/minigames/Tutorial.h"
#include "game/platform/PanelOptions.h"
#include "game/ride/garage.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/workshop/PanelService.h"

#include <string>

const std::array<const char*, PanelTop::kButtons> PanelTop::kIcons = {
    "MenuOptions", "MenuWorkshop", "MenuTasks", "MenuOrders", "MenuAuctions", "MenuParking", "MenuService"};

std::function<void()> PanelTop::onGoToGarage;

namespace {

// Same order as kIcons. Code below counts on the positions: tasks, orders and auctions at 2 to 4,
// and service last.
const char* const kButtonPaths[PanelTop::kButtons] = {"ButtonOptions", "ButtonWorkshop", "ButtonTasks", "ButtonOrders",
                                                      "ButtonAuctions", "ButtonParking", "ButtonService"};

const tv::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const tv::Color kNew{0.0f, 1.0f, 0.0f, 1.0f};

// A missing element is logged and comes back as null, so users of the bound refs check them before
// use.
template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root->Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) tv::Log::Warning("Not found top bar element: " + path);
    return c;
}

void SetText(const tv::Ref<tv::Text>& text, const std::string& value) {
    if (tv::Text* t = text.get()) t->SetText(value);
}

// The job on the lift, whose bonus time the bar counts down.
Order* LiftOrder() { return OrderLift::mOrder.get(); }

// The tap sounds even when there is no page to open; a null page or one that is not a PanelMain
// fails the cast and is skipped.
void ShowPage(tv::Component* page) {
    Audio::PlayOneTime(SoundType::Tap);
    if (auto* p = dynamic_cast<PanelMain*>(page)) p->Show();
}

} // namespace

void PanelTop::Awake() {
    tv::SceneObject* o = gameObject();
    mRect = GetComponent<tv::RectTransform>();
    mCash = Child<tv::Text>(o, "Cash/Count");
    mCoins = Child<tv::Text>(o, "Coins/Count");
    mLevel = Child<tv::Text>(o, "Player/Level");
    mPoints = Child<tv::Text>(o, "Player/Points");
    mTimeBonus = Child<tv::Text>(o, "BonusTimer/Time");
    mCoinsButton = Child<tv::Button>(o, "ButtonCoins");
    for (int i = 0; i < kButtons; ++i) {
        mButton[i] = Child<tv::Button>(o, kButtonPaths[i]);
        mButtonIcon[i] = Child<tv::Image>(o, std::string(kButtonPaths[i]) + "/Icon");
    }
    // Kept outside mButton, so loops over kButtons do not reach it. SetButtons handles it by
    // itself, and OnPrivateGarage refuses to act during the tutorial.
    but7 = Child<tv::Button>(o, "ButtonGarage");
    mTopButton = GetComponent<tv::Button>();
}

void PanelTop::Start() {
    if (!Content::mIcons.empty())
        for (int i = 0; i < kButtons; ++i)
            if (tv::Image* icon = mButtonIcon[i].get())
                if (auto sprite = Content::GetIcon(kIcons[i])) icon->sprite = sprite;
    // The order matters: the general unlock comes first, then the service button is locked and
    // dimmed, and the tutorial locks come last because an unlock after them would undo them.
    SetButtons(true);
    SetServiceButton(false);
    Refresh();
    if (Tutorial::mActive) {
        SetTopButton(false);
        SetCoinButton(false);
        for (int i = 0; i < kButtons; ++i) SetButton(i, false);
    }
}

// ---------------------------------------------------------------- counters

void PanelTop::Refresh() {
    SetText(mCash, Helper::ToNumber(Player::mCash));
    SetText(mCoins, Helper::ToNumber(Player::mCoins));
    SetText(mLevel, std::to_string(Player::mLevel));
    SetText(mPoints, std::to_string(Player::mPointsLevelUp) + "/" + std::to_string(Player::mPointsLevelUpStep));
}

void PanelTop::SetNew() {
    // Mark 0 belongs to button 2, mark 1 to button 3 and mark 2 to button 4.
    const bool marks[3] = {Player::mNewTasks, Player::mNewOrders, Player::mNewAuctions};
    for (int i = 0; i < 3; ++i)
        if (tv::Image* icon = mButtonIcon[2 + i].get()) icon->color = marks[i] ? kNew : kWhite;
}

// ---------------------------------------------------------------- bonus countdown

namespace {

// The animator sits on the parent of the time text, so it is reached from there; null if any link
// is missing.
tv::Animator* TimerAnimator(const tv::Ref<tv::Text>& time) {
    tv::Text* t = time.get();
    tv::SceneObject* parent = t ? t->gameObject()->parent() : nullptr;
    return parent ? parent->GetComponent<tv::Animator>() : nullptr;
}

} // namespace

void PanelTop::ShowBonusTimer() {
    Order* order = LiftOrder();
    // A job without bonus time leaves the countdown as it is.
    if (!order || order->mTime <= 0.0f) return;
    if (tv::Animator* a = TimerAnimator(mTimeBonus)) a->Play("BonusTimerShow");
    SetText(mTimeBonus, Helper::ToTime(order->mTime));
    mTimerActive = true;
}

void PanelTop::HideBonusTimer() {
    if (tv::Animator* a = TimerAnimator(mTimeBonus)) a->Play("BonusTimerHide");
    mTimerActive = false;
}

void PanelTop::Update() {
    const tv::CanvasGroup* block = Interface::mRaycastBlockPanel.get();
    const bool covered = block && block->gameObject()->activeInHierarchy();
    // Work is done only when the covered state changes. The new state is stored after the timer is
    // found, so a missing timer is looked for again on the next frame.
    if (covered == mTimerCovered) return;
    tv::Text* time = mTimeBonus.get();
    tv::SceneObject* timer = time ? time->gameObject()->parent() : nullptr;
    if (!timer) return;
    mTimerCovered = covered;
    // The background graphic and the children are switched, not the timer object itself, which
    // carries the animator.
    if (auto* back = timer->GetComponent<tv::Graphic>()) back->SetEnabled(!covered);
    for (const auto& child : timer->children()) child->SetActive(!covered);
}

void PanelTop::UpdateTime() {
    Order* order = LiftOrder();
    const float time = order ? order->mTime : 0.0f;
    // Covers both a time that has run out and a lift without a job. mTimerActive makes the hide
    // animation play once; it starts true, so the first call without a running time plays it too.
    if (mTimerActive && time <= 0.0f) HideBonusTimer();
    SetText(mTimeBonus, Helper::ToTime(time));
}

// ---------------------------------------------------------------- button lock

namespace {

void SetInteractable(tv::Button* button, bool enable) {
    if (!button) return;
    button->interactable = enable;
    // The event trigger is a separate component that does not follow `interactable`, so it is
    // switched along with the button.
    if (auto* trigger = button->gameObject()->GetComponent<tv::EventTrigger>()) trigger->SetEnabled(enable);
}

} // namespace

void PanelTop::SetButtonState(int index, bool enable) { SetInteractable(mButton[index].get(), enable); }

void PanelTop::SetButtons(bool enable, int force) {
    // Example: a lock at 2 stores 2, an unlock at 1 then returns here, and an unlock at 2 or above
    // passes and resets the level to 0. Equal levels pass, so the caller that locked can also
    // unlock.
    if (force < mBlockForce) return;
    mBlockForce = enable ? 0 : force;
    if (tv::Button* top = mTopButton.get()) top->interactable = enable;
    for (int i = 0; i < kButtons - 1; ++i) SetButtonState(i, enable);
    // The service button is left out of the loop above: unless SetServiceButton has enabled it, a
    // general unlock must not open it.
    if (mServiceEnabled) SetButtonState(kButtons - 1, enable);
    // The garage leaves the workshop scene: never from the bench or a repair game.
    SetInteractable(but7.get(), enable);
}

void PanelTop::SetServiceButton(bool enable) {
    mServiceEnabled = enable;
    SetButtonState(kButtons - 1, enable);
    // A disabled service button also shows it, with its icon at an alpha of about 0.39.
    if (tv::Image* icon = mButtonIcon[kButtons - 1].get())
        icon->color = enable ? kWhite : tv::Color(1.0f, 1.0f, 1.0f, 100.0f / 255.0f);
}

void PanelTop::SetButton(int index, bool enable) {
    if (index < 0 || index >= kButtons) {
        tv::Log::Warning("Top bar button out of range: " + std::to_string(index));
        return;
    }
    SetButtonState(index, enable);
}

void PanelTop::SetTopButton(bool enable) {
    if (tv::Button* top = mTopButton.get()) top->interactable = enable;
}

void PanelTop::SetCoinButton(bool enable) {
    if (tv::Button* coins = mCoinsButton.get()) coins->interactable = enable;
}

// Null for an index outside the bar or a button that was not found, so callers must check the
// result.
tv::RectTransform* PanelTop::GetButtonPosition(int id) const {
    if (id < 0 || id >= kButtons || !mButton[id]) return nullptr;
    return mButton[id]->GetComponent<tv::RectTransform>();
}

// ---------------------------------------------------------------- actions

void PanelTop::OnOptions() { ShowPage(Interface::mPanelOptions.get()); }
void PanelTop::OnWorkshop() { ShowPage(Interface::mPanelWorkshop.get()); }
void PanelTop::OnTasks() { ShowPage(Interface::mPanelTasks.get()); }
void PanelTop::OnOrders() { ShowPage(Interface::mPanelOrders.get()); }
void PanelTop::OnAuctions() { ShowPage(Interface::mPanelAuctions.get()); }
void PanelTop::OnParking() { ShowPage(Interface::mPanelParking.get()); }
void PanelTop::OnService() { ShowPage(Interface::mPanelService.get()); }
void PanelTop::OnStatistics() { ShowPage(Interface::mPanelStatistics.get()); }

void PanelTop::OnPrivateGarage() {
    if (Tutorial::mActive) return;
    PanelQuestion* question = Interface::mPanelQuestion.get();
    if (!question) return;
    // The callbacks outlive this call inside the dialog, so they hold a Ref and check it when run
    // instead of keeping a raw pointer to the bar.
    tv::Ref<PanelTop> self(this);
    question->Set(
        TranslateState::GoToGarage,
        [self] {
            if (PanelTop* top = self.get()) top->onYes();
        },
        [self] {
            if (PanelTop* top = self.get()) top->onNo();
        });
    question->Show();
}

// Swaps the workshop interface for the garage. The garage objects are switched on and the
// workshop's callback has run before AllStart is called; each step is skipped if its object or
// callback is not set.
void PanelTop::onYes() {
    if (tv::SceneObject* cam = InterfaceCam.get()) cam->SetActive(false);
    if (tv::SceneObject* screen = Int2.get()) screen->SetActive(true);
    tv::SceneObject* objects = OBJ.get();
    if (objects) objects->SetActive(true);
    if (onGoToGarage) onGoToGarage();
    if (garage* g = objects ? objects->GetComponentInChildren<garage>(true) : nullptr) g->AllStart();
}

void PanelTop::Unlock() {
    if (PanelTop* top = Interface::mPanelTop.get()) top->SetButtons(true);
}
