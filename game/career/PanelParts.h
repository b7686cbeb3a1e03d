#pragma once
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/SharedTypes.h"
#include "game/ui/PanelMain.h"

class CarData;
class ShopItem;

// The parts page of the catalogue: one card per part of a model's part group.
class PanelParts : public PanelMain {
    TV_COMPONENT(PanelParts)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    std::vector<tv::Ref<ShopItem>> mItems;
    tv::Ref<tv::RectTransform> mItemsContent; // "ScrollView/Viewport/Content"
    tv::Ref<tv::ScrollRect> mScroll;          // "ScrollView"

    void Awake() override;
    void Back() override;

    // Lists the parts of one group of the model; the cards listed before go back to their pool.
    void Set(const CarData& car, UnitState type);

private:
    void Clear();
};
