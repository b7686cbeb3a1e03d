#pragma once
#include "game/ui/PanelMain.h"

#include <memory>

class Order;

// The order board: a top menu page.
class PanelOrders : public PanelMain {
    TV_COMPONENT(PanelOrders)
public:
    template <class B>
    static void Reflect(B& b) {
        PanelMain::Reflect(b);
    }

    void Awake() override;
    void Show() override;
    void Hide() override;
    void Back() override;
    // One second of the board's countdowns.
    void UpdateTime();
    // Takes a job off the board.
    void Remove(const std::shared_ptr<Order>& order);
};
