/*
 * Declares a card that holds a pointer to one model and turns six button taps into a single call
 * that differs only in the part group.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Types.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/SharedTypes.h"

class CarData;

// One model card of the parts catalogue: the model's picture and one button per part group.
class ShopGroupItem : public tv::Component {
    TV_COMPONENT(ShopGroupItem)
public:
    template <class B>
    static void Reflect(B&) {}

    // Null until Set; points at data the card does not own.
    const CarData* mCarData = nullptr;
    tv::Ref<tv::Button> mShopWheels;
    tv::Ref<tv::Button> mShopEngine;
    tv::Ref<tv::Button> mShopChassis;
    tv::Ref<tv::Button> mShopWindow;
    tv::Ref<tv::Button> mShopDashboard;
    tv::Ref<tv::Button> mShopLight;
    tv::Ref<tv::RectTransform> mRect;
    tv::Ref<tv::Image> mIcon;

    void Awake() override;
    void Set(const CarData& data);
    void SetBaseColor();

    // These handlers take no argument so that Awake can keep them in one table of member pointers.
    void onWheels() { ShowGroup(UnitState::Wheel); }
    void onEngine() { ShowGroup(UnitState::Engine); }
    void onChassis() { ShowGroup(UnitState::Chassis); }
    void onWindow() { ShowGroup(UnitState::Window); }
    void onDashboard() { ShowGroup(UnitState::Dashboard); }
    void onLight() { ShowGroup(UnitState::Light); }

private:
    void ShowGroup(UnitState group);
    // Set by the first Awake; later calls return at once.
    bool mBound = false;
};
