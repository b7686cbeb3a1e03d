/*
 * Gives the developer shortcuts into a test job or the tyre station. The model handlers pass a car
 * and a state number to StartOrder, which first enriches the player, then replaces the job on the
 * lift through the static overload, and last hides the panel. The work is done on shared state:
 * the player, the career licences, the lift, the parking list and the order list.
 */
#include "game/ui/PanelTest.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Log.h"

#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/core/Helper.h"
#include "game/core/Ledger.h"
#include "game/core/Player.h"
#include "game/jobs/OrderBoard.h"
#include "game/minigames/Vulcanization.h"
#include "game/ui/Interface.h"
#include "game/workshop/PanelRightSingle.h"
#include "game/workshop/SingleCar.h"
#include "game/workshop/Unit.h"
#include "game/workshop/Workshop.h"

tv::Ref<tv::SceneObject> PanelTest::mButtonTestCar;
tv::Ref<tv::SceneObject> PanelTest::mButtonTestComplete;

void PanelTest::Awake() {
    Panel::Awake();
    // the buttons that open this panel stand beside it
    if (tv::SceneObject* parent = gameObject()->parent()) {
        // The refs are static, so the search runs only while one is still empty.
        if (!mButtonTestCar) mButtonTestCar.Reset(parent->Find("ButtonTestCar"));
        if (!mButtonTestComplete) mButtonTestComplete.Reset(parent->Find("ButtonTestComplete"));
    }
    if (Helper::IsEditor()) return;
    for (tv::SceneObject* b : {mButtonTestCar.get(), mButtonTestComplete.get()})
        if (b) b->SetActive(false);
    // nothing of the developer layer shows in a player's build
    if (tv::SceneObject* parent = gameObject()->parent(); parent && parent->name == "DeveloperPanels")
        parent->SetActive(false);
}

void PanelTest::ShowSilent() {
    // Awake may have switched the parent layer off, and a panel under an inactive parent stays
    // invisible, so the layer goes on first.
    if (tv::SceneObject* parent = gameObject()->parent(); parent && parent->name == "DeveloperPanels")
        parent->SetActive(true);
    Panel::ShowSilent();
}

void PanelTest::SetPlayer() {
    Player::mLevel = 100;
    {
        Ledger::Cause cause("developer", "panel");
        // The ledger gets the difference, so this must come before mCash is overwritten: with 250
        // in cash it records 999750, with 1500000 it records -500000.
        Ledger::Record(1000000 - static_cast<int64_t>(Player::mCash), 0, 0);
    }
    Player::mCash = 1000000;
    if (Player::onRefreshTop) Player::onRefreshTop();
    for (auto& licence : Career::mLicences)
        if (licence && !licence->mBought) {
            licence->mBought = true;
            Player::SetLicenceBought(licence);
        }
}

void PanelTest::StartOrder(CarState car, int state) {
    SetPlayer();
    StartOrder(car, state == 1 ? OrderState::Client : OrderState::Auction);
    HideSilent();
}

void PanelTest::StartOrder(CarState car, OrderState state) {
    Workshop* workshop = Workshop::instance.get();
    // The job already on the lift moves to the parking list before the lift is cleared, so it is
    // not lost.
    if (std::shared_ptr<Order> lifted = OrderLift::mOrder) {
        ParkingList::Add(lifted);
        OrderLift::RemoveCar();
    }
    auto job = std::make_shared<Order>();
    job = job->GenerateTest(car, state);
    if (!job) return;
    if (workshop) workshop->Show();
    OrderLift::SetOrder(job);
    if (PanelRightSingle* single = Interface::mPanelRightSingle.get()) single->Show();
    auto& list = Order::mList;
    // The job now belongs to the lift, so it is taken out of the order list if it is there.
    list.erase(std::remove(list.begin(), list.end(), job), list.end());
}

void PanelTest::onTestVulcanization() {
    SingleCar* car = Player::mCar.get();
    Vulcanization* station = Player::mVulcanization.get();
    if (!car || !car->mOrder || !station) {
        tv::Log::Warning("Tyre test needs a bike on the lift and a tyre station");
        HideSilent();
        return;
    }
    // Unit names start with the model number, one above the enum value: value 2 gives "C3", so the
    // search is for "C3_K2_Kolo" and then "C3T_K2_Kolo".
    const std::string model = "C" + std::to_string(static_cast<int>(car->mOrder->mCar) + 1);
    Unit* wheel = car->GetUnitByName(model + "_K2_Kolo");
    // The rear wheel's rows carry the "T" of the rear.
    if (!wheel) wheel = car->GetUnitByName(model + "T_K2_Kolo");
    if (!wheel) tv::Log::Warning("Tyre test: no rear wheel on " + car->gameObject()->name);
    station->Show(wheel);
    HideSilent();
}
