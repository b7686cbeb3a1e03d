#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class UnitData;

// One part card of the parts catalogue: the part's picture, name and level, locked below that level.
class ShopItem : public tv::Component {
    TV_COMPONENT(ShopItem)
public:
    template <class B>
    static void Reflect(B&) {}

    tv::Ref<tv::Text> mName;
    tv::Ref<tv::Image> mIcon;
    const UnitData* mPart = nullptr;
    tv::Ref<tv::Image> mImage;
    tv::Ref<tv::Image> mIconLevel;
    tv::Ref<tv::Text> mLevel;

    void Awake() override;
    void Set(const UnitData& part);
    void SetNew();
    void SetBaseColor();
};
