#pragma once
#include <vector>

#include "engine/ui/Text.h"
#include "game/ui/PanelMain.h"

class BuildingItem;

// The workshop buildings page (a child of the workshop menu): one card per building and the rank.
class PanelWorkshopUpgrade : public PanelMain {
    TV_COMPONENT(PanelWorkshopUpgrade)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    std::vector<tv::Ref<BuildingItem>> mItems;
    tv::Ref<tv::Text> mInfo;

    void ShowSilent() override;
    void Back() override;
    // Tints the card of the building in use.
    void SetSelected();
};
