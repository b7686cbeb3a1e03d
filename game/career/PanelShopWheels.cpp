/*
 * Fills a grid with wheel cards each time the page is enabled. Awake finds the grid's transform,
 * Set passes it with the wheels template to the shared FillShopGrid, and Back selects the shop
 * page.
 */
#include "game/career/PanelShopWheels.h"

#include "game/career/PanelShop.h"
#include "game/career/PanelWorkshop.h"
#include "game/career/ShopGrid.h"
#include "game/ui/Interface.h"

void PanelShopWheels::Awake() {
    PanelMain::Awake();
    tv::SceneObject* items = gameObject()->Find("ScrollView/Items");
    mItems.Reset(items ? items->GetComponent<tv::RectTransform>() : nullptr);
}

void PanelShopWheels::OnEnable() { Set(); }

void PanelShopWheels::Set() { FillShopGrid(mItems.get(), "Prefabs/UI/ShopItemWheels"); }

void PanelShopWheels::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanel(c->mPanelShop.get());
}
