/*
 * Keeps a list of parts taken off the vehicle, one pooled row per Unit, and offers the action that
 * fits the selected row's order status. Parts come and go through the static Add, Remove and
 * RemoveAll, which forward to the list registered in Interface. A click runs
 * DetachedItem::OnClick, then Select, which lights the row and enables at most one of replace,
 * repair and attach. Handlers that leave the list hide it and turn GameInput back on; Show turns
 * GameInput off again, resets the buttons and refills the rows. The coin path runs from onCoins
 * through the question to onYes and CoinsEvent.
 */
#include "game/workshop/PanelDetached.h"

#include "engine/core/Log.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/core/PoolManager.h"
#include "game/frame/GameInput.h"
#include "game/jobs/Order.h"
#include "game/minigames/Tutorial.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelQuestion.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelAttachDetach.h"
#include "game/workshop/PanelMissingChoose.h"
#include "game/workshop/PanelReplace.h"
#include "game/workshop/PanelRight.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/UnitRepair.h"

namespace {

// Channels are given as 0 to 255 and stored as 0 to 1; the float divisor matters, since integer
// division would turn 130 into 0 instead of about 0.51.
tv::Color Rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    // A missing root, object or component gives null and no error, so each cached reference has to
    // be tested before use.
    tv::SceneObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

// The part has no job entry, or one that is not missing.
bool NotMissing(const Unit* u) { return u && !u->IsMissing(); }

void Tap() { Audio::PlayOneTime(SoundType::Tap); }

void PostTutorial(const char* event) {
    if (Tutorial::mActive) Tutorial::SetNext(event);
}

void RefreshRightPanel() {
    if (PanelRight* right = Interface::mPanelRight.get()) right->SetButtonDetached();
}

// Opens the list again later, if it is still there.
std::function<void()> ShowLater(PanelDetached* panel) {
    return [ref = tv::Ref<PanelDetached>(panel)] {
        if (PanelDetached* p = ref.get()) p->Show();
    };
}

}  // namespace

// ---------------------------------------------------------------- DetachedItem

const tv::Color DetachedItem::mRedDark = Rgba(170, 60, 60, 255);
const tv::Color DetachedItem::mRedSelected = Rgba(255, 0, 0, 255);
// Unselected yellow and green and the missing colour have alpha 130, about half opaque, while
// unselected red is fully opaque.
const tv::Color DetachedItem::mYellowDark = Rgba(220, 160, 0, 130);
const tv::Color DetachedItem::mYellowSelected = Rgba(255, 235, 4, 255);
const tv::Color DetachedItem::mGreenDark = Rgba(65, 210, 100, 130);
const tv::Color DetachedItem::mGreenSelected = Rgba(0, 255, 0, 255);
const tv::Color DetachedItem::mMissing = Rgba(60, 100, 200, 130);

void DetachedItem::Awake() { FindChildren(); }

// Rows made under a hidden list are filled before their first activation.
void DetachedItem::FindChildren() {
    // The lookup runs once. A child that was not found then stays null, because the flag is set
    // before the search and not after a success.
    if (mFound) return;
    mFound = true;
    mRect = GetComponent<tv::RectTransform>();
    mImage = GetComponent<tv::Image>();
    mButton = GetComponent<tv::Button>();
    mName = Child<tv::Text>(gameObject(), "Name");
    mIcon = Child<tv::Image>(gameObject(), "Icon");
}

// Refilling a row also drops its highlight. With a null unit the name and icon keep their old
// content, but the colour falls back to green.
void DetachedItem::Set(Unit* unit) {
    FindChildren();
    mUnit.Reset(unit);
    if (tv::Button* b = mButton.get()) b->interactable = true;
    if (unit) Set(unit->mData);
    // Has to follow the assignment of mUnit, because the colour is taken from that unit's order
    // status.
    SetColor(false);
}

void DetachedItem::Set(const UnitData* data) {
    FindChildren();
    if (!data) return;
    if (tv::Text* t = mName.get()) t->SetText(Localization::Get(data->mUnitName));
    if (tv::Image* icon = mIcon.get()) {
        icon->sprite = Content::GetUnitUI(data->mIcon);
        icon->SetNativeSize();
    }
}

