#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class Licence;

// One card of the licences page: the bike model's picture, the licence's name and its prices or level.
class LicenceItem : public tv::Component {
    TV_COMPONENT(LicenceItem)
public:
    template <class B>
    static void Reflect(B& b) {
        b.Handler("OnClick", &LicenceItem::OnClick);
    }

    std::shared_ptr<Licence> mLicence;
    tv::Ref<tv::Button> mButton;
    tv::Ref<tv::Image> mIcon;
    tv::Ref<tv::Image> mIconLevel;
    tv::Ref<tv::Text> mName;
    tv::Ref<tv::Text> mCash;
    tv::Ref<tv::Text> mCoins;
    tv::Ref<tv::Text> mLevel;

    void Awake() override;
    void Set(const std::shared_ptr<Licence>& licence);
    void OnClick();
    // The buy answer: the licence is the player's from now on.
    void onBuy();
};
