#pragma once
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/ui/PanelMain.h"

class CarData;
class ShopGroupItem;

// The parts catalogue (a child of the workshop menu): one card per bike model.
class PanelShop : public PanelMain {
    TV_COMPONENT(PanelShop)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    std::vector<tv::Ref<ShopGroupItem>> mItems;
    tv::Ref<tv::RectTransform> mItemsContent; // "ScrollView/Viewport/Content"

    void Awake() override;
    void Start() override;
    void Back() override;

    void Add(const CarData& car);
    // Opens the workshop menu on this page.
    void ShowInstant();
};