// A part without a job entry counts as green. A missing part has one colour, so selecting it does
// not change its look, and an unlisted status leaves the colour as it was.
void DetachedItem::SetColor(bool selected) {
    FindChildren();
    tv::Image* image = mImage.get();
    Unit* u = mUnit.get();
    if (!image) return;
    if (!u || !u->mOrderUnit) {
        image->color = selected ? mGreenSelected : mGreenDark;
        return;
    }
    switch (u->mOrderUnit->mStatusType) {
        case UnitStatus::Red: image->color = selected ? mRedSelected : mRedDark; break;
        case UnitStatus::Yellow: image->color = selected ? mYellowSelected : mYellowDark; break;
        case UnitStatus::Green: image->color = selected ? mGreenSelected : mGreenDark; break;
        case UnitStatus::Miss: image->color = mMissing; break;
        default: break;
    }
}

void DetachedItem::OnClick() {
    Unit* u = mUnit.get();
    // The tutorial asks for its broken wheel; the other entries do nothing meanwhile.
    if (Tutorial::mActive && !(u && u->NameContains("Kolo") && u->mOrderUnit &&
                               u->mOrderUnit->mStatusType == UnitStatus::Red))
        return;
    // A missing part has to be bought first, so the chooser opens over the list with this part's
    // data.
    if (u && u->IsMissing())
        if (PanelMissingChoose* choose = Interface::mPanelMissingChoose.get()) {
            choose->Set(u->mData);
            choose->Show();
        }
    // Runs for a missing part too: mSelected must point at this row when PanelMissingChoose
    // selects it again after a purchase.
    if (PanelDetached* panel = Interface::mPanelDetached.get()) panel->Select(this);
    PostTutorial("Select");
    Tap();
}

// ---------------------------------------------------------------- PanelDetached

void PanelDetached::Awake() {
    Panel::Awake();
    FindChildren();
}

void PanelDetached::Start() {}

void PanelDetached::FindChildren() {
    if (mFound) return;
    mFound = true;
    tv::SceneObject* o = gameObject();
    mItemsContent = Child<tv::RectTransform>(o, "Items/Viewport/Content");
    mReplace = Child<tv::Button>(o, "Replace");
    mRepair = Child<tv::Button>(o, "Repair");
    mAttach = Child<tv::Button>(o, "Attach");
    mAttachAll = Child<tv::Button>(o, "AttachAll");
    mIconReplace = Child<tv::Image>(o, "Replace/Icon");
    mIconRepair = Child<tv::Image>(o, "Repair/Icon");
    mIconAttach = Child<tv::Image>(o, "Attach/Icon");
    mIconAttachAll = Child<tv::Image>(o, "AttachAll/Icon");
}

void PanelDetached::SetInput(bool state) {
    // The scene search is done only while the reference is empty; later calls reuse the object
    // found.
    if (!inp) inp.Reset(tv::SceneManager::FindObjectOfType<GameInput>());
    if (GameInput* g = inp.get()) g->SetEnabled(state);
}

void PanelDetached::Add(Unit* unit) {
    if (PanelDetached* p = Interface::mPanelDetached.get()) p->AddRow(unit);
}

void PanelDetached::Remove(Unit* unit) {
    if (PanelDetached* p = Interface::mPanelDetached.get()) p->RemoveRow(unit);
}

void PanelDetached::RemoveAll() {
    if (PanelDetached* p = Interface::mPanelDetached.get()) p->RemoveRows();
}

void PanelDetached::AddRow(Unit* unit) {
    FindChildren();
    // Adding the same Unit twice is a no-op. The test compares pointers, so two Unit objects with
    // the same data name can both have rows.
    if (!unit || Get(unit)) return;
    tv::RectTransform* content = mItemsContent.get();
    tv::SceneObject* row = content ? PoolManager::CreateDetachedItem(content->gameObject()) : nullptr;
    DetachedItem* item = row ? row->GetComponent<DetachedItem>() : nullptr;
    if (!item) {
        tv::Log::Warning("Detached parts: no row for " + unit->gameObject()->name);
        return;
    }
    // Named after its part, so that a script can reach each row.
    row->name = unit->gameObject()->name;
    // Scale and position are set on every row handed out, so nothing is carried over from its
    // previous use or from the new parent.
    row->transform().localScale = tv::Vec3(1.0f);
    if (auto* rect = row->GetComponent<tv::RectTransform>()) rect->anchoredPosition = tv::Vec2(0.0f);
    item->Set(unit);
    mItems.emplace_back(item);
    RefreshRightPanel();
}

