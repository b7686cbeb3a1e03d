/*
 * Gives each job-panel test a clean start. SetUp points the static data path and preferences at a
 * temporary folder, empties the static job, auction, parking and garage lists, and only then
 * brings up the interface scene. TearDown takes the scene down first, then clears the lists again
 * and restores the old path, because these statics outlive the test.
 */
#pragma once
// The interface in an empty scene with a data folder and preferences of the test's own, the
// jobs cleared, and the game's save counted instead of written.
#include "../ui/UiTestSupport.h"

#include "engine/platform/Prefs.h"
#include "engine/platform/Services.h"
#include "game/career/Achievement.h"
#include "game/core/Content.h"
#include "game/core/Data.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PrivateGarageData.h"
#include "game/jobs/RegisterBoards.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"
#include "support/TempDir.h"

#include <memory>

class JobPanelsFixture : public InterfaceFixture {
protected:
    static void SetUpTestSuite() {
        CarData::Init();
        ServiceData::Init();
    }
    void SetUp() override {
        mOldDataPath = tv::Application::persistentDataPath;
        tv::Application::persistentDataPath = mDir.slash();
        tv::Prefs::Open(mDir.path() / "prefs.json");
        Order::mList.clear();
        OrderBoard::Clear();
        AuctionBoard::Reset();
        ParkingList::Clear();
        OrderLift::RemoveCar();
        PrivateGarageData::Init();
        PrivateGarageData::Cars.clear();
        PrivateGarageData::CarColor.clear();
        PrivateGarageData::Values.clear();
        PrivateGarageData::CarsInGarage.clear();
        PrivateGarageData::CarsColor.clear();
        PrivateGarageData::values.clear();
        // Room for one bike, so a single addition fills the collection and a test can reach the
        // full case at once.
        PrivateGarageData::MaxCarsIn = 1;
        tv::Services::UseStandIns();
        tv::PlatformServices::ClearCalls();
        // Drains answers queued by an earlier test; the first video here would otherwise receive
        // one of them.
        while (tv::PlatformServices::TakeAdResult()) {
        }
        // The counter is shared with the callback by value, so a test may replace onSaveGame with
        // its own lambda and still count through mSaves.
        mSaves = std::make_shared<int>(0);
        Data::onSaveGame = [saves = mSaves] { ++*saves; };
        InterfaceFixture::SetUp();
        RegisterBoardTypes();
        Content::Init();
        tv::SceneManager::ActiveScene()->CreateRoot("Pool");
        // Set after the interface and content are up, so the figures hold whatever those steps
        // did.
        Player::mCash = 10000;
        Player::mPoints = 0;
    }
    void TearDown() override {
        InterfaceFixture::TearDown();
        OrderLift::RemoveCar();
        ParkingList::Clear();
        AuctionBoard::Reset();
        Order::mList.clear();
        Data::onSaveGame = nullptr;
        tv::Prefs::Close();
        tv::Application::persistentDataPath = mOldDataPath;
    }

    static std::shared_ptr<Order> Job(OrderState type, int cash, int price = 0, int costs = 0) {
        auto job = std::make_shared<Order>();
        job->mType = type;
        job->mCar = CarState::C_1;
        job->mCash = cash;
        job->mPrice = price;
        job->mCosts = costs;
        job->mPlayerPoints = 30;
        return job;
    }

    tvtest::TempDir mDir{"jobpanels"};
    std::string mOldDataPath;
    std::shared_ptr<int> mSaves;
};
