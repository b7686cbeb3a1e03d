/*
 * Connects a model card to the parts page. Awake finds the picture and the group buttons and
 * attaches a listener to those it finds; Set then gives the card its model. A tap runs through one
 * of the small handlers into ShowGroup, which opens the parts page with that model and group.
 */
#include "game/career/ShopGroupItem.h"

#include "game/career/CareerCards.h"
#include "game/career/PanelParts.h"
#include "game/core/Content.h"
#include "game/ui/Interface.h"
#include "game/vehicles/CarData.h"

using namespace career_cards;

void ShopGroupItem::Awake() {
    // Set calls Awake too, so the flag keeps a second run from adding the listeners again, which
    // would make one tap open the page twice.
    if (mBound) return;
    mBound = true;
    tv::SceneObject* root = gameObject();
    mRect.Reset(root->GetComponent<tv::RectTransform>());
    mIcon.Reset(ChildComponent<tv::Image>(root, "Icon"));
    tv::Ref<ShopGroupItem> self(this);
    const std::pair<const char*, tv::Ref<tv::Button>*> buttons[] = {
        {"ButtonShopWheels", &mShopWheels},   {"ButtonShopEngine", &mShopEngine},
        {"ButtonShopChassis", &mShopChassis}, {"ButtonShopWindow", &mShopWindow},
        {"ButtonShopDashboard", &mShopDashboard}, {"ButtonShopLight", &mShopLight}};
    // Paired with the buttons by index, so both tables must keep the same order.
    void (ShopGroupItem::*handlers[])() = {&ShopGroupItem::onWheels,  &ShopGroupItem::onEngine,
                                           &ShopGroupItem::onChassis, &ShopGroupItem::onWindow,
                                           &ShopGroupItem::onDashboard, &ShopGroupItem::onLight};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        buttons[i].second->Reset(ChildComponent<tv::Button>(root, buttons[i].first));
        if (tv::Button* b = buttons[i].second->get()) {
            auto handler = handlers[i];
            b->AddListener([self, handler] {
                if (ShopGroupItem* item = self.get()) (item->*handler)();
            });
        }
    }
}

void ShopGroupItem::Set(const CarData& data) {
    Awake();
    // Only the address is kept; the model data must outlive its use by this card.
    mCarData = &data;
    gameObject()->transform().localScale = tv::Vec3(1.0f);
    if (tv::Image* i = mIcon.get()) {
        i->sprite = Content::GetIcon("Color" + ToString(data.mType));
        i->SetNativeSize();
    }
}

void ShopGroupItem::SetBaseColor() {
    for (auto* b : {&mShopWheels, &mShopEngine, &mShopChassis, &mShopWindow, &mShopDashboard, &mShopLight})
        if (tv::Button* button = b->get())
            SetColor(button->gameObject()->GetComponent<tv::Image>(), tv::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void ShopGroupItem::ShowGroup(UnitState group) {
    PanelParts* parts = Interface::mPanelParts.get();
    // A tap before Set has no model to show and does nothing.
    if (!parts || !mCarData) return;
    PanelMain::SelectChildPanel(parts);
    parts->Set(*mCarData, group);
}
