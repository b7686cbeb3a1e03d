#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/Panel.h"

class BuildingElement;

// One card of the elements page: a variant of one element group of the building in use.
// Neither hidden nor animated by its base.
class WorkshopElement : public Panel {
    TV_COMPONENT(WorkshopElement)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("OnClick", &WorkshopElement::OnClick);
    }

    std::shared_ptr<BuildingElement> mBuildingElement;
    tv::Ref<tv::Button> mButton;
    tv::Ref<tv::Image> mIconLevel;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mCoins;
    tv::Ref<tv::Text> mLevel;

    void Awake() override {}
    void Set(const std::shared_ptr<BuildingElement>& element);
    void OnClick();
    // Buys the variant (buy answer) or chooses it ("yes" to the change question).
    void onYes();
    void onNo();

    tv::Image* ButtonImage() const;
};
