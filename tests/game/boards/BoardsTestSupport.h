/*
 * Sets up the workshop interface for the board tests and offers helpers to place jobs and read
 * back what the pages show. The data tables are filled once for the suite. Before each test the
 * scene, the pool root and the player are prepared and the three panels are fetched from
 * Interface. Job sends a generated order through the page's own Add, so board and page stay in
 * step, and Shown and ShownJobs read the entries back from the scene.
 */
#pragma once
#include "../jobs/JobsTestSupport.h"
#include "../ui/UiTestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "game/career/Career.h"
#include "game/career/Licence.h"
#include "game/career/LicenceData.h"
#include "game/core/Content.h"
#include "game/core/PoolManager.h"
#include "game/jobs/Order.h"
#include "game/jobs/OrderBoard.h"
#include "game/jobs/PanelAuctions.h"
#include "game/jobs/PanelOrders.h"
#include "game/jobs/PanelStartOrder.h"
#include "game/jobs/RegisterBoards.h"
#include "game/vehicles/CarColors.h"
#include "game/vehicles/CarData.h"
#include "game/vehicles/ServiceData.h"

#include <memory>
#include <vector>

// The workshop interface with the real entry templates and empty boards, lift and parking.
class BoardsFixture : public InterfaceFixture {
protected:
    static void SetUpTestSuite() {
        tv::Log::SetEcho(false);
        LicenceData::Init();
        Career::Init();
        CarData::Init();
        ServiceData::Init();
    }

    void SetUp() override {
        InterfaceFixture::SetUp();
        RegisterBoardTypes();
        Content::Init();
        tv::SceneManager::ActiveScene()->CreateRoot("Pool");
        // A fixed seed makes the generated jobs the same on each run.
        tv::Random::Seed(7);
        ClearJobState();
        Player::mLevel = 10;
        for (const auto& licence : Career::mLicences) licence->mBought = true;
        orders = Interface::mPanelOrders.get();
        auctions = Interface::mPanelAuctions.get();
        dialog = Interface::mPanelStartOrder.get();
        ASSERT_NE(orders, nullptr);
        ASSERT_NE(auctions, nullptr);
        ASSERT_NE(dialog, nullptr);
    }

    void TearDown() override {
        // The lists below are static and outlive the fixture, so they are emptied by hand for the
        // next test.
        InterfaceFixture::TearDown();
        Order::mList.clear();
        OrderBoard::Clear();
        AuctionBoard::Reset();
        ParkingList::Clear();
        OrderLift::RemoveCar();
    }

    // A generated job of that kind with the given time left, put on its board through its page.
    std::shared_ptr<Order> Job(OrderState type, int available) {
        auto order = std::make_shared<Order>()->Generate(type);
        // Set before Add, because the board sorts its display by the time left.
        order->mAvailableTime = available;
        if (type == OrderState::Client) orders->Add(order);
        else auctions->Add(order);
        return order;
    }

    // The entries under a board's list content, in display order.
    template <class Item>
    static std::vector<Item*> Shown(tv::RectTransform* content) {
        std::vector<Item*> out;
        // Children without the wanted component are skipped, but inactive entries are still
        // returned.
        for (const auto& child : content->gameObject()->children())
            if (auto* item = child->GetComponent<Item>()) out.push_back(item);
        return out;
    }
    template <class Item>
    static std::vector<std::shared_ptr<Order>> ShownJobs(tv::RectTransform* content) {
        std::vector<std::shared_ptr<Order>> out;
        for (Item* item : Shown<Item>(content)) out.push_back(item->mOrder);
        return out;
    }

    // A null component counts as inactive, and only the object's own flag is read, not its
    // parents'.
    static bool Active(const tv::Component* c) { return c && c->gameObject()->activeSelf(); }
    static std::string SpriteName(const tv::Image* image) {
        return image && image->sprite ? image->sprite->name : std::string();
    }

    PanelOrders* orders = nullptr;
    PanelAuctions* auctions = nullptr;
    PanelStartOrder* dialog = nullptr;
};
