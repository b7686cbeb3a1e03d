/*
 * Builds a row of pooled cards for the parts of one model that share a type. Set returns the old
 * cards, adds the new ones, then centres or scrolls the row by its width; Back selects the shop
 * page and empties the list.
 */
#include "game/career/PanelParts.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Layout.h"
#include "game/career/PanelShop.h"
#include "game/career/PanelWorkshop.h"
#include "game/career/ShopItem.h"
#include "game/core/PoolManager.h"
#include "game/ui/Interface.h"
#include "game/vehicles/CarData.h"

void PanelParts::Awake() {
    PanelMain::Awake();
    tv::SceneObject* content = gameObject()->Find("ScrollView/Viewport/Content");
    mItemsContent.Reset(content ? content->GetComponent<tv::RectTransform>() : nullptr);
    tv::SceneObject* scroll = gameObject()->Find("ScrollView");
    mScroll.Reset(scroll ? scroll->GetComponent<tv::ScrollRect>() : nullptr);
}

// Cards are shared through the pool, so the references are dropped right after the cards are
// returned; keeping them would let this page touch a card in use elsewhere.
void PanelParts::Clear() {
    for (const auto& item : mItems)
        if (ShopItem* card = item.get()) PoolManager::DestroyShopItem(card->gameObject());
    mItems.clear();
}

void PanelParts::Set(const CarData& car, UnitState type) {
    // Leaving the menu by Home keeps the last list on the page: it goes before the new one.
    Clear();
    tv::RectTransform* content = mItemsContent.get();
    if (!content) return;
    auto prefab = tv::Resources::Load<tv::Template>("Prefabs/UI/ShopItem");
    if (!prefab) {
        tv::Log::Warning("Not found part card: Prefabs/UI/ShopItem");
        return;
    }
    for (const UnitData* part : car.mParts) {
        if (!part || part->mType != type) continue;
        tv::SceneObject* obj = PoolManager::CreateShopItem(prefab, content->gameObject());
        ShopItem* item = obj ? obj->GetComponent<ShopItem>() : nullptr;
        if (!item) continue;
        mItems.emplace_back(item);
        item->Set(*part);
    }
    // The content's width follows from its cards, so layout is forced before the width is read.
    tv::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    const float width = content->size().x;
    const float page = mRect ? mRect->size().x : 0.0f;
    // A row 1200 wide on a page of 800 is offset by 200 and can scroll. A row that just fits stays
    // at zero with scrolling off.
    const bool wider = width > page;
    content->anchoredPosition = wider ? tv::Vec2((width - page) * 0.5f, 0.0f) : tv::Vec2(0.0f);
    if (tv::ScrollRect* scroll = mScroll.get()) scroll->SetEnabled(wider);
}

void PanelParts::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanel(c->mPanelShop.get());
    Clear();
}
