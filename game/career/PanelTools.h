#pragma once
#include <vector>

#include "game/ui/PanelMain.h"

class ToolItem;

// The tools page (a child of the workshop menu): one card per tool set, the sets in use marked.
class PanelTools : public PanelMain {
    TV_COMPONENT(PanelTools)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    std::vector<tv::Ref<ToolItem>> mItems;

    void ShowSilent() override;
    void Back() override;
    // Tints the cards so that the sets in use stand out.
    void SetSelected();
};
