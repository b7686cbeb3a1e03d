#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class Building;

// One card of the buildings page: the building's picture with its prices or the level that locks it.
class BuildingItem : public tv::Component {
    TV_COMPONENT(BuildingItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &BuildingItem::OnClick);
    }

    std::shared_ptr<Building> mBuilding;
    tv::Ref<tv::Button> mButton;
    tv::Ref<tv::Image> mIconLevel;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mCoins;
    tv::Ref<tv::Text> mLevel;

    void Awake() override;
    void Set(const std::shared_ptr<Building>& building);
    void OnClick();
    // Buys the building (buy answer) or changes to it ("yes" to the change question).
    void onYes();
    void onNo() {}

    // The card's button image (its look and its tint).
    tv::Image* ButtonImage() const;
    // The building is the one the workshop shows.
    static bool InUse(const Building& building);
};
