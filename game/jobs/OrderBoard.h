#pragma once
#include <memory>
#include <vector>

#include "game/jobs/Order.h"

// The places a job can be, as plain state for the board, parking and workshop panels to show.
// The job list Order::mList holds exactly the jobs of the two boards.

// One offer on the order board.
struct OrderBoardEntry {
    std::shared_ptr<Order> mOrder;
    // The offer's availability countdown runs (off while its start dialog is open, and for the
    // tutorial offer).
    bool mTiminig = true;

    // One second of the countdown; false once the job is no longer available.
    bool UpdateTime();
};

class OrderBoard {
public:
    static constexpr int kMaxItems = 6;

    // In the order they were added.
    static std::vector<OrderBoardEntry> mItems;
    // Jobs in display order: a new offer goes before the first listed offer with more time left.
    static std::vector<std::shared_ptr<Order>> mDisplay;

    // Once a second: expires offers and brings new ones.
    static void UpdateTime();
    static void Add(const std::shared_ptr<Order>& order);
    // Takes the job off the board and out of the job list.
    static void Remove(const std::shared_ptr<Order>& order);
    static OrderBoardEntry* Find(const Order* order);
    // Closing the board: every offer is seen, and the new-orders marker goes.
    static void Hide();
    // Drops every entry (the job list is left alone).
    static void Clear();
};

// One auction job on the auction board.
struct AuctionBoardEntry {
    std::shared_ptr<Order> mOrder;
    bool mTiminig = true;

    bool UpdateTime();
};

class AuctionBoard {
public:
    static constexpr int kMaxItems = 6;

    static std::vector<AuctionBoardEntry> mItems;
    static std::vector<std::shared_ptr<Order>> mDisplay;
    // The first expiry of the countdown after the board is made adds no auction job.
    static bool firstrun;

    static void UpdateTime();
    static void Add(const std::shared_ptr<Order>& order);
    static void Remove(const std::shared_ptr<Order>& order);
    static AuctionBoardEntry* Find(const Order* order);
    static void Hide();
    static void Clear();
    // A new board, as at the creation of the workshop scene.
    static void Reset();
};

// The parked jobs, in the order of parking; no capacity limit.
class ParkingList {
public:
    static std::vector<std::shared_ptr<Order>> mItems;

    static void Add(const std::shared_ptr<Order>& order);
    static void Remove(const std::shared_ptr<Order>& order);
    static void Clear();
};

// The job whose bike stands on the lift (at most one). Stands in for the workshop's bike until it
// holds the job itself.
class OrderLift {
public:
    static std::shared_ptr<Order> mOrder;

    static void SetOrder(const std::shared_ptr<Order>& order);
    static void RemoveCar();
};
