/*
 * Creates one card for each non-null entry of CarData::mList when the page starts, and keeps the
 * cards from then on. ShowInstant opens the workshop straight on this page, while Back returns to
 * the workshop's main page.
 */
#include "game/career/PanelShop.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "game/career/PanelWorkshop.h"
#include "game/career/ShopGroupItem.h"
#include "game/ui/Interface.h"
#include "game/vehicles/CarData.h"

void PanelShop::Awake() {
    tv::SceneObject* content = gameObject()->Find("ScrollView/Viewport/Content");
    mItemsContent.Reset(content ? content->GetComponent<tv::RectTransform>() : nullptr);
    PanelMain::Awake();
}

void PanelShop::Start() {
    PanelMain::Start();
    for (const auto& car : CarData::mList)
        if (car) Add(*car);
}

// Does not look for an existing card, so a second call with the same model adds a second one.
void PanelShop::Add(const CarData& car) {
    tv::RectTransform* content = mItemsContent.get();
    auto prefab = tv::Resources::Load<tv::Template>("Prefabs/UI/ShopGroupItem");
    if (!content || !prefab) {
        tv::Log::Warning("Not found model card: Prefabs/UI/ShopGroupItem");
        return;
    }
    tv::SceneObject* obj = tv::SceneLoader::Instantiate(prefab, content->gameObject());
    ShopGroupItem* item = obj ? obj->GetComponent<ShopGroupItem>() : nullptr;
    if (!item) return;
    item->Set(car);
    mItems.emplace_back(item);
}

void PanelShop::ShowInstant() {
    PanelWorkshop* workshop = Interface::mPanelWorkshop.get();
    if (!workshop) return;
    // PanelWorkshop::Show hands its main page to ShowContainer as the page to open, so this page
    // has to be selected after it, not before.
    workshop->Show();
    SelectChildPanel(this);
    Show();
}

void PanelShop::Back() {
    if (PanelWorkshop* c = Interface::mPanelWorkshop.get()) SelectChildPanelNoHome(c->mPanelMain.get());
}
