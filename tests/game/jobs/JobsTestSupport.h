#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/career/LicenceData.h"
#include "game/core/Player.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/minigames/Tutorial.h"
#include "game/vehicles/CarColors.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"
#include "support/TempDir.h"

// Lines of a finished capture that contain the text.
inline int Count(const std::vector<tv::LogLine>& lines, const std::string& needle) {
    int n = 0;
    for (const auto& line : lines)
        if (line.text.find(needle) != std::string::npos) ++n;
    return n;
}

// A fresh process as far as the jobs are concerned: empty list, boards, lift and parking, full
// pools, only the first licence, level 1, and a data folder of its own.
// The job list, boards, lift, countdowns, client pool and palette as a new process has them.
inline void ClearJobState() {
    Order::mList.clear();
    OrderBoard::Clear();
    AuctionBoard::Reset();
    ParkingList::Clear();
    OrderLift::RemoveCar();
    Order::mGenerateTimeClient = 0;
    Order::mGenerateTimeAuction = 0;
    Order::mRandClients.clear();
    Order::SetClients();
    CarColors::mColors.clear();
    CarColors::Set();
}

class JobsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        tv::Log::SetEcho(false);
        LicenceData::Init();
        Career::Init();
        CarData::Init();
        ServiceData::Init();
    }

    void SetUp() override {
        mDir = mFolder.path();
        mOldDataPath = tv::Application::persistentDataPath;
        tv::Application::persistentDataPath = mFolder.slash();
        NewProcess();
    }

    void TearDown() override { tv::Application::persistentDataPath = mOldDataPath; }

    static void NewProcess() {
        ClearJobState();
        Tutorial::mActive = false;
        Player::mLevel = 1;
        Player::mNewOrders = false;
        Player::mNewAuctions = false;
        SetLicences(1);
    }

    // Owns the licences of the first `count` models.
    static void SetLicences(int count) {
        for (const auto& licence : Career::mLicences)
            licence->mBought = static_cast<int>(licence->mData->mCar) < count;
    }

    static std::shared_ptr<Order> OpenJob(OrderState type, CarState car) {
        auto order = std::make_shared<Order>();
        order->mType = type;
        order->mCar = car;
        order->mCarData = CarData::Get(car);
        Order::mList.push_back(order);
        return order;
    }

    // The job list holds exactly the jobs of the two boards.
    static void ExpectBoardsMatchList() {
        EXPECT_EQ(Order::mList.size(), OrderBoard::mItems.size() + AuctionBoard::mItems.size());
        for (const auto& order : Order::mList) {
            EXPECT_EQ(order->mStatus, OrderStatusState::None);
            if (order->mType == OrderState::Client) {
                EXPECT_NE(OrderBoard::Find(order.get()), nullptr);
            } else {
                EXPECT_NE(AuctionBoard::Find(order.get()), nullptr);
            }
        }
        for (const auto& entry : OrderBoard::mItems)
            EXPECT_NE(std::find(Order::mList.begin(), Order::mList.end(), entry.mOrder), Order::mList.end());
        for (const auto& entry : AuctionBoard::mItems)
            EXPECT_NE(std::find(Order::mList.begin(), Order::mList.end(), entry.mOrder), Order::mList.end());
    }

    tvtest::TempDir mFolder{"jobs"};
    std::filesystem::path mDir;
    std::string mOldDataPath;
};
