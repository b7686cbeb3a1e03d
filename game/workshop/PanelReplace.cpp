/*
 * Lists the parts that could replace the one selected on the detached list and judges the player's
 * pick. Set goes through the parts of the bike on the lift, and Add turns each accepted one into a
 * pooled entry. A click compares the entry with the selected part, swaps in the premium variant if
 * the job wants one, and marks the part replaced. The list then closes and the detached list
 * returns, after a message if the pick was wrong. During the tutorial a wrong pick is ignored and
 * the list stays open.
 */
#include "game/workshop/PanelReplace.h"

#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "game/core/Audio.h"
#include "game/core/Content.h"
#include "game/core/Player.h"
#include "game/core/PoolManager.h"
#include "game/jobs/Order.h"
#include "game/minigames/Tutorial.h"
#include "game/texts/Localization.h"
#include "game/ui/Interface.h"
#include "game/ui/PanelInfo.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/UnitData.h"
#include "game/workshop/PanelDetached.h"
#include "game/workshop/PanelService.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"

namespace {

constexpr const char* kPremiumBrand = "KORVEX";

template <class T>
T* Child(tv::SceneObject* root, const std::string& path) {
    tv::SceneObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

// Uses the data already held by the order and looks it up by the order's mCar only when there is
// none. Null when the lift is empty or its bike has no order.
CarData* LiftCarData() {
    SingleCar* car = Player::mCar.get();
    Order* order = car ? car->mOrder.get() : nullptr;
    if (!order) return nullptr;
    return order->mCarData ? order->mCarData : CarData::Get(order->mCar);
}

// The part's own name: the third field of "C1_K_Tarcza".
std::string OwnName(const std::string& part) {
    // In "C1_K_Tarcza" the underscores are at 2 and 4, so the name runs from index 5 to the end; a
    // fourth field would be cut off. With fewer than two underscores the result is empty, which
    // OnClick treats as no match.
    size_t a = part.find('_');
    size_t b = a == std::string::npos ? a : part.find('_', a + 1);
    if (b == std::string::npos) return std::string();
    size_t c = part.find('_', b + 1);
    return part.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
}

}  // namespace

// ---------------------------------------------------------------- UnitItem

void UnitItem::Awake() { FindChildren(); }

void UnitItem::FindChildren() {
    if (mFound) return;
    mFound = true;
    mName = Child<tv::Text>(gameObject(), "Text");
    mIcon = Child<tv::Image>(gameObject(), "Icon");
    mButton = GetComponent<tv::Button>();
}

void UnitItem::Set(const UnitData* unit) {
    FindChildren();
    mUnitData = unit;
    if (!unit) return;
    if (tv::Text* t = mName.get()) t->SetText(Localization::Get(unit->mUnitName));
    if (tv::Image* icon = mIcon.get()) {
        icon->sprite = Content::GetUnitUI(unit->mIcon);
        icon->SetNativeSize();
    }
    if (tv::Button* b = mButton.get()) b->interactable = true;
}

// For a premium job the pick is right when its mPart contains the own name of the selected part;
// otherwise the two mPart values must be equal.
void UnitItem::OnClick() {
    PanelDetached* detached = Interface::mPanelDetached.get();
    DetachedItem* selected = detached ? detached->mSelected.get() : nullptr;
    Unit* u = selected ? selected->mUnit.get() : nullptr;
    const std::shared_ptr<OrderUnit> e = u ? u->mOrderUnit : nullptr;
    const UnitData* s = u ? u->mData : nullptr;
    bool right = false;
    if (s && mUnitData && e && e->mChangeToPremium) {
        const UnitData* p = s->GetPremiumPart(kPremiumBrand);
        const std::string own = OwnName(s->mPart);
        right = p && !own.empty() && mUnitData->mPart.find(own) != std::string::npos;
        // The order's entry, the unit on the bike and the row on the detached list all move to the
        // premium part together, so that they keep agreeing. The service card finds its row by e
        // and changes it only if that row is listed now.
        if (right) {
            e->mData = p;
            u->ChangeTo(p);
            selected->Set(p);
            if (PanelService* card = Interface::mPanelService.get()) card->Set(e, p);
        }
    } else if (s && mUnitData) {
        right = mUnitData->mPart == s->mPart;
    }
    // The tutorial waits for the right part; a wrong one does nothing meanwhile.
    if (Tutorial::mActive && !right) return;
    // Hiding hands the entries back to the pool, this one included, so the code below works from
    // locals and static calls and no longer reads mUnitData.
    if (PanelReplace* list = Interface::mPanelReplace.get()) list->Hide();
    // A right pick implies that u is set, since right can only become true when the part's data
    // was read through u.
    if (right) {
        if (e) e->mReplaced = true;
        u->SetRepaired();
        Player::SetReplaced(u);
        ShowDetached();
        Audio::PlayOneTime(SoundType::Tap);
    } else if (PanelInfo* info = Interface::mPanelInfo.get()) {
        info->Set(TranslateState::InfoUnitNotCorrect, [] { ShowDetached(); });
        info->Show();
        Audio::PlayOneTime(SoundType::Incorrect);
    }
    if (Tutorial::mActive && right) Tutorial::SetNext("Button");
}

void UnitItem::ShowDetached() {
    PanelDetached* detached = Interface::mPanelDetached.get();
    if (!detached) return;
    detached->Show();
    detached->RefreshItems();
    detached->Select(detached->mSelected.get());
}

// ---------------------------------------------------------------- PanelReplace

void PanelReplace::Awake() {
    Panel::Awake();
    mItemsContent = Child<tv::RectTransform>(gameObject(), "Items/Viewport/Content");
}

void PanelReplace::Set(DetachedItem* selected) {
    // Drops the references only; the entries themselves go back to the pool in Hide.
    mItems.clear();
    Unit* u = selected ? selected->mUnit.get() : nullptr;
    CarData* car = LiftCarData();
    if (!u || !u->mData || !car) return;
    const UnitData* premiumPart =
        u->mOrderUnit && u->mOrderUnit->mChangeToPremium ? u->mData->GetPremiumPart(kPremiumBrand) : nullptr;
    for (const UnitData* row : car->mParts)
        if (row && row->mType == u->mData->mType) Add(row, premiumPart, selected);
    if (tv::RectTransform* content = mItemsContent.get()) tv::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

void PanelReplace::Add(const UnitData* unit, const UnitData* premiumPart, DetachedItem* selected) {
    Unit* u = selected ? selected->mUnit.get() : nullptr;
    const UnitData* s = u ? u->mData : nullptr;
    if (!unit || !s) return;
    if (!premiumPart) {
        // For an ordinary job, a row of the same premium group is offered only if it also has the
        // same premium name. Rows of other groups pass.
        if (unit->mPremiumGroup == s->mPremiumGroup && unit->mPremiumName != s->mPremiumName) return;
    } else {
        // For a premium job, base parts are dropped, and so are premium parts whose name differs
        // from the wanted one.
        if (unit->mPremium == PremiumState::Base) return;
        if (unit->mPremium == PremiumState::Part && unit->mPremiumName != premiumPart->mPremiumName) return;
    }
    tv::RectTransform* content = mItemsContent.get();
    tv::SceneObject* entry = content ? PoolManager::CreateUnitItem(content->gameObject()) : nullptr;
    UnitItem* item = entry ? entry->GetComponent<UnitItem>() : nullptr;
    if (!item) {
        tv::Log::Warning("Replacement list: no entry for " + unit->mName);
        return;
    }
    entry->name = unit->mName;
    entry->transform().localScale = tv::Vec3(1.0f);
    if (auto* rect = entry->GetComponent<tv::RectTransform>()) rect->anchoredPosition = tv::Vec2(0.0f);
    item->Set(unit);
    mItems.emplace_back(item);
}

void PanelReplace::Hide() {
    Panel::Hide();
    for (const auto& ref : mItems)
        if (UnitItem* item = ref.get()) PoolManager::DestroyUnitItem(item->gameObject());
}

void PanelReplace::OnCancel() {
    Hide();
    Audio::Play(SoundType::Tap);
}