// Also sweeps out references whose row no longer exists. It changes mItems, so it must not be
// called inside a range loop over that vector; with null it only does the sweep.
void PanelDetached::Release(DetachedItem* item) {
    std::erase_if(mItems, [item](const tv::Ref<DetachedItem>& r) { return !r || r.get() == item; });
    if (item) PoolManager::DestroyDetachedItem(item->gameObject());
}

void PanelDetached::RemoveRow(Unit* unit) {
    DetachedItem* found = nullptr;
    for (const auto& ref : mItems) {
        DetachedItem* item = ref.get();
        const Unit* u = item ? item->mUnit.get() : nullptr;
        if (!u || !unit) continue;
        // Matches the same object or an equal data name, so a row can be removed through another
        // Unit of the same kind. The first match in list order wins and just that one row goes.
        const bool same = u == unit || (u->mData && unit->mData && u->mData->mName == unit->mData->mName);
        if (same) {
            found = item;
            break;
        }
    }
    // Done after the loop, since erasing inside it would invalidate the iterators.
    if (found) Release(found);
    RefreshRightPanel();
    // Once the last row is gone the list closes and the game gets its input back. This test also
    // runs when no row matched.
    if (mItems.empty()) {
        Hide();
        SetInput(true);
    }
}

// Unlike RemoveRow, this leaves the panel's visibility, the input and the right panel's button as
// they are.
void PanelDetached::RemoveRows() {
    for (const auto& ref : mItems)
        if (DetachedItem* item = ref.get()) PoolManager::DestroyDetachedItem(item->gameObject());
    mItems.clear();
}

// Reads each part's status afresh and returns every row to its unselected colour; mSelected is not
// touched.
void PanelDetached::RefreshItems() {
    for (const auto& ref : mItems)
        if (DetachedItem* item = ref.get()) item->Set(item->mUnit.get());
}

// The three single-part buttons start disabled until a row is selected. mSelected keeps its row,
// which lets other code select it again.
void PanelDetached::Show() {
    FindChildren();
    ShowSilent();
    SetInput(false);
    SetReplaceButton(false);
    SetRepairButton(false);
    SetAttachButton(false);
    SetAttachAllButton();
    RefreshItems();
}

void PanelDetached::SetReplaceButton(bool state) { Interface::SetButton(mReplace.get(), mIconReplace.get(), state); }
void PanelDetached::SetRepairButton(bool state) { Interface::SetButton(mRepair.get(), mIconRepair.get(), state); }
void PanelDetached::SetAttachButton(bool state) { Interface::SetButton(mAttach.get(), mIconAttach.get(), state); }

// One part that is not missing is enough: with three rows, two of them missing, the button is
// enabled. An empty list disables it.
void PanelDetached::SetAttachAllButton() {
    bool any = false;
    for (const auto& ref : mItems)
        if (DetachedItem* item = ref.get(); item && NotMissing(item->mUnit.get())) any = true;
    Interface::SetButton(mAttachAll.get(), mIconAttachAll.get(), any);
    // The coin price on the button dims with it.
    if (tv::Button* b = mAttachAll.get()) {
        const tv::Color tint = any ? tv::Color(1.0f, 1.0f, 1.0f, 1.0f) : Interface::mColorDesabled;
        if (tv::Image* coin = Child<tv::Image>(b->gameObject(), "Price/Coin")) coin->color = tint;
        if (tv::Text* count = Child<tv::Text>(b->gameObject(), "Price/Count")) count->color = tint;
    }
}

void PanelDetached::Select(DetachedItem* item) {
    if (!item) return;
    // The old row is dimmed before the new one is lit, so clicking the selected row again still
    // leaves it lit.
    if (DetachedItem* before = mSelected.get()) before->SetColor(false);
    mSelected.Reset(item);
    SetReplaceButton(false);
    SetRepairButton(false);
    SetAttachButton(false);
    item->SetColor(true);
    Unit* u = item->mUnit.get();
    // A part with no job entry has nothing to repair or replace, so it can only be attached.
    if (!u || !u->mOrderUnit) {
        SetAttachButton(true);
        return;
    }
    switch (u->mOrderUnit->mStatusType) {
        case UnitStatus::Red: SetReplaceButton(true); break;
        case UnitStatus::Yellow: SetRepairButton(true); break;
        case UnitStatus::Green: SetAttachButton(true); break;
        // A missing part enables none of the three buttons; it gets one after it has been bought
        // and selected again.
        default: break;
    }
}

