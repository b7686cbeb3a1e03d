#pragma once
#include <memory>

#include "game/ui/PanelMain.h"

class OrderUnit;
class UnitData;

// The service card of the job on the lift: a top menu page.
class PanelService : public PanelMain {
    TV_COMPONENT(PanelService)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Start() override;
    void Show() override;
    void Hide() override;
    void Back() override;
    // The card's line of the entry shows the part row given.
    void Set(const std::shared_ptr<OrderUnit>& unit, const UnitData* data);
};
