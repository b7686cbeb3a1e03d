#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"

class BuildingElement;

// One card of the elements page: a variant of one element group of the building in use.
class WorkshopElement : public tv::Component {
    TV_COMPONENT(WorkshopElement)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &WorkshopElement::OnClick);
    }

    std::shared_ptr<BuildingElement> mBuildingElement;
    tv::Ref<tv::Button> mButton;
    tv::Ref<tv::Image> mIconLevel;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mCoins;
    tv::Ref<tv::Text> mLevel;

    void Set(const std::shared_ptr<BuildingElement>& element);
    void OnClick();
    // Buys the variant (buy answer) or chooses it ("yes" to the change question).
    void onYes();
    void onNo();

    tv::Image* ButtonImage() const;
};
