#pragma once
#include "engine/core/Scene.h"
#include "game/core/SharedTypes.h"
#include "game/jobs/Order.h"
#include "game/ui/Panel.h"

// The developer test panel: a rich player and a test job of a chosen model on the lift.
class PanelTest : public Panel {
    TV_COMPONENT(PanelTest)
public:
    template <class B>
    static void Reflect(B& b) {
        Panel::Reflect(b);
        b.Handler("onC1", &PanelTest::onC1);
        b.Handler("onCar01", &PanelTest::onCar01);
        b.Handler("onCar2", &PanelTest::onCar2);
        b.Handler("onCar3", &PanelTest::onCar3);
        b.Handler("onCar4", &PanelTest::onCar4);
        b.Handler("onCar5", &PanelTest::onCar5);
        b.Handler("onCar6", &PanelTest::onCar6);
        b.Handler("onCar7", &PanelTest::onCar7);
        b.Handler("onCar8", &PanelTest::onCar8);
        b.Handler("onTestVulcanization", &PanelTest::onTestVulcanization);
    }

    // The buttons that open the developer panels; hidden outside the developer build.
    static tv::Ref<tv::SceneObject> mButtonTestCar;
    static tv::Ref<tv::SceneObject> mButtonTestComplete;

    void Awake() override;
    // Shown from code outside the developer build too: its layer comes with it.
    void ShowSilent() override;

    void onC1(int state) { StartOrder(CarState::C_1, state); }
    void onCar01(int state) { StartOrder(CarState::C_1, state); }
    void onCar2(int state) { StartOrder(CarState::Car_2, state); }
    void onCar3(int state) { StartOrder(CarState::Car_3, state); }
    void onCar4(int state) { StartOrder(CarState::Car_4, state); }
    void onCar5(int state) { StartOrder(CarState::Car_5, state); }
    void onCar6(int state) { StartOrder(CarState::Car_6, state); }
    void onCar7(int) {}
    void onCar8(int) {}

    // The tyre station opens on the rear wheel of the bike on the lift.
    void onTestVulcanization();

    static void SetPlayer();
    // A client job for state 1, an auction job otherwise.
    void StartOrder(CarState car, int state);
    static void StartOrder(CarState car, OrderState state);
    // Called every frame in the editor; nothing to refresh yet.
    static void UpdateTestPanel() {}
};
