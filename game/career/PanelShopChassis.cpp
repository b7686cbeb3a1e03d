/*
 * Fills a grid with chassis cards each time the page is enabled. Awake finds the grid's transform,
 * Set passes it with the chassis template to the shared FillShopGrid, and Back selects the shop
 * page.
 */
#include "game/career/PanelShopChassis.h"

#include "game/career/PanelShop.h"
#include "game/career/PanelWorkshop.h"
#include "game/career/ShopGrid.h"
#include "game/ui/Interface.h"

void PanelShopChassis::Awake() {
    PanelMain::Awake();
    tv::SceneObject* items = gameObject()->Find("ScrollView/Items");
    mItems.Reset(items ? items->GetComponent<tv::RectTransform>() : nullptr);
}

void PanelShopChassis::OnEnable() { Set(); }

void PanelShopChassis::Set() { FillShopGrid(mItems.get(), "Prefabs/UI/ShopItemChassis"); }

void PanelShopChassis::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanel(c->mPanelShop.get());
}
