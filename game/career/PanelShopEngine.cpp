/*
 * Fills a grid with engine cards each time the page is enabled. Awake finds the grid's transform,
 * Set passes it with the engine template to the shared FillShopGrid, and Back selects the shop
 * page.
 */
#include "game/career/PanelShopEngine.h"

#include "game/career/PanelShop.h"
#include "game/career/PanelWorkshop.h"
#include "game/career/ShopGrid.h"
#include "game/ui/Interface.h"

void PanelShopEngine::Awake() {
    PanelMain::Awake();
    tv::SceneObject* items = gameObject()->Find("ScrollView/Items");
    mItems.Reset(items ? items->GetComponent<tv::RectTransform>() : nullptr);
}

void PanelShopEngine::OnEnable() { Set(); }

void PanelShopEngine::Set() { FillShopGrid(mItems.get(), "Prefabs/UI/ShopItemEngine"); }

void PanelShopEngine::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanel(c->mPanelShop.get());
}
