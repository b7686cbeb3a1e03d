#pragma once
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/ui/PanelMain.h"

class LicenceItem;

// The licences page (a child of the workshop menu): one card per licence.
class PanelLicense : public PanelMain {
    TV_COMPONENT(PanelLicense)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    tv::Ref<tv::RectTransform> mItemHandler; // "Items/Panel"
    std::vector<tv::Ref<LicenceItem>> mItems;

    void Awake() override;
    void ShowSilent() override;
    void Back() override;
};