DetachedItem* PanelDetached::Get(const Unit* unit) const {
    for (const auto& ref : mItems)
        if (DetachedItem* item = ref.get(); item && item->mUnit.get() == unit) return item;
    return nullptr;
}

// The new part takes over the old one's row and place in the list. The row ends up unselected in
// colour, and the buttons are not updated here.
void PanelDetached::Replace(Unit* unitOld, Unit* unitNew) {
    if (DetachedItem* item = Get(unitOld)) item->Set(unitNew);
}

// Handles three cases: the part fits but something must come off first, the part goes on now, or
// the part cannot go on yet. In the first and third the list gives way to the explaining dialog,
// and cancelling there reopens it.
void PanelDetached::OnAttach() {
    DetachedItem* item = mSelected.get();
    Unit* u = item ? item->mUnit.get() : nullptr;
    if (!u) return;
    PanelAttachDetach* explain = Interface::mPanelAttachDetach.get();
    if (u->mCanBeAttached) {
        if (u->GetFirstNeedDetached()) {
            Hide();
            SetInput(true);
            if (explain) {
                // There is no accept callback here, so only cancelling brings the list back
                // through this call.
                explain->Set(u, true, nullptr, ShowLater(this));
                explain->Show();
            }
            return;
        }
        u->Attach();
        SetAttachButton(false);
        SetAttachAllButton();
    } else {
        Hide();
        SetInput(true);
        // Chooses what the dialog explains: true when some part has to come off first, false when
        // another has to go on first. Either answer reopens the list.
        const bool detach = u->GetFirstNeedDetached() != nullptr;
        if (explain) {
            explain->Set(u, detach, ShowLater(this), ShowLater(this));
            explain->Show();
        }
    }
    Tap();
    PostTutorial("Button");
}

void PanelDetached::OnReplace() {
    Hide();
    SetInput(true);
    if (PanelReplace* replace = Interface::mPanelReplace.get(); replace && mSelected) {
        replace->Set(mSelected.get());
        replace->Show();
    }
    Tap();
    PostTutorial("Button");
}

// The bench receives the selected row's Unit. With no selection or no bench the list still closes,
// but no repair is started.
void PanelDetached::OnRepair() {
    Hide();
    SetInput(true);
    Interface::mActivePanel.Reset(this);
    Tap();
    DetachedItem* item = mSelected.get();
    UnitRepair* bench = UnitRepair::mBody.get();
    if (item && bench) bench->Set(item->mUnit.get());
}

void PanelDetached::onCoins() {
    Hide();
    SetInput(true);
    if (PanelQuestion* q = Interface::mPanelQuestion.get()) {
        // The callbacks hold a Ref and test it when they run, because the answer can come after
        // the panel is gone.
        tv::Ref<PanelDetached> self(this);
        // The price of 1 passed to the question must stay equal to the amount onYes gives to
        // BuyByCoins.
        q->Set(TranslateState::CoinsAttachAll, [self] { if (PanelDetached* p = self.get()) p->onYes(); },
               ShowLater(this), 1);
        q->Show();
    }
    Tap();
}

void PanelDetached::onYes() {
    tv::Ref<PanelDetached> self(this);
    // A named local lives until the function ends, so it is in place during BuyByCoins; an unnamed
    // temporary would be destroyed before that call.
    Ledger::Cause cause("coinskip", "attach");
    Player::BuyByCoins(1, [self] { if (PanelDetached* p = self.get()) p->CoinsEvent(); }, nullptr);
}

void PanelDetached::CoinsEvent() {
    // Walks backwards because Release erases from mItems. With rows A, B and C where B is missing,
    // C is attached, B is skipped, A is attached, and B remains.
    for (size_t i = mItems.size(); i-- > 0;) {
        DetachedItem* item = mItems[i].get();
        Unit* u = item ? item->mUnit.get() : nullptr;
        if (u && u->IsMissing()) continue;
        // Neither mCanBeAttached nor GetFirstNeedDetached is asked here, since the rows stand in
        // list order and not in assembly order.
        if (u) u->AttachWithoutCheck();
        Release(item);
    }
    // Rows still left are missing parts, so the list comes back for them. Otherwise it stays
    // hidden, as onCoins left it, and the car is checked for completion.
    if (!mItems.empty()) {
        Show();
        return;
    }
    RefreshRightPanel();
    if (SingleCar* car = Player::mCar.get()) {
        car->ShowBody();
        car->CheckFinished();
    }
}

void PanelDetached::OnCancel() {
    Hide();
    SetInput(true);
    Tap();
}
